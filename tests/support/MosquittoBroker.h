#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real Mosquitto broker for a test, on a free port of 127.0.0.1, with its configuration, its
// password file and its persistence in a folder of its own. It can be stopped and started again
// on the same port; subscriptions of lasting sessions survive that.
class MosquittoBroker {
public:
    static constexpr const char* program = "/usr/sbin/mosquitto";
    static bool installed();

    // With a user and password, anonymous clients are refused.
    explicit MosquittoBroker(const QString& user = {}, const QString& password = {});
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // Lines for the configuration, before start(): TLS files for the listener, say.
    void configure(const QString& lines) { config_ += lines; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // True once it accepts connections. The first start takes a free port (another, should the
    // one found be taken before the broker binds it); a later one the same port again.
    bool start();
    void stop(); // SIGTERM: it saves its sessions and ends
    bool isRunning() const { return process_.state() == QProcess::Running; }
    int port() const { return port_; } // once started
    QString errorText() const { return errorText_; }

private:
    bool startOn(int port);

    QTemporaryDir dir_;
    QProcess process_;
    QString config_;
    int port_ = 0;
    QString errorText_;
};
