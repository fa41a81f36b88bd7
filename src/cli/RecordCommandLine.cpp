/*
 * Turns vezha-record's arguments into RecordOptions with Qt's parser. The recorder's own options
 * are declared in parse; the MQTT and alarm options come from OutputCommandLine. Each value is
 * checked in turn, and the first mistake ends the parse with the usage and exit code 2. Help and
 * version are answered before any value is checked. OutputCommandLine::read runs after --max-rate
 * and --max-deviation are stored, because its checks depend on them, and the base name is checked
 * last. usage() and help() are fixed text, so an option added to parse has to be added to them by
 * hand.
 */
#include "RecordCommandLine.h"

#include "ComPortNames.h"
#include "DurationText.h"
#include "OutputCommandLine.h"
#include "SessionFileNames.h"

#include <QCommandLineParser>

namespace vezha {

namespace {

using namespace std::chrono_literals;

// The bounds of the program's interval slider.
constexpr std::chrono::seconds shortestInterval = 1s;
// Both bounds are inclusive: 1s and 50m pass, 50m1s does not.
constexpr std::chrono::seconds longestInterval = 50min;

// Every argument mistake carries no options, the recorder's name before the text, the short usage
// after it, and usageError.
RecordCommandLine::Outcome mistake(const QString& text) {
    return {std::nullopt,
            QStringLiteral("vezha-record: ") + text + QLatin1Char('\n') +
                RecordCommandLine::usage(),
            RecordCommandLine::usageError};
}

} // namespace

// This text is printed after each mistake. Its lines repeat the head of help(), so a change to one
// belongs in the other.
QString RecordCommandLine::usage() {
    return QStringLiteral(
        "Використання: vezha-record [--port COMn | --device ШЛЯХ] [--interval ТРИВАЛІСТЬ]\n"
        "                           [--continue | --overwrite] [--count N | --for ТРИВАЛІСТЬ]\n"
        "                           [--mqtt АДРЕСА [--mqtt-user ІМ'Я] ...]\n"
        "                           [--high N] [--low N] [--max-rate N [--rate-window "
        "ТРИВАЛІСТЬ]]\n"
        "                           [--alarm-silent N] [--alarm-no-target N]\n"
        "                           [--reference ФАЙЛ --max-deviation N]\n"
        "                           [--on-alarm ПРОГРАМА] БАЗОВА_НАЗВА\n"
        "       vezha-record --note СЕАНС ТЕКСТ\n"
        "Докладніше: vezha-record --help\n");
}

// This text is printed for --help with exit code 0. The interval bounds it names, 1s to 50m, are
// those of shortestInterval and longestInterval.
QString RecordCommandLine::help() {
    return QStringLiteral(
        "Використання: vezha-record [--port COMn | --device ШЛЯХ] [--interval ТРИВАЛІСТЬ]\n"
        "                           [--continue | --overwrite] [--count N | --for ТРИВАЛІСТЬ]\n"
        "                           [--mqtt АДРЕСА [--mqtt-user ІМ'Я] ...]\n"
        "                           [--high N] [--low N] [--max-rate N [--rate-window "
        "ТРИВАЛІСТЬ]]\n"
        "                           [--alarm-silent N] [--alarm-no-target N]\n"
        "                           [--reference ФАЙЛ --max-deviation N]\n"
        "                           [--on-alarm ПРОГРАМА] БАЗОВА_НАЗВА\n"
        "       vezha-record --note СЕАНС ТЕКСТ\n"
        "\n"
        "Записує покази пірометра без вікна, у ті самі файли, що й Вежа для сесії з цією\n"
        "базовою назвою: журнал БАЗОВА_НАЗВА.txt і файл даних БАЗОВА_НАЗВА.grf, який Вежа\n"
        "відкриває кнопкою «Відкрити». Коли пристрій зникає, запис чекає на нього і\n"
        "продовжується сам; покази, яких пірометр не надсилав понад 2 с, не записуються.\n"
        "\n"
        "  --port COMn           порт COM1..COM5, як у програмі (типово COM1; у Linux\n"
        "                        COMn — це /dev/ttyS(n-1) або пристрій зі змінної VEZHA_COMn)\n"
        "  --device ШЛЯХ         пристрій за його шляхом, наприклад /dev/ttyUSB0\n"
        "  --interval ТРИВАЛІСТЬ проміжок між показами, від 1s до 50m (типово 1s)\n"
        "  --continue            дописувати до наявних файлів, як «Стоп», а тоді «Дані»\n"
        "  --overwrite           почати наявні файли наново\n"
        "  --count N             зупинитися після N записаних показів\n"
        "  --for ТРИВАЛІСТЬ      зупинитися через цей час\n"
        "  --mqtt АДРЕСА         надсилати покази ще й брокерові MQTT, наприклад\n"
        "                        mqtt://broker.lan:1883/plant/furnace-3 (mqtts:// — через TLS)\n"
        "  --mqtt-ca ФАЙЛ        сертифікат центру сертифікації для mqtts:// (типово — системні)\n"
        "  --mqtt-user ІМ'Я      ім'я користувача на брокері; пароль — у змінній середовища\n"
        "                        VEZHA_MQTT_PASSWORD або у файлі --mqtt-password-file\n"
        "  --mqtt-password-file ФАЙЛ  файл, перший рядок якого — пароль до брокера\n"
        "  --high N              верхня межа сигналізації, °C: тривога, коли температура вища\n"
        "  --low N               нижня межа сигналізації, °C: тривога, коли температура нижча\n"
        "  --hysteresis N        на скільки °C температура має повернутися в межі, щоб\n"
        "                        тривога скінчилася (типово 5)\n"
        "  --max-rate N          найбільша швидкість зміни, °C/хв: тривога, коли температура\n"
        "                        росте або падає швидше (нахил прямої через покази за\n"
        "                        останній проміжок --rate-window)\n"
        "  --rate-window ТРИВАЛІСТЬ  проміжок для швидкості, від 10s до 10m (типово 1m)\n"
        "  --alarm-silent N      тривога, коли пірометр мовчить (або порт утрачено) довше\n"
        "                        N секунд\n"
        "  --alarm-no-target N   тривога, коли в полі зору пірометра нічого немає (65535)\n"
        "                        довше N секунд\n"
        "  --reference ФАЙЛ      файл даних .grf доброго запуску того самого процесу для\n"
        "                        порівняння: його перший показ припадає на перший показ сесії\n"
        "  --max-deviation N     найбільше відхилення від порівняння, °C: тривога, коли\n"
        "                        записаний показ відходить далі від значення порівняння\n"
        "                        за стільки ж часу від початку (пряма між його показами);\n"
        "                        після кінця порівняння тривоги відхилення немає\n"
        "  --on-alarm ПРОГРАМА   запускати цю програму (без оболонки й аргументів) за кожної\n"
        "                        зміни тривоги; вона отримує VEZHA_ALARM (high, low, rate,\n"
        "                        silent, no-target, deviation, normal), VEZHA_VALUE,\n"
        "                        VEZHA_TIME і VEZHA_SESSION у середовищі\n"
        "  --service ІМ'Я        (Windows) працювати службою Windows з цим ім'ям, під\n"
        "                        диспетчером служб (sc create … binPath= \"…\\vezha-record.exe\n"
        "                        --service ІМ'Я … C:\\Теки\\Сеанс\"); шляхи — повні; рядки стану\n"
        "                        йдуть у файл ІМ'Я.log у теці сеансу і в журнал подій Windows\n"
        "  --note СЕАНС ТЕКСТ    нічого не записувати, а лише додати примітку з цим текстом\n"
        "                        на поточну мить до сеансу СЕАНС (базова назва або файл\n"
        "                        .grf), що записується зараз або записаний раніше: рядок у\n"
        "                        файлі приміток СЕАНС.notes; Вежа, що стежить за сеансом,\n"
        "                        показує її на графіку. Немає сеансу — код 2\n"
        "  --help                показати цей текст\n"
        "  --version             показати версію\n"
        "\n"
        "ТРИВАЛІСТЬ — ціле число з одиницею: 1s, 90s, 5m, 1m30s, 8h.\n"
        "Дати й час записуються за регіональними налаштуваннями (LANG, LC_TIME), як у програмі.\n"
        "Без --continue чи --overwrite наявні файли не змінюються.\n"
        "З --mqtt кожен записаний показ іде ще й у ТЕМА/reading (QoS 2), поточне значення —\n"
        "у ТЕМА/current, стан — у ТЕМА/status, зміни тривоги — у ТЕМА/alarm. Що брокер ще\n"
        "не підтвердив, чекає у файлі даних і йде першим, також після --continue.\n"
        "Кожна зміна тривоги — окремий рядок стану. Програма --on-alarm працює, поки запис\n"
        "іде далі; одночасно — лише одна: зміна, що настала під час її роботи, чекає на неї,\n"
        "і чекає лише остання. Збій програми повідомляється у stderr, запис триває.\n"
        "Із середовища запису програма отримує лише PATH, HOME, LANG, LC_* і TZ; програму,\n"
        "якої немає або яка не виконувана, відхилено на початку (код 2).\n"
        "SIGINT (Ctrl+C) або SIGTERM завершують запис після поточного показу.\n"
        "\n"
        "Коди виходу: 0 — запис завершено; 1 — порт не відкрився або файли не створилися;\n"
        "2 — помилка в аргументах, файли вже існують або для --note немає такого сеансу.\n");
}

RecordCommandLine::Outcome RecordCommandLine::parse(const QStringList& arguments,
                                                    const QString& version) {
    QCommandLineParser parser;
    // Single-dash words read as long options, so -port COM2 means --port COM2, and -h is matched
    // as the long name h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption port(QStringLiteral("port"), {}, QStringLiteral("COMn"));
    const QCommandLineOption device(QStringLiteral("device"), {}, QStringLiteral("path"));
    const QCommandLineOption interval(QStringLiteral("interval"), {}, QStringLiteral("duration"));
    const QCommandLineOption continuing(QStringLiteral("continue"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption count(QStringLiteral("count"), {}, QStringLiteral("n"));
    const QCommandLineOption running(QStringLiteral("for"), {}, QStringLiteral("duration"));
    const QCommandLineOption maxRate(QStringLiteral("max-rate"), {}, QStringLiteral("n"));
    const QCommandLineOption rateWindow(QStringLiteral("rate-window"), {},
                                        QStringLiteral("duration"));
    const QCommandLineOption reference(QStringLiteral("reference"), {}, QStringLiteral("file"));
    const QCommandLineOption maxDeviation(QStringLiteral("max-deviation"), {}, QStringLiteral("n"));
    // With both names, -h and --help are the same option.
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption showVersion(QStringLiteral("version"));
    parser.addOptions({port, device, interval, continuing, overwrite, count, running, maxRate,
                       rateWindow, reference, maxDeviation, help, showVersion});
    // Its options must be on the parser before parse(), or they would be unknown. Reading them
    // waits until the recorder's own values are set.
    const OutputCommandLine outputs;
    outputs.addTo(parser);

    // Unknown options and options missing their value fail here, before help is looked at.
    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    // Help wins over version and over any bad value. For example, --help --count 0 prints help and
    // exits 0.
    if (parser.isSet(help))
        return {std::nullopt, RecordCommandLine::help(), 0};
    if (parser.isSet(showVersion))
        return {std::nullopt, QStringLiteral("vezha-record ") + version + QLatin1Char('\n'), 0};

    RecordOptions options;
    // Repeats of value options are refused, since value() would keep only the last one. The flags
    // --continue, --overwrite, --help and --version may repeat without effect.
    for (const QCommandLineOption* once : {&port, &device, &interval, &count, &running, &maxRate,
                                           &rateWindow, &reference, &maxDeviation}) {
        if (parser.values(*once).size() > 1)
            return mistake(QStringLiteral("--%1 задано більше одного разу").arg(once->names()[0]));
    }
    // The two ways of naming the device exclude each other.
    if (parser.isSet(port) && parser.isSet(device))
        return mistake(QStringLiteral("задайте або --port, або --device, не обидва"));
    if (parser.isSet(port)) {
        // The name is upper-cased, so com3 is accepted as COM3; the message quotes what was typed.
        options.port = parser.value(port).toUpper();
        if (!ComPortNames::all().contains(options.port))
            return mistake(
                QStringLiteral("невідомий порт «%1»: можна COM1..COM5").arg(parser.value(port)));
    }
    if (parser.isSet(device)) {
        options.device = parser.value(device);
        // --device= gives an empty path, which Recorder would otherwise read as "no device" and
        // fall back to the COM port.
        if (options.device.isEmpty())
            return mistake(QStringLiteral("--device потребує шляху до пристрою"));
    }
    if (parser.isSet(interval)) {
        const auto value = DurationText::parse(parser.value(interval));
        // A value DurationText cannot read and one outside 1s..50m share this message.
        if (!value || *value < shortestInterval || *value > longestInterval)
            return mistake(QStringLiteral("проміжок «%1» має бути від 1s до 50m, наприклад 1s, "
                                          "90s, 5m")
                               .arg(parser.value(interval)));
        options.interval = *value;
    }
    // Without either flag, existing keeps RecordOptions' default, which Recorder checks against
    // Refuse.
    if (parser.isSet(continuing) && parser.isSet(overwrite))
        return mistake(QStringLiteral("задайте або --continue, або --overwrite, не обидва"));
    if (parser.isSet(continuing))
        options.existing = RecordOptions::Existing::Continue;
    if (parser.isSet(overwrite))
        options.existing = RecordOptions::Existing::Overwrite;
    // Stopping after a count and stopping after a time exclude each other.
    if (parser.isSet(count) && parser.isSet(running))
        return mistake(QStringLiteral("задайте або --count, або --for, не обидва"));
    if (parser.isSet(count)) {
        bool ok = false;
        const int n = parser.value(count).toInt(&ok);
        // Zero, negatives and text such as 10x or 1.5 are refused; toInt also fails past int's
        // range.
        if (!ok || n < 1)
            return mistake(QStringLiteral("--count потребує цілого числа від 1, а не «%1»")
                               .arg(parser.value(count)));
        options.count = n;
    }
    if (parser.isSet(running)) {
        const auto value = DurationText::parse(parser.value(running));
        // Durations under a second, such as 0s, are refused; there is no upper bound here.
        if (!value || *value < 1s)
            return mistake(QStringLiteral("тривалість «%1» не зрозуміла: наприклад 90s, 5m, 8h")
                               .arg(parser.value(running)));
        options.running = *value;
    }

    if (parser.isSet(maxRate)) {
        bool ok = false;
        const int n = parser.value(maxRate).toInt(&ok);
        // The rate is whole °C per minute, from 1 to 65535.
        if (!ok || n < 1 || n > 65535)
            return mistake(
                QStringLiteral("--max-rate потребує цілого числа °C/хв від 1 до 65535, а не «%1»")
                    .arg(parser.value(maxRate)));
        options.alarmLimits.maxRate = n;
    }
    if (parser.isSet(rateWindow)) {
        // --rate-window alone is refused even with a good value, since it only shapes the rate
        // alarm.
        if (!parser.isSet(maxRate))
            return mistake(QStringLiteral("--rate-window має сенс лише з --max-rate"));
        const auto value = DurationText::parse(parser.value(rateWindow));
        // The window's bounds come from AlarmLimits, inclusive at both ends.
        if (!value || *value < AlarmLimits::shortestRateWindow ||
            *value > AlarmLimits::longestRateWindow)
            return mistake(QStringLiteral("проміжок для швидкості «%1» має бути від 10s до 10m, "
                                          "наприклад 30s, 1m, 5m")
                               .arg(parser.value(rateWindow)));
        options.alarmLimits.rateWindow = *value;
    }

    // Comparing the two isSet results refuses either option alone; from here on, both are set or
    // neither is.
    if (parser.isSet(reference) != parser.isSet(maxDeviation))
        return mistake(QStringLiteral("--reference і --max-deviation задають лише разом"));
    if (parser.isSet(reference)) {
        options.referenceFile = parser.value(reference);
        // --reference= gives an empty file, refused before the deviation is read.
        if (options.referenceFile.isEmpty())
            return mistake(QStringLiteral("--reference потребує файлу даних"));
        bool ok = false;
        // The deviation is read without its own isSet test, because the pair check above
        // guarantees it is set.
        const int n = parser.value(maxDeviation).toInt(&ok);
        if (!ok || n < 1 || n > 65535)
            return mistake(
                QStringLiteral("--max-deviation потребує цілого числа °C від 1 до 65535, а не «%1»")
                    .arg(parser.value(maxDeviation)));
        options.maxDeviation = n;
    }

    // Only now, with maxRate and maxDeviation stored, can OutputCommandLine judge whether
    // --hysteresis and --on-alarm have an alarm to serve.
    if (const QString why = outputs.read(parser, options); !why.isEmpty())
        return mistake(why);

    // Exactly one base name is taken: none is refused, and several are refused and listed back
    // joined by spaces.
    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
        return mistake(QStringLiteral("не задано базової назви файлів"));
    if (names.size() > 1)
        return mistake(
            QStringLiteral("задано більше однієї базової назви: %1").arg(names.join(u' ')));
    // An empty quoted argument, as in vezha-record "", reaches here as one empty positional.
    if (names[0].isEmpty())
        return mistake(QStringLiteral("базова назва порожня"));
    // SessionFileNames::problem returns the text to show when the name cannot serve for the
    // session's files.
    if (const auto problem = SessionFileNames::problem(names[0]))
        return mistake(*problem);
    options.baseName = names[0];
    // On success: the options, no text, and exit code 0.
    return {options, {}, 0};
}

} // namespace vezha
