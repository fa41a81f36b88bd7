#include "MosquittoBroker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

bool MosquittoBroker::installed() {
    return QFileInfo(QString::fromLatin1(program)).isExecutable();
}

MosquittoBroker::MosquittoBroker(const QString& user, const QString& password) {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 0))
        port_ = probe.serverPort();
    probe.close();

    QString& config = config_;
    config = QStringLiteral("listener %1 127.0.0.1\n"
                            "persistence true\n"
                            "persistence_location %2/\n"
                            "log_dest stderr\n")
                 .arg(port_)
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
    if (port_ == 0 || !errorText_.isEmpty())
        return false;
    QFile file(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config_.toUtf8()) != config_.toUtf8().size())
        return false;
    file.close();
    process_.start(QString::fromLatin1(program),
                   {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
    if (!process_.waitForStarted(5000)) {
        errorText_ = process_.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (socket.waitForConnected(200))
            return true;
        if (process_.waitForFinished(20))
            break;
    }
    errorText_ = QStringLiteral("mosquitto did not listen on %1: %2")
                     .arg(port_)
                     .arg(QString::fromLocal8Bit(process_.readAll()));
    return false;
}

void MosquittoBroker::stop() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
