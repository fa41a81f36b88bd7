// console_screen SCREEN.txt [--ctrl-c-when FILE SIZE] PROGRAM [ARGUMENT...]
//
// Runs PROGRAM in a console of its own, as a person would in cmd.exe, and writes what that
// console's screen shows when it has ended into SCREEN.txt (UTF-8, a line a row, then
// "exit CODE"). With --ctrl-c-when, Ctrl+C is pressed once FILE has grown to SIZE bytes. For
// scripts/windows-check under wine: the screen is read back, not the program's bytes, so it shows
// whether the text reached the console as text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kMostWait = 120000; // ms, for the file and for the program

std::string utf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

// The command line of the rest of the arguments, each quoted as CommandLineToArgvW reads it.
std::wstring commandLine(int count, wchar_t** arguments) {
    std::wstring line;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t* c = arguments[i]; *c; ++c) {
            if (*c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(*c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += *c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

long long fileSize(const wchar_t* name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(name, GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: console_screen SCREEN.txt [--ctrl-c-when FILE SIZE] PROGRAM [ARG...]\n",
                   stderr);
        return 100;
    }
    const wchar_t* screenFile = argv[1];
    int next = 2;
    const wchar_t* watched = nullptr;
    long long size = 0;
    if (std::wcscmp(argv[next], L"--ctrl-c-when") == 0 && argc > next + 3) {
        watched = argv[next + 1];
        size = std::wcstoll(argv[next + 2], nullptr, 10);
        next += 3;
    }

    // A console of our own, which the program shares, and wide enough for a long message to
    // stay on one row.
    ::FreeConsole();
    if (!::AllocConsole()) {
        std::fputs("console_screen: no console could be made\n", stderr);
        return 101;
    }
    HANDLE screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetConsoleScreenBufferSize(screen, COORD{400, 200});

    std::wstring line = commandLine(argc - next, argv + next);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return 102;
    // Ctrl+C is for the program, not for us; ignored only now, since a program started after
    // would inherit the ignoring.
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    if (watched) {
        const DWORD started = ::GetTickCount();
        while (fileSize(watched) < size && ::GetTickCount() - started < kMostWait &&
               ::WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        }
        ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    if (::WaitForSingleObject(process.hProcess, kMostWait) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 103);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);

    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return 104;
    std::string shown;
    std::wstring row(std::size_t(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()), COORD{0, y}, &read);
        std::wstring text = row.substr(0, read);
        text.erase(text.find_last_not_of(L' ') + 1);
        shown += utf8(text) + "\n";
    }
    shown += "exit " + std::to_string(exitCode) + "\n";
    FILE* out = _wfopen(screenFile, L"wb");
    if (!out)
        return 105;
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fclose(out);
    return 0;
}
