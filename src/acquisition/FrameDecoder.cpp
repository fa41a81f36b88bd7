#include "FrameDecoder.h"

namespace vezha {

FrameDecoder::Effect FrameDecoder::decode(quint16) { return {}; }
QString FrameDecoder::valueText() const { return QString::number(CurrentTemp); }

} // namespace vezha
