/*
 * Starts the simulator with --pty ahead of the given arguments and blocks until its first line on
 * stdout, the device path, arrives. On either failure errorText_ is set and devicePath_ stays
 * empty. The destructor asks it to end and kills it if it has not ended within two seconds.
 */
#include "PyrometerSimulator.h"

#include <QElapsedTimer>

PyrometerSimulator::PyrometerSimulator(const QString& program, const QStringList& arguments,
                                       std::chrono::milliseconds startTimeout) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(program, QStringList{QStringLiteral("--pty")} + arguments);
    if (!process_.waitForStarted(int(startTimeout.count()))) {
        errorText_ = process_.errorString();
        return;
    }
    // The first line on stdout is the device path.
    QElapsedTimer timer;
    timer.start();
    // Each wait gets only the time left, so the whole search stays within startTimeout.
    while (!process_.canReadLine() && timer.elapsed() < startTimeout.count()) {
        if (!process_.waitForReadyRead(int(startTimeout.count() - timer.elapsed())))
            break;
    }
    if (!process_.canReadLine()) {
        errorText_ = QStringLiteral("no device path from the simulator: ") +
                     QString::fromLocal8Bit(process_.readAllStandardError());
        return;
    }
    // trimmed() drops the line ending.
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

PyrometerSimulator::~PyrometerSimulator() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // If terminate() is ignored for two seconds, kill() ends it.
    if (!process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}
