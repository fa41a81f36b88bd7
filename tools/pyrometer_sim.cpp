// Stands in for the pyrometer: streams temperature frames into a pseudo-terminal or an existing
// serial device. Each frame is four bytes 0x10|d1, 0x20|d2, 0x30|d3, 0x40|d4 of a 16-bit value,
// d1 the most significant hex digit, paced like a 9600-baud line.

#include <pty.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One byte at 9600 8N1 takes ten bit times, a little over a millisecond.
constexpr auto byteTime = 1042us;
constexpr auto frameGap = 4ms;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

struct Options {
    bool pty = false;
    std::string device;
    std::optional<long> value;
    bool heatProfile = false;
    bool noise = false;
    std::optional<double> seconds;
};

void printUsage(std::FILE* out) {
    std::fputs("Usage: vezha-pyrometer-sim (--pty | --device PATH) (--value N | --profile heat)\n"
               "                           [--noise] [--seconds S]\n"
               "\n"
               "Streams pyrometer frames (bytes 0x1_, 0x2_, 0x3_, 0x4_ carrying the hex digits\n"
               "of a 16-bit value, most significant first) at about one byte per millisecond.\n"
               "\n"
               "  --pty           create a pseudo-terminal and print its device path first\n"
               "  --device PATH   write into an existing device\n"
               "  --value N       a constant value, 0..65535\n"
               "  --profile heat  a furnace cycle: heat-up, soak and cool-down between about\n"
               "                  400 and 1900 degrees, repeating every four minutes\n"
               "  --noise         put noise bytes (0x00-0x0F, 0x50-0xFF) between frames\n"
               "  --seconds S     stop after S seconds (default: until SIGTERM or SIGINT)\n"
               "  --help          show this text\n",
               out);
}

[[noreturn]] void badUsage(const std::string& message) {
    std::fprintf(stderr, "vezha-pyrometer-sim: %s\n", message.c_str());
    std::fputs("Try --help.\n", stderr);
    std::exit(2);
}

std::optional<long> parseLong(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0')
        return std::nullopt;
    return number;
}

std::optional<double> parseDouble(const char* text) {
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(number))
        return std::nullopt;
    return number;
}

Options parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto needValue = [&]() -> const char* {
            if (i + 1 >= argc)
                badUsage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            std::exit(0);
        } else if (arg == "--pty") {
            options.pty = true;
        } else if (arg == "--device") {
            options.device = needValue();
            if (options.device.empty())
                badUsage("--device needs a path");
        } else if (arg == "--value") {
            const char* text = needValue();
            const auto number = parseLong(text);
            if (!number || *number < 0 || *number > 65535)
                badUsage(std::string("--value must be a whole number 0..65535, not ") + text);
            options.value = number;
        } else if (arg == "--profile") {
            const std::string name = needValue();
            if (name != "heat")
                badUsage("unknown profile " + name + " (only heat exists)");
            options.heatProfile = true;
        } else if (arg == "--noise") {
            options.noise = true;
        } else if (arg == "--seconds") {
            const char* text = needValue();
            const auto number = parseDouble(text);
            if (!number || *number <= 0)
                badUsage(std::string("--seconds must be a positive number, not ") + text);
            options.seconds = number;
        } else {
            badUsage("unknown argument " + arg);
        }
    }
    if (options.pty == !options.device.empty())
        badUsage("give exactly one of --pty and --device PATH");
    if (options.value.has_value() == options.heatProfile)
        badUsage("give exactly one of --value N and --profile heat");
    return options;
}

// Raw bytes in both directions: no echo, no line editing, no translation of CR or NL.
void makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return; // not a terminal: a plain file or a pipe takes the bytes as they are
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &settings);
}

// A furnace cycle over four minutes: heat from 400 to 1900, soak, cool back down.
long heatValue(double seconds, std::mt19937& random) {
    constexpr double low = 400, high = 1900;
    constexpr double heat = 90, soak = 60, cool = 90;
    const double t = std::fmod(seconds, heat + soak + cool);
    double value;
    if (t < heat) {
        const double x = t / heat; // smooth start and finish of the ramp
        value = low + (high - low) * x * x * (3 - 2 * x);
    } else if (t < heat + soak) {
        value = high - 15 + 15 * std::cos((t - heat) / soak * 2 * std::numbers::pi);
    } else {
        const double x = (t - heat - soak) / cool; // a cooling body slows down as it nears low
        value = low + (high - low) * std::exp(-4 * x) * (1 - x);
    }
    std::uniform_int_distribution<int> jitter(-2, 2);
    return std::lround(value) + jitter(random);
}

void sleepUntil(Clock::time_point deadline) {
    const auto now = Clock::now();
    if (deadline <= now)
        return;
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
    timespec ts{static_cast<time_t>(wait.count() / 1'000'000'000),
                static_cast<long>(wait.count() % 1'000'000'000)};
    nanosleep(&ts, nullptr); // a signal cuts it short, which is what a stop wants
}

// A reader may close and reopen the other side at any time, or not read at all: a full buffer
// (EAGAIN) or a side nobody holds open (EIO) just loses the byte, as a serial line would.
void sendByte(int fd, unsigned char byte) {
    while (write(fd, &byte, 1) < 0 && errno == EINTR && !stopRequested) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseArguments(argc, argv);

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);

    int fd = -1;
    if (options.pty) {
        int slave = -1;
        char name[256] = {};
        if (openpty(&fd, &slave, name, nullptr, nullptr) != 0) {
            std::fprintf(stderr, "vezha-pyrometer-sim: openpty: %s\n", std::strerror(errno));
            return 1;
        }
        makeRaw(slave);
        // Only the master is kept: the reader opens the slave by its path, as many times as it
        // likes, and the pair lives as long as this process.
        close(slave);
        std::printf("%s\n", name);
        std::fflush(stdout);
    } else {
        fd = open(options.device.c_str(), O_WRONLY | O_NOCTTY);
        if (fd < 0) {
            std::fprintf(stderr, "vezha-pyrometer-sim: %s: %s\n", options.device.c_str(),
                         std::strerror(errno));
            return 1;
        }
        makeRaw(fd);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> noiseCount(0, 3);
    std::uniform_int_distribution<int> noiseByte(0, 16 + 176 - 1); // 0x00-0x0F and 0x50-0xFF

    const auto start = Clock::now();
    const auto end = options.seconds ? start + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(*options.seconds))
                                     : Clock::time_point::max();
    auto next = start;

    while (!stopRequested && Clock::now() < end) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const long value = options.value ? *options.value : heatValue(elapsed, random);
        const unsigned v = static_cast<unsigned>(std::clamp(value, 0L, 65535L));

        std::vector<unsigned char> bytes{
            static_cast<unsigned char>(0x10 | ((v >> 12) & 15)),
            static_cast<unsigned char>(0x20 | ((v >> 8) & 15)),
            static_cast<unsigned char>(0x30 | ((v >> 4) & 15)),
            static_cast<unsigned char>(0x40 | (v & 15)),
        };
        if (options.noise) {
            for (int n = noiseCount(random); n > 0; --n) {
                const int k = noiseByte(random);
                bytes.push_back(static_cast<unsigned char>(k < 16 ? k : 0x50 + (k - 16)));
            }
        }

        for (const unsigned char byte : bytes) {
            if (stopRequested)
                break;
            sendByte(fd, byte);
            next += byteTime;
            sleepUntil(next);
        }
        next += frameGap;
        // After a long stall (a suspended process) resume the pace instead of catching up.
        if (Clock::now() - next > 100ms)
            next = Clock::now();
        sleepUntil(next);
    }

    close(fd);
    return 0;
}
