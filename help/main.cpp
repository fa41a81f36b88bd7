// The user guide of Вежа: a small window of its own, started from the main window's help menu.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QThread>

#include <memory>
#include <optional>

namespace {

// Shows a fixed Ukrainian user guide, written as HTML in `guide`, in a read-only text browser, and
// keeps to one such window per user. Before anything is shown, `SingleWindow::claim` works out a
// lock path and a local socket name from `rendezvous()`. The process that wins the lock listens on
// the socket and raises its window whenever anyone connects. A later process finds the lock held,
// connects, writes a short request and exits with code 0 without opening a window. When no trusted
// rendezvous exists, or the lock's holder cannot be reached, the guide simply shows.
const char* const guide = R"html(
<h2>Вежа: довідка з користування</h2>

<h3>Запуск</h3>
<p>Вежа зчитує температуру з пірометра, підключеного до послідовного порту комп'ютера, показує
її великими цифрами і записує через заданий проміжок часу у список на екрані, на графік і у
файли. Після запуску відкривається головне вікно; програма не зберігає жодних налаштувань між
запусками, тож порт і проміжок вибирають щоразу.</p>

<h3>Вибір порту</h3>
<p>Порт пірометра вибирають перемикачами <b>COM1</b> … <b>COM5</b> праворуч. Зміна порту під час
зчитування зупиняє зчитування; новий порт діє з наступного натискання <b>Дані</b>.</p>
<p>У Linux порти COM1 … COM5 відповідають пристроям <code>/dev/ttyS0</code> …
<code>/dev/ttyS4</code>. Інший пристрій (наприклад, перехідник USB у <code>/dev/ttyUSB0</code>)
призначають змінною середовища перед запуском:</p>
<pre>VEZHA_COM1=/dev/ttyUSB0 ./vezha</pre>
<p>Так само діють <code>VEZHA_COM2</code> … <code>VEZHA_COM5</code>. Щоб відкрити порт, користувач
має входити до групи <code>dialout</code>:</p>
<pre>sudo usermod -aG dialout $USER</pre>
<p>після чого треба вийти із системи і увійти знову. Якщо порт не відкривається, програма
повідомляє «Помилка відкриття порту» з назвою порту і зупиняє зчитування.</p>

<h3>Зчитування</h3>
<p>Натисніть <b>Дані</b>. Першого разу програма пропонує ім'я сеансу «Дані» з сьогоднішньою
датою; виберіть теку та ім'я і підтвердіть. Якщо файли з таким ім'ям уже є, програма
запитає, чи їх перезаписати. Далі поточна температура з'являється у полі «Поточна
температура», а смужка ліворуч стрибає, доки надходять дані.</p>
<p><b>Стоп</b> зупиняє зчитування. Наступне натискання <b>Дані</b> продовжує той самий сеанс
і ті самі файли.</p>

<h3>Коли зв'язок переривається</h3>
<p>Якщо пірометр дві секунди не надсилає даних, температура в полі стає сірою, а рядок стану
каже «Пірометр не надсилає даних». Поки так, показ не записується нікуди: у файлах просто
з'явиться проміжок у часі. Щойно дані надходять знову, запис продовжується сам.</p>
<p>Якщо порт, який уже працював, перестає відкриватися (наприклад, від'єднано перехідник USB),
програма один раз повідомляє про помилку порту, а рядок стану каже «Зв'язок з пірометром
утрачено». Зчитування не зупиняється: програма пробує відкрити порт щонайменше раз на секунду
і, коли пристрій повертається, продовжує запис у ті самі файли без жодного натискання. Пункт
меню <b>Файл → Відновлювати зв'язок</b> вимикає це; тоді втрачений порт зупиняє зчитування.</p>

<h3>Межі сигналізації</h3>
<p>Меню <b>Файл → Межі сигналізації...</b> задає верхню і нижню межу температури (порожнє поле —
межі немає), гістерезис і звуковий сигнал. Поки температура вища за верхню межу, поле
температури червоне, поки нижча за нижню — синє; рядок стану каже, яку межу перейдено і з
котрої години, а короткий звук повторюється кожні кілька секунд, якщо його не вимкнено. На
графіку межі видно пунктирними лініями. Сигнал зникає, коли температура повертається в межі на
величину гістерезису (типово 5 °C), і після <b>Стоп</b>. Межі можна задати й під час запуску:
<code>vezha --high 1500 --low 600</code>. Між запусками вони не зберігаються.</p>
<p>Запис без вікна, <code>vezha-record</code>, стежить ще й за швидкістю зміни:
<code>--max-rate 20</code> піднімає тривогу, коли температура росте або падає швидше за
20 °C/хв (нахил прямої через покази останньої хвилини, як «зараз» на графіку;
<code>--rate-window 5m</code> — за інший проміжок, від 10s до 10m). Тривога закінчується, коли
швидкість стає не більшою за дев'ять десятих межі. Програма <code>--on-alarm</code> отримує тоді
<code>VEZHA_ALARM=rate</code>, а після закінчення — <code>normal</code> (або <code>high</code>
чи <code>low</code>, якщо триває тривога за межею температури).</p>

<h3>Проміжок запису</h3>
<p>Повзунок під полем температури задає, як часто записується показ: від 1 секунди до 50
хвилин. Над повзунком видно вибраний проміжок, наприклад «1 хв 30 c». Перший запис
з'являється через один проміжок після натискання <b>Дані</b>.</p>

<h3>Записи вручну</h3>
<p>Повторне натискання <b>Дані</b> під час зчитування одразу записує поточний показ, окрім
записів за часом.</p>

<h3>Графік</h3>
<p>Меню <b>Графік → Показувати</b> відкриває і ховає вікно графіка. Записані покази на ньому
червоні, покази з відкритого файлу синього кольору.</p>

<h3>Масштаб графіка</h3>
<ul>
<li>Коліщатко миші збільшує або зменшує шкалу часу навколо вказівника; з натиснутою
<b>Ctrl</b> — шкалу температури.</li>
<li>Перетягування лівою кнопкою зсуває графік.</li>
<li>Перетягування правою кнопкою (або лівою з <b>Shift</b> чи <b>Ctrl</b>) обводить рамкою
ділянку, яку треба показати на все вікно.</li>
<li>Подвійне клацання, клавіша <b>Home</b> або пункт «Показати все» контекстного меню
повертають звичайний вигляд: температура від 412 до 2000 і всі покази.</li>
</ul>
<p>Поки графік збільшено, нові покази не зсувають його; у звичайному вигляді графік, як і
раніше, охоплює всі покази.</p>

<h3>Значення під вказівником і статистика</h3>
<p>Коли вказівник над графіком, перехрестя позначає найближчий показ (з файлу чи з поточного
сеансу), а підпис біля нього — його дату, час і температуру.</p>
<p>Рядок під графіком підсумовує покази видимого проміжку часу: їхню кількість, найменшу і
найбільшу температуру з часом, коли її записано, середню температуру і швидкість зміни в °C за
хвилину — нахил прямої, що найкраще лягає на всі видимі покази (метод найменших квадратів):
проміжок, де температура довго росла, а тоді швидко впала до початкової, не видається
нерухомим. Рядок оновлюється, коли змінюється масштаб і коли надходять нові покази.</p>
<p>Одразу за нею — швидкість <b>зараз</b>, наприклад «зараз 6,0 °C/хв»: нахил прямої через
покази останньої хвилини, хоч який проміжок видно. За скільки часу її рахувати — від 10 секунд
до 10 хвилин — вибирають у контекстному меню графіка, пункт <b>Швидкість зараз</b>. Покази
65535 (у полі зору пірометра нічого немає) в жодну швидкість не входять.</p>

<h3>Примітки</h3>
<p>Примітка позначає, що сталося і коли: «двері відчинено», «завантажено партію 7». Під час
сеансу меню <b>Графік → Примітка...</b> (Ctrl+M) головного вікна просить коротко написати текст
і прив'язує його до миті, коли вибрано пункт. У контекстному меню графіка пункт
<b>Примітка...</b> прив'язує примітку до миті під вказівником там, де меню відкрито, — і для
сеансу, і для відкритого файлу.</p>
<p>На графіку примітка — тонка зелена вертикальна лінія з початком тексту вгорі. Коли вказівник
на лінії, підпис під ним додає «Примітка: …» з усім текстом. Примітки є і на зображеннях, у PDF
та на друці.</p>
<p>Примітки зберігаються поруч із файлом даних, з тією самою назвою і закінченням
<code>.notes</code>: у <code>ніч.grf</code> — файл <code>ніч.notes</code>. Це текст у кодуванні
UTF-8, який можна читати й виправляти в будь-якому редакторі: по рядку на примітку — дата й час
до секунди завжди у вигляді <code>15.12.2026 22:40:05</code>, табуляція і текст (табуляцію,
кінець рядка і зворотну похилу риску в тексті записано як <code>\t</code>, <code>\n</code>,
<code>\r</code>, <code>\\</code>). Примітку додано рядком у кінець файлу; файли
<code>.txt</code> і <code>.grf</code> не змінюються. Рядок, який не є приміткою, програма
називає з номером і причиною та пропускає.</p>
<p>Примітки відкриваються разом із файлом даних кнопкою <b>Відкрити</b>, і поки програма стежить
за файлом, нові примітки з'являються на графіку за секунду. З командного рядка примітку до
сеансу, що записується або записаний раніше, додає</p>
<pre>vezha-record --note ніч "двері відчинено"</pre>
<p>(немає такого сеансу — код виходу 2 і пояснення), а
<code>vezha-export --notes ніч.grf -o примітки.csv</code> записує примітки як CSV: заголовок
<code>datetime,note</code>, далі час і текст.</p>

<h3>Покази за межами графіка і перерви</h3>
<p>Показ, вищий за верхню межу шкали температури (у звичайному вигляді 2000 °C), позначено
маленьким трикутником вістрям угору біля верхнього краю графіка, нижчий за нижню межу
(412 °C) — трикутником вістрям униз біля нижнього краю. Трикутник має колір показу. Якщо
навести на нього вказівник, підпис назве справжнє значення, наприклад 65535 °C.</p>
<p>Якщо покази довго не надходили (пірометр мовчав, зв'язок утрачено, запис зупиняли) — довше
ніж утричі від звичайного проміжку між показами і не менш ніж 5 секунд, — лінію графіка
розірвано, а не з'єднано прямою. Рядок статистики тоді закінчується кількістю таких розривів
у видимому проміжку, наприклад «розривів: 2».</p>

<h3>Експорт і друк</h3>
<p>Ці команди є в контекстному меню графіка (клацання правою кнопкою) і в меню
<b>Графік</b>:</p>
<ul>
<li><b>Експорт у CSV...</b> записує покази у файл CSV для електронних таблиць, pandas чи R:
рядок заголовка <code>datetime,temperature_c</code>, далі по рядку на показ, наприклад
<code>2026-12-14T09:00:00,1000</code> (UTF-8, кінці рядків CR LF). У звичайному вигляді
записуються всі покази, у збільшеному — лише видимий проміжок; це написано у полі типу
файлу діалогу («усі показання» або «видимий проміжок»).</li>
<li><b>Зберегти зображення...</b> записує графік таким, яким його видно, з назвою сеансу чи
відкритого файлу, датою й часом першого і останнього видимого показу в заголовку, підписами
осей («Час», «Температура, °C») і рядком статистики: у PNG (1600 × 1000 точок) або в PDF
(аркуш A4, альбомна орієнтація) — залежно від вибраного типу файлу.</li>
<li><b>Друк...</b> друкує графік так само на аркуші A4 в альбомній орієнтації через звичайне
вікно друку.</li>
</ul>
<p>Діалоги експорту пропонують як назву файлу базову назву сеансу (під час запису) або
відкритого файлу даних — ту саму, що й у файлів .txt і .grf; поки немає ні того, ні того, —
сьогоднішню дату.</p>
<p>Файл даних можна перетворити на CSV і без вікна, з командного рядка:</p>
<pre>vezha-export дані.grf -o дані.csv</pre>
<p>Без <code>-o</code> CSV виводиться на екран (у стандартний вивід). Якщо файл пошкоджено,
програма нічого не записує, називає файл і рядок і завершується з кодом 1.</p>

<h3>Відкриття збережених даних</h3>
<p>Кнопка <b>Відкрити</b> відкриває файл даних <code>.grf</code>, записаний раніше, і показує
його записи у списку і на графіку замість того, що там було. Сеанс, що триває, це не
зупиняє.</p>
<p>Якщо файл ще записується (наприклад, його пише <code>vezha-record</code> або інша Вежа),
програма стежить за ним: кожен новий запис за секунду з'являється у списку і на графіку, а в
рядку стану написано «Стежу за файлом «…»». Запис, дописаний лише частково, з'являється, коли
його дописано повністю. Стеження закінчується після <b>Графік → Очистити</b>, відкриття іншого
файлу або натискання <b>Дані</b>. Якщо файл скоротився, його замінено іншим, видалено або в
ньому пошкоджений запис, стеження припиняється, і рядок стану пояснює чому. Файл, відкритий під
час зчитування, не відстежується. З командного рядка те саме робить
<code>vezha-export --follow дані.grf</code>.</p>

<h3>Збереження списку</h3>
<p>Кнопка <b>Зберегти</b> або меню <b>Файл → Зберегти як...</b> (Ctrl+S) записує список з екрана
у текстовий файл. Вони доступні, коли зчитування зупинене або після запису вручну. Діалог
пропонує базову назву сеансу чи відкритого файлу; до неї додається « .txt» (з пропуском), тож
журнал сеансу не буде перезаписано.</p>

<h3>Очищення</h3>
<p>Меню <b>Графік → Очистити</b> після підтвердження зупиняє зчитування, очищає список і графік
і завершує сеанс: наступне натискання <b>Дані</b> почне новий сеанс з новими файлами. Файли на
диску залишаються.</p>

<h3>Куди записуються файли</h3>
<ul>
<li><code>ім'я.txt</code>: журнал сеансу, зручний для читання;</li>
<li><code>ім'я.grf</code>: файл даних, по три рядки на запис (дата, час, температура); його
відкриває кнопка <b>Відкрити</b>;</li>
<li><code>ім'я .txt</code> (з пропуском перед «.txt»): список, збережений командою
«Зберегти як...»;</li>
<li><code>ім'я.notes</code>: примітки сеансу, якщо вони є (UTF-8, по рядку на примітку).</li>
</ul>
<p>Журнал, файл даних і список записуються у кодуванні Windows-1251 з кінцями рядків CR LF.</p>

<h3>Вихід</h3>
<p>Кнопка <b>Вихід</b> або меню <b>Файл → Вихід</b>. Програма спершу зупиняє зчитування, потім
просить підтвердити закриття.</p>
)html";

#ifdef Q_OS_UNIX

// Nobody but the user may write into `folder` or own it: the lock and the socket found there are
// then the user's own. Whoever can plant them could otherwise take the request to come forward
// and keep the guide from showing.
bool isPrivateFolder(const QString& folder, uint uid) {
    // QFileInfo::isDir follows symbolic links, so the separate isSymLink test is what rejects a
    // link that points at some private folder of the user's.
    const QFileInfo info(folder);
    // Any group or other bit fails the test: a folder with mode 0700 passes, while 0755 fails
    // because ReadGroup is set.
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return info.isDir() && !info.isSymLink() && info.ownerId() == uid &&
           !(info.permissions() & others);
}

// The user's id, as the owner of a file this program makes.
std::optional<uint> ownUserId() {
    // The user id is read as the owner of a fresh temporary file; QTemporaryFile deletes the probe
    // when it goes out of scope at return.
    QTemporaryFile probe(QDir::temp().filePath(QStringLiteral("vezha-help-XXXXXX")));
    // If no temporary file can be made, there is no id, and `rendezvous()` returns an empty
    // result, so the guide shows without a single-window check.
    if (!probe.open())
        return std::nullopt;
    return QFileInfo(probe.fileName()).ownerId();
}

#endif

// Where the lock and the socket of the one help window live: the user's private runtime folder,
// or a folder of the user's own in the temporary folder; the names carry the user's id. Empty
// when no such folder can be trusted: the guide then shows without looking for another one.
struct Rendezvous {
    // An empty `lock` marks "no rendezvous"; `claim` tests only this field.
    QString lock;
    QString socket;
    std::optional<uint> owner; // whose the files found there must be
};

// Yields either all three fields or none, since `{}` leaves `lock` empty.
Rendezvous rendezvous() {
#ifdef Q_OS_UNIX
    const auto uid = ownUserId();
    if (!uid)
        return {};
    // For uid 1000 this gives "vezha-help-1000", so the lock is "vezha-help-1000.lock" and the
    // socket is "vezha-help-1000" in the same folder.
    const QString name = QStringLiteral("vezha-help-%1").arg(*uid);
    // XDG_RUNTIME_DIR is not trusted as given; it passes through the same `isPrivateFolder` test
    // as the fallback folder.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        folder = QDir::temp().filePath(name);
        // If the folder already exists, mkdir fails and the folder is kept as it is, so a folder
        // that someone else made first is rejected by the check below instead of being used.
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!isPrivateFolder(folder, *uid))
        return {};
    const QDir dir(folder);
    // On Unix the socket is a full path, so QLocalServer and QLocalSocket use it as a file in the
    // private folder, and its owner can be checked like the lock's.
    return {dir.filePath(name + QStringLiteral(".lock")), dir.filePath(name), uid};
#else
    // The temporary folder and the pipes' names are the user's own here.
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    // Characters outside letters, digits, underscore, dot and hyphen are removed, so "j doe"
    // becomes "jdoe"; with neither variable set, the name ends in a bare "vezha-help-".
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    const QString name = QStringLiteral("vezha-help-") + user;
    // The socket here is a bare name, not a path, and `owner` is left empty, so `ownedByUser`
    // accepts every file.
    return {QDir::temp().filePath(name + QStringLiteral(".lock")), name, std::nullopt};
#endif
}

// One help window however often the help is asked for: the first program holds a lock and
// listens; a later one asks it to come to the front and ends.
class SingleWindow {
public:
    // Only a reference is kept, so the window must outlive this object; `main` declares the
    // browser first for that reason.
    explicit SingleWindow(QWidget& window) : window_(window) {}

    // False when another help program of the user already shows the guide (and has been asked
    // forward).
    bool claim() {
        // With no rendezvous there is no lock and no server: this process neither finds nor can be
        // found by another help window.
        if (where_.lock.isEmpty())
            return true;
        // The lock lives in a member, so it stays held for as long as this object exists and is
        // released when it is destroyed.
        lock_ = std::make_unique<QLockFile>(where_.lock);
        lock_->setStaleLockTime(0); // a crashed holder's lock is taken over, not waited for
        // A timeout of 0 makes a single attempt, so a held lock is reported at once instead of
        // blocking startup.
        if (!lock_->tryLock(0)) {
            // A lock file owned by another user is ignored; the guide then shows without a server
            // of its own.
            if (!ownedByUser(where_.lock))
                return true;
            QLocalSocket first;
            // Each attempt waits up to 100 ms to connect and then sleeps 100 ms, so a holder that
            // never answers costs about two to four seconds before the guide shows anyway.
            for (int attempt = 0; attempt < 20; ++attempt) { // the first may still be starting
                // A socket not yet created, or one owned by someone else, fails this test, and
                // that attempt only sleeps.
                if (ownedByUser(where_.socket)) {
                    first.connectToServer(where_.socket);
                    if (first.waitForConnected(100))
                        break;
                }
                QThread::msleep(100);
            }
            if (first.state() == QLocalSocket::ConnectedState) {
                // The server never reads this text: any connection at all brings its window
                // forward.
                first.write("raise\n");
                // Waiting makes sure the request leaves before the socket is destroyed as this
                // process returns and exits.
                first.waitForBytesWritten(1000);
                return false;
            }
            // The holder does not answer: show the guide all the same.
            return true;
        }
        // A socket left behind by a holder that died would make listen fail; it is removed only
        // after the lock has been won, so a live holder's socket is never touched.
        QLocalServer::removeServer(where_.socket);
        // The socket is limited to the user's own access, on top of the private folder or
        // user-named pipe.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        server_.listen(where_.socket);
        // The connection's context object is `server_`, so the handler goes away together with the
        // server and never outlives the `this` it captures.
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            // All pending connections are drained in one signal; each one restores the window from
            // minimized, raises it and gives it focus, and the socket deletes itself when the
            // caller disconnects.
            while (QLocalSocket* other = server_.nextPendingConnection()) {
                QObject::connect(other, &QLocalSocket::disconnected, other, &QObject::deleteLater);
                window_.showNormal();
                window_.raise();
                window_.activateWindow();
            }
        });
        return true;
    }

private:
    // With no known owner, which is the case off Unix, every path counts as the user's; on Unix
    // the file's owner must match the id taken in `rendezvous()`.
    bool ownedByUser(const QString& path) const {
        return !where_.owner || QFileInfo(path).ownerId() == *where_.owner;
    }

    QWidget& window_;
    // Initialized in declaration order when the object is constructed, so the rendezvous is
    // already fixed when `claim` runs.
    const Rendezvous where_ = rendezvous();
    // Created only in `claim` and only when a rendezvous exists, so an empty rendezvous never
    // makes a lock file.
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vezha-help"));

    // Declared before `single` so that it is destroyed after it, as the reference in
    // `SingleWindow` requires.
    QTextBrowser browser;
    SingleWindow single(browser);
    // `claim` runs before the window is set up or shown, so a second request exits without ever
    // flashing a window.
    if (!single.claim())
        return 0;
    browser.setWindowTitle(QStringLiteral("Довідка з користування"));
    QIcon icon;
    // Three sizes from the program's resources go into one icon, and the platform picks the
    // closest size for each place it is drawn.
    for (const char* size : {"16", "32", "48"})
        icon.addFile(QStringLiteral(":/icons/vezha-%1.png").arg(QLatin1String(size)));
    browser.setWindowIcon(icon);
    // The raw literal is UTF-8 encoded Cyrillic HTML, so it is decoded explicitly rather than
    // converted as Latin-1.
    browser.setHtml(QString::fromUtf8(guide));
    browser.resize(640, 560);
    browser.show();
    return app.exec();
}
