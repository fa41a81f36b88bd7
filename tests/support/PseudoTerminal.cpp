#include "PseudoTerminal.h"

#include <cerrno>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&masterFd_, &slave, name, nullptr, nullptr) != 0) {
        masterFd_ = -1;
        return;
    }
    termios settings{};
    if (tcgetattr(slave, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
    }
    // Like the simulator, only the master stays open: the pair lives while it does, and the
    // slave may be opened and closed freely. Raw mode outlives the close.
    ::close(slave);
    slavePath_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal() {
    if (masterFd_ >= 0)
        ::close(masterFd_);
}

bool PseudoTerminal::write(const QByteArray& bytes) {
    if (masterFd_ < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool PseudoTerminal::write(std::initializer_list<quint8> bytes) {
    QByteArray data;
    for (const quint8 b : bytes)
        data.append(static_cast<char>(b));
    return write(data);
}
