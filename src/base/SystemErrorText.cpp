/*
 * Maps operating-system failures to fixed Ukrainian texts. ofCode looks a number up in one table
 * of codes: errno values, or Win32 codes on Windows. ofText compares a worded reason with each
 * table code as Qt, the system category and the generic category word it. It then tries a short
 * list of Qt's and the C library's phrases, and finally retries on what follows the last ": ".
 * inUkrainian falls back to the input unchanged.
 */
#include "SystemErrorText.h"

#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace vezha::SystemErrorText {

namespace {

// Lookups scan the table in order and stop at the first entry whose code matches.
struct Known {
    int code;
    const char16_t* text;
};

#ifdef Q_OS_WIN
constexpr Known kKnown[] = {
    {ERROR_FILE_NOT_FOUND, u"немає такого файлу"},
    {ERROR_PATH_NOT_FOUND, u"немає такої теки"},
    {ERROR_ACCESS_DENIED, u"немає доступу"},
    {ERROR_SHARING_VIOLATION, u"файл зайнятий іншою програмою"},
    {ERROR_LOCK_VIOLATION, u"файл зайнятий іншою програмою"},
    {ERROR_DISK_FULL, u"на диску немає місця"},
    {ERROR_HANDLE_DISK_FULL, u"на диску немає місця"},
    {ERROR_WRITE_PROTECT, u"диск захищений від запису"},
    {ERROR_FILE_EXISTS, u"файл уже існує"},
    {ERROR_ALREADY_EXISTS, u"файл уже існує"},
    {ERROR_DIRECTORY, u"це тека, а не файл"},
    {ERROR_BUSY, u"пристрій зайнятий"},
    {ERROR_CRC, u"помилка введення-виведення"},
    {ERROR_GEN_FAILURE, u"пристрій не працює"},
    {ERROR_DEVICE_NOT_CONNECTED, u"пристрій не під'єднано"},
    {ERROR_BAD_NETPATH, u"немає такої теки"},
    {ERROR_FILENAME_EXCED_RANGE, u"ім'я файлу задовге"},
    {ERROR_CANT_RESOLVE_FILENAME, u"забагато посилань"},
};
#else
constexpr Known kKnown[] = {
    {ENOENT, u"немає такого файлу або теки"},
    {EACCES, u"немає доступу"},
    {EPERM, u"дію не дозволено"},
    {ENOSPC, u"на диску немає місця"},
    {EDQUOT, u"на диску немає місця"},
    {EROFS, u"диск лише для читання"},
    {EISDIR, u"це тека, а не файл"},
    {ENOTDIR, u"частина шляху не є текою"},
    {EBUSY, u"пристрій або файл зайнятий"},
    {EIO, u"помилка введення-виведення"},
    {ENXIO, u"немає такого пристрою або адреси"},
    {ENODEV, u"немає такого пристрою"},
    {ELOOP, u"посилання на місці файлу (або забагато посилань у шляху)"},
    {EEXIST, u"файл уже існує"},
    {ENAMETOOLONG, u"ім'я файлу задовге"},
    {EAGAIN, u"ресурс тимчасово недоступний"},
};
#endif

// Texts Qt words itself (its serial port and files) and the C library's words that Windows
// gives as well, without their final full stop.
struct KnownText {
    const char* text;
    const char16_t* ukrainian;
};
constexpr KnownText kQtTexts[] = {
    {"Unknown error", u"невідома помилка"},
    {"The connection was lost", u"з'єднання з пристроєм втрачено"},
    {"Device is not open", u"пристрій не відкрито"},
    {"Device not open", u"пристрій не відкрито"},
    {"Operation timed out", u"час очікування минув"},
    {"No space left on device", u"на диску немає місця"},
    {"No such file or directory", u"немає такого файлу або теки"},
    {"Permission denied", u"немає доступу"},
};

} // namespace

std::optional<QString> ofCode(int code) {
    for (const Known& k : kKnown) {
        if (k.code == code)
            return QString::fromUtf16(k.text);
    }
    return std::nullopt;
}

std::optional<QString> ofText(const QString& systemText) {
    QString text = systemText.trimmed();
    // Qt puts some reasons in parentheses after its own words; the reason is what is looked for.
    if (text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    // An empty text, or one that was only "()", has no reason to look up.
    if (text.isEmpty())
        return std::nullopt;
    for (const Known& k : kKnown) {
        // Each system wording is trimmed before comparing, since these messages may carry trailing
        // whitespace.
        if (text == qt_error_string(k.code).trimmed() ||
            text == QString::fromStdString(std::system_category().message(k.code)).trimmed() ||
            text == QString::fromStdString(std::generic_category().message(k.code)).trimmed())
            return QString::fromUtf16(k.text);
    }
    // Only one final full stop is dropped, and the phrases compare without case, so "operation
    // timed out." matches "Operation timed out".
    const QString bare = text.endsWith(u'.') ? text.chopped(1) : text;
    for (const KnownText& k : kQtTexts) {
        if (bare.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(k.ukrainian);
    }
    // "execve: Permission denied", "Process failed to start: ...": the reason after the words.
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    if (colon > 0)
        return ofText(text.mid(colon + 2));
    return std::nullopt;
}

// An unknown reason comes back exactly as given.
QString inUkrainian(const QString& systemText) {
    return ofText(systemText).value_or(systemText);
}

} // namespace vezha::SystemErrorText
