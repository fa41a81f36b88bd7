#include "MosquittoBroker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <unistd.h>

bool MosquittoBroker::installed() {
    return QFileInfo(QString::fromLatin1(program)).isExecutable();
}

namespace {

// A port that was free a moment ago: another program may take it before the broker binds it,
// which start() sees and answers with another.
int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

MosquittoBroker::MosquittoBroker(const QString& user, const QString& password) {
    // The listener's line comes first, at start(): what follows it here is the listener's.
    QString& config = config_;
    config = QStringLiteral("persistence true\n"
                            "persistence_location %1/\n"
                            "log_dest stderr\n")
                 .arg(dir_.path());
    // Started by root, Mosquitto would become the user "mosquitto", who may not read this folder.
    if (::geteuid() == 0)
        config += QStringLiteral("user root\n");
    if (user.isEmpty()) {
        config += QStringLiteral("allow_anonymous true\n");
    } else {
        const QString passwords = dir_.filePath(QStringLiteral("passwords"));
        QProcess passwd;
        passwd.start(QStringLiteral("mosquitto_passwd"),
                     {QStringLiteral("-b"), QStringLiteral("-c"), passwords, user, password});
        if (!passwd.waitForFinished(10'000) || passwd.exitCode() != 0)
            errorText_ = QStringLiteral("mosquitto_passwd: ") +
                         QString::fromLocal8Bit(passwd.readAllStandardError());
        config += QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(passwords);
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setWorkingDirectory(dir_.path());
}

MosquittoBroker::~MosquittoBroker() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool MosquittoBroker::start() {
    if (!errorText_.isEmpty())
        return false;
    if (port_ != 0) // started before: the clients know this port, so it must be this one again
        return startOn(port_);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = freePort();
        if (port == 0)
            break;
        if (startOn(port)) {
            port_ = port;
            return true;
        }
        if (!errorText_.contains(QStringLiteral("Address already in use")))
            return false;
        errorText_.clear(); // taken meanwhile by someone else: another
    }
    if (errorText_.isEmpty())
        errorText_ = QStringLiteral("no free port for mosquitto");
    return false;
}

bool MosquittoBroker::startOn(int port) {
    QFile file(dir_.filePath(QStringLiteral("mosquitto.conf")));
    const QByteArray config =
        (QStringLiteral("listener %1 127.0.0.1\n").arg(port) + config_).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return false;
    file.close();
    process_.start(QString::fromLatin1(program),
                   {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
    if (!process_.waitForStarted(5000)) {
        errorText_ = process_.errorString();
        return false;
    }
    // It says it runs only once every listener is bound: a program that took the port meanwhile
    // cannot pass for it, as it could by merely accepting a connection.
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000 && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(100);
        said += process_.readAll();
        if (said.contains(" running"))
            return true;
    }
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    said += process_.readAll();
    errorText_ = QStringLiteral("mosquitto did not listen on %1: %2")
                     .arg(port)
                     .arg(QString::fromLocal8Bit(said));
    return false;
}

void MosquittoBroker::stop() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
