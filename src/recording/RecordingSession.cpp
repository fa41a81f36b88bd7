#include "RecordingSession.h"

namespace vezha {

RecordingSession::RecordingSession(Parts parts, QObject* parent) : QObject(parent), p_(parts) {}
void RecordingSession::dataPressed() {}
void RecordingSession::stopPressed() {}
void RecordingSession::recordSample() {}
void RecordingSession::portClicked() {}
void RecordingSession::portFailed() {}
void RecordingSession::openDataFile() {}
void RecordingSession::saveAs() {}
void RecordingSession::clear() {}
QString RecordingSession::setInterval(int seconds) { return intervalText(seconds); }
QString RecordingSession::intervalText(int seconds) { return QString::number(seconds) + " c"; }
QString RecordingSession::saveFilter() { return {}; }
QString RecordingSession::openFilter() { return {}; }

} // namespace vezha
