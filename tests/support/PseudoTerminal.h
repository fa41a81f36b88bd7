#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

// A real serial device for tests: a pseudo-terminal pair in raw mode. The test writes to the
// master what a pyrometer would send; the code under test opens slavePath() like any port.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return masterFd_ >= 0; }
    int masterFd() const { return masterFd_; }
    QString slavePath() const { return slavePath_; }

    // Sends bytes towards whoever opens the slave; false if they could not all be written.
    bool write(const QByteArray& bytes);
    bool write(std::initializer_list<quint8> bytes);

private:
    int masterFd_ = -1;
    QString slavePath_;
};
