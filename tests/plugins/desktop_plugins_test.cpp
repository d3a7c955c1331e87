// The plugins that need nothing beyond a desktop session: deep links, time zone, URL
// launching, sharing, connectivity and file selection, run for real under offscreen.
#include "connectivity/connectivity_plugin.h"
#include "deep_links/deep_links_plugin.h"
#include "file_selector/file_selector_plugin.h"
#include "plugin_host.h"
#include "share/share_plugin.h"
#include "support/qv_test.h"
#include "time_zone/time_zone_plugin.h"
#include "url_launcher/url_launcher_plugin.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimeZone>
#include <engine/channel_names.h>

namespace ch = engine::channels;
using plugintest::args;
using plugintest::callAndWait;

namespace {

// Stands in for the browser: QDesktopServices hands it the URLs instead of starting programs.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // setUrlHandler stores the receiver and the slot's name, and the slot is called by that name
    // at run time. Renaming open() without changing the string here would compile and catch
    // nothing.
    explicit UrlCatcher(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &s : m_schemes)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    // URL handlers are registered for the whole process, so each one is taken back before the next
    // test sets its own.
    ~UrlCatcher() override
    {
        for (const QString &s : m_schemes)
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    // Only records the URL. Nothing is started, and the tests count and compare what ended up in
    // the list.
    void open(const QUrl &url) { opened << url; }

private:
    QStringList m_schemes;
};

// Waits for a visible file dialog with the selector's object name and returns it, or null when the
// wait runs out, so callers must check the result. The dialog still belongs to the plugin's side
// and must not be deleted here.
QFileDialog *openSelectorDialog()
{
    QFileDialog *found = nullptr;
    // qWaitFor runs the event loop between its checks, which gives the dialog the chance to
    // appear. Its result can be dropped because found tells the same. The isVisible() check passes
    // over a dialog that was closed but not yet deleted.
    static_cast<void>(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()
                && d->objectName() == QLatin1String("qvFileSelectorDialog"))
                found = d;
        }
        return found != nullptr;
    }));
    return found;
}

} // namespace

class DesktopPluginsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() and cleanup() around each test function, and for data-driven ones around
    // each row, so every row starts with the same site address.
    void init();
    void cleanup();

    void initialLinkIsTheFirstLinkArgument_data();
    void initialLinkIsTheFirstLinkArgument();
    void forwardedArgumentsPublishOnlyLinks();

    void timeZoneIsTheSystemsIanaId();

    void urlLauncherRejectsWhatIsNotAWebOrMailLink_data();
    void urlLauncherRejectsWhatIsNotAWebOrMailLink();
    void urlLauncherOpensWebMailAndCalendarFiles();

    void shareCopiesTextToTheClipboard();
    void shareCopiesAPictureWithItsText();
    void shareWithNothingFails();

    void connectivityReportsAKnownKind();

    void fileSelectorOpensWithoutBlockingAndAnswersOnClose();
    void saveDialogSuggestsOnlyAName();

private:
    // Value of QV_SITE_BASE from before the current test, kept so that cleanup() can put it back.
    QByteArray m_siteBefore;
};

// Sets the site address that the link tests count on: https links to quorivelta.example are the
// app's own, and other hosts are foreign. It has to be in place before a test registers the plugin
// or forwards arguments.
void DesktopPluginsTest::init()
{
    m_siteBefore = qgetenv("QV_SITE_BASE");
    qputenv("QV_SITE_BASE", "https://quorivelta.example");
}

void DesktopPluginsTest::cleanup()
{
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so both
    // cases end as unset.
    if (m_siteBefore.isEmpty())
        qunsetenv("QV_SITE_BASE");
    else
        qputenv("QV_SITE_BASE", m_siteBefore);
}

void DesktopPluginsTest::initialLinkIsTheFirstLinkArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // empty: no initial link
    QTest::newRow("no arguments") << QStringList() << QString();
    // An option in front is passed over, and the first link wins even though a second valid one
    // follows. The query has to come through unchanged.
    QTest::newRow("options before, later links ignored")
        << QStringList{QStringLiteral("--verbose"), QStringLiteral("quorivelta://reset?token=abc"),
                       QStringLiteral("quorivelta://friends")}
        << QStringLiteral("quorivelta://reset?token=abc");
    QTest::newRow("site address") << QStringList{QStringLiteral("https://quorivelta.example/u/42")}
                                  << QStringLiteral("https://quorivelta.example/u/42");
    QTest::newRow("site subdomain") << QStringList{QStringLiteral("https://www.quorivelta.example/daily")}
                                    << QStringLiteral("https://www.quorivelta.example/daily");
    // A foreign link does not end the search, so the argument after it is still found. The app's
    // own scheme is also accepted without the two slashes.
    QTest::newRow("foreign host skipped")
        << QStringList{QStringLiteral("https://elsewhere.example/reset?token=x"), QStringLiteral("quorivelta:friends")}
        << QStringLiteral("quorivelta:friends");
    // The host begins with the site's name but ends in another domain, so comparing only the start
    // of the address would wrongly accept it.
    QTest::newRow("look-alike host") << QStringList{QStringLiteral("https://quorivelta.example.evil.test/u/1")} << QString();
    QTest::newRow("paths and file urls")
        << QStringList{QStringLiteral("/home/u/notes.txt"), QStringLiteral("file:///etc/passwd"), QStringLiteral("")}
        << QString();
    // The scheme is matched without regard to case, yet the link is handed on as typed. Only the
    // spaces around it go.
    QTest::newRow("scheme case, spaces trimmed") << QStringList{QStringLiteral("  QUORIVELTA://daily ")}
                                                << QStringLiteral("QUORIVELTA://daily");
}

// Passes the row's arguments to the host as the program's own, registers the plugin and asks once
// for the start link.
void DesktopPluginsTest::initialLinkIsTheFirstLinkArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    plugintest::Host host(arguments);
    registerDeepLinksPlugin(host.registrar("deep_links"));
    const auto out = callAndWait(host.messenger(), ch::deep_links::kChannel, ch::deep_links::kGetInitialLink);
    QVERIFY(out.ok);
    // No link must come as a successful answer holding a null value, not as an error and not as an
    // empty string.
    if (expected.isEmpty())
        QVERIFY(out.value.isNull());
    else
        QCOMPARE(out.value.toString(), expected);
}

// Unlike the start link, where only the first counts, forwarding publishes an event for each link,
// in argument order.
void DesktopPluginsTest::forwardedArgumentsPublishOnlyLinks()
{
    plugintest::Host host;
    registerDeepLinksPlugin(host.registrar("deep_links"));
    QStringList heard;
    host.messenger()->subscribe(QString::fromLatin1(ch::deep_links::kEvents), this,
                                [&](const QVariant &v) { heard << v.toString(); });
    // Of these five arguments two are links of the app. The program path, the option and the
    // foreign host must raise no event.
    deepLinksForwardArguments(host.messenger(),
                              {QStringLiteral("/usr/bin/Quorivelta"), QStringLiteral("--new-window"),
                               QStringLiteral("quorivelta://match"), QStringLiteral("https://elsewhere.example/"),
                               QStringLiteral("https://quorivelta.example/word-of-day")});
    deepLinksForwardArguments(nullptr, {QStringLiteral("quorivelta://friends")}); // no engine yet: nothing happens
    // Compared without waiting, as the events are delivered while the arguments are being
    // forwarded.
    QCOMPARE(heard, (QStringList{QStringLiteral("quorivelta://match"), QStringLiteral("https://quorivelta.example/word-of-day")}));
}

void DesktopPluginsTest::timeZoneIsTheSystemsIanaId()
{
    plugintest::Host host;
    registerTimeZonePlugin(host.registrar("time_zone"));
    const auto out = callAndWait(host.messenger(), ch::time_zone::kChannel, ch::time_zone::kGetLocalTimeZone);
    QVERIFY(out.ok);
    const QString id = out.value.toString();
    // The id is passed as the failure message, so a failing run shows what the plugin returned.
    QVERIFY2(QTimeZone::isTimeZoneIdAvailable(id.toLatin1()), qPrintable(id));
    const QByteArray system = QTimeZone::systemTimeZoneId();
    // The system may report an id that Qt has no data for. Then the plugin cannot be held to the
    // same string, and only the check above applies.
    if (QTimeZone::isTimeZoneIdAvailable(system))
        QCOMPARE(id, QString::fromLatin1(system));
}

void DesktopPluginsTest::urlLauncherRejectsWhatIsNotAWebOrMailLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file"); // created in a temporary folder first, "%1" in url is its path
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
    QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << QString();
    QTest::newRow("ftp") << QStringLiteral("ftp://files.example/x") << QString();
    // The scheme is allowed, but three slashes leave the host empty, so the link names no web
    // site.
    QTest::newRow("https without host") << QStringLiteral("https:///path") << QString();
    // The deep link scheme is for links coming in; the launcher must not send one out.
    QTest::newRow("our own scheme") << QStringLiteral("quorivelta://friends") << QString();
    QTest::newRow("bare host") << QStringLiteral("www.example.com") << QString();
    QTest::newRow("system file") << QStringLiteral("file:///etc/passwd") << QString();
    QTest::newRow("desktop entry") << QStringLiteral("file://%1") << QStringLiteral("run.desktop");
    QTest::newRow("missing calendar file") << QStringLiteral("file:///nowhere/course.ics") << QString();
    // The same kind of file opens without a query in the test for accepted links, so the "?x=1" is
    // what gets this one refused.
    QTest::newRow("calendar file with query") << QStringLiteral("file://%1?x=1") << QStringLiteral("course.ics");
}

// Asks both methods about each URL: launching must fail with the rejected code, while asking
// whether it can be launched succeeds with the answer false.
void DesktopPluginsTest::urlLauncherRejectsWhatIsNotAWebOrMailLink()
{
    QFETCH(QString, url);
    QFETCH(QString, file);
    QTemporaryDir dir;
    // f closes at the end of this block, so the file is complete on disk before the plugin looks
    // at it.
    if (!file.isEmpty()) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\n");
        url = url.arg(f.fileName());
    }
    plugintest::Host host;
    registerUrlLauncherPlugin(host.registrar("url_launcher"));
    // Also takes over schemes that must never be opened. If the plugin let one through, it would
    // show up in the list instead of starting a program on the machine running the tests.
    UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("javascript"),
                        QStringLiteral("data"), QStringLiteral("ftp"), QStringLiteral("quorivelta")});
    const auto launch = callAndWait(host.messenger(), ch::url_launcher::kChannel, ch::url_launcher::kLaunch,
                                    args({{QStringLiteral("url"), url}}));
    QVERIFY(launch.answered);
    QCOMPARE(launch.code, QString::fromLatin1(ch::url_launcher::kRejected));
    const auto can = callAndWait(host.messenger(), ch::url_launcher::kChannel, ch::url_launcher::kCanLaunch,
                                 args({{QStringLiteral("url"), url}}));
    QVERIFY(can.ok);
    QCOMPARE(can.value.toBool(), false);
    // The error code alone would not show that nothing was opened before the refusal.
    QVERIFY(catcher.opened.isEmpty());
}

void DesktopPluginsTest::urlLauncherOpensWebMailAndCalendarFiles()
{
    QTemporaryDir dir;
    // The space in the name checks that the path survives the way into a URL and back.
    const QString ics = dir.filePath(QStringLiteral("Deutsch B1.ics"));
    QFile f(ics);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    // f lives until the end of the test, so it is closed by hand to get its contents written
    // before the launch.
    f.close();
    const QString link = dir.filePath(QStringLiteral("link.ics"));
    // The link sits beside a real calendar file, points to it and has the right ending, so being a
    // link is all that sets it apart.
    QVERIFY(QFile::link(ics, link));

    plugintest::Host host;
    registerUrlLauncherPlugin(host.registrar("url_launcher"));
    UrlCatcher catcher({QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto"), QStringLiteral("file")});
    // The second address has an upper-case scheme and an unescaped space, and both must be
    // accepted. The calendar file stays last because the check after the loop reads the last
    // opened URL.
    const QStringList urls = {QStringLiteral("https://quorivelta.example/app-signin?state=x"),
                              QStringLiteral("HTTP://example.org/a b"), QStringLiteral("mailto:help@quorivelta.example"),
                              QUrl::fromLocalFile(ics).toString()};
    for (const QString &u : urls) {
        const auto out = callAndWait(host.messenger(), ch::url_launcher::kChannel, ch::url_launcher::kLaunch,
                                     args({{QStringLiteral("url"), u}}));
        QVERIFY2(out.ok, qPrintable(u + QLatin1String(": ") + out.message));
        QCOMPARE(out.value.toBool(), true);
    }
    // Four addresses must give four opened URLs, so none was dropped or opened twice.
    QCOMPARE(catcher.opened.size(), urls.size());
    QCOMPARE(catcher.opened.last().toLocalFile(), ics);
    // A link named .ics may point anywhere.
    const auto viaLink = callAndWait(host.messenger(), ch::url_launcher::kChannel, ch::url_launcher::kLaunch,
                                     args({{QStringLiteral("url"), QUrl::fromLocalFile(link).toString()}}));
    QCOMPARE(viaLink.code, QString::fromLatin1(ch::url_launcher::kRejected));
    // Still four: the refused link did not reach the handler.
    QCOMPARE(catcher.opened.size(), urls.size());
}

void DesktopPluginsTest::shareCopiesTextToTheClipboard()
{
    plugintest::Host host;
    registerSharePlugin(host.registrar("share"));
    // Emptied first, so that text left by an earlier test cannot make this one pass.
    QGuiApplication::clipboard()->clear();
    // Right-to-left text mixed with a Latin address shows that the characters and their order
    // arrive unchanged.
    const QString text = QStringLiteral("بیا با هم تمرین کنیم: https://quorivelta.example/u/7");
    const auto out = callAndWait(host.messenger(), ch::share::kChannel, ch::share::kShare,
                                 args({{QStringLiteral("text"), text}, {QStringLiteral("subject"), QStringLiteral("Quorivelta")}}));
    QVERIFY(out.ok);
    // The answer names the way the text was shared, so the caller can tell a copy from other
    // outcomes.
    QCOMPARE(out.value.toString(), QString::fromLatin1(ch::share::kClipboard));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

// Shares a picture file together with a text and expects both in one clipboard entry, so that the
// place pasted into can take either.
void DesktopPluginsTest::shareCopiesAPictureWithItsText()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("card.png"));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(png));
    plugintest::Host host;
    registerSharePlugin(host.registrar("share"));
    // Each shared file is a map with its path and type; the list holds one such map here.
    QVariantMap file;
    file.insert(QStringLiteral("path"), png);
    file.insert(QStringLiteral("mimeType"), QStringLiteral("image/png"));
    const auto out = callAndWait(host.messenger(), ch::share::kChannel, ch::share::kShare,
                                 args({{QStringLiteral("text"), QStringLiteral("My week")},
                                       {QStringLiteral("files"), QVariantList{file}}}));
    QVERIFY(out.ok);
    // The clipboard owns this object, so it is only read here and not deleted.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime && mime->hasImage());
    // The unusual size of 40 by 20 shows that it is this picture, decoded from the file, and not
    // just some image.
    QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(40, 20));
    QCOMPARE(mime->text(), QStringLiteral("My week"));
}

void DesktopPluginsTest::shareWithNothingFails()
{
    plugintest::Host host;
    registerSharePlugin(host.registrar("share"));
    // Put there first to prove that a refused share leaves the user's clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    const auto out = callAndWait(host.messenger(), ch::share::kChannel, ch::share::kShare,
                                 args({{QStringLiteral("text"), QString()}}));
    QCOMPARE(out.code, QString::fromLatin1(ch::kInvalidArguments));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
}

// The result depends on the machine, so the test fixes only its form: a list with exactly one
// entry, taken from the known names.
void DesktopPluginsTest::connectivityReportsAKnownKind()
{
    plugintest::Host host;
    registerConnectivityPlugin(host.registrar("connectivity"));
    const auto out = callAndWait(host.messenger(), ch::connectivity::kChannel, ch::connectivity::kCheck);
    QVERIFY(out.ok);
    const QStringList kinds = out.value.toStringList();
    QCOMPARE(kinds.size(), 1);
    const QStringList known = {QStringLiteral("wifi"), QStringLiteral("ethernet"), QStringLiteral("mobile"),
                               QStringLiteral("other"), QStringLiteral("none")};
    QVERIFY2(known.contains(kinds.first()), qPrintable(kinds.first()));
}

void DesktopPluginsTest::fileSelectorOpensWithoutBlockingAndAnswersOnClose()
{
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("photo.png"));
    QFile f(picked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    plugintest::Host host;
    registerFileSelectorPlugin(host.registrar("file_selector"));
    // Shared with the callbacks, which hold their own references. If a check fails and the test
    // returns early, a late answer still writes to live memory.
    auto outcome = std::make_shared<plugintest::Outcome>();
    host.messenger()->invokeMethod(
        QString::fromLatin1(ch::file_selector::kChannel), QString::fromLatin1(ch::file_selector::kOpenFiles),
        args({{QStringLiteral("title"), QStringLiteral("Choose a photo")},
              {QStringLiteral("filters"), QStringList{QStringLiteral("Images (*.png *.jpg)")}},
              {QStringLiteral("directory"), dir.path()}}),
        [outcome](const QVariant &v) {
            outcome->answered = true;
            outcome->value = v;
        },
        [outcome](const engine::ChannelError &e) {
            outcome->answered = true;
            outcome->code = e.code;
        });
    // The call returned with the dialog open: nothing ran a nested exec().
    QFileDialog *dialog = openSelectorDialog();
    QVERIFY(dialog);
    // Finding the dialog ran the event loop, and still no answer has come: it has to wait for the
    // user's choice.
    QVERIFY(!outcome->answered);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose a photo"));
    // The call did not ask for several files, so one existing file is the most that can be picked.
    // The second call below sets "multiple" and gets ExistingFiles.
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Images (*.png *.jpg)")});
    dialog->selectFile(picked);
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base class still runs the file dialog's own version.
    static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, checking the choice
    QTRY_VERIFY(outcome->answered);
    QCOMPARE(outcome->value.toStringList(), QStringList{picked});

    // Cancelled: an empty list, not an error.
    *outcome = {};
    // The outcome was cleared just before this call. With answered still true from the first
    // round, the wait below would pass at once.
    host.messenger()->invokeMethod(
        QString::fromLatin1(ch::file_selector::kChannel), QString::fromLatin1(ch::file_selector::kOpenFiles),
        args({{QStringLiteral("multiple"), true}}),
        [outcome](const QVariant &v) {
            outcome->answered = true;
            outcome->ok = true;
            outcome->value = v;
        },
        [outcome](const engine::ChannelError &) { outcome->answered = true; });
    dialog = openSelectorDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    // Stands for the user pressing Cancel.
    dialog->reject();
    QTRY_VERIFY(outcome->answered);
    // ok is set only by the success callback, so this tells an empty choice from an error;
    // answered is set by both.
    QVERIFY(outcome->ok);
    QVERIFY(outcome->value.toStringList().isEmpty());
}

void DesktopPluginsTest::saveDialogSuggestsOnlyAName()
{
    QTemporaryDir dir;
    plugintest::Host host;
    registerFileSelectorPlugin(host.registrar("file_selector"));
    auto outcome = std::make_shared<plugintest::Outcome>();
    host.messenger()->invokeMethod(
        QString::fromLatin1(ch::file_selector::kChannel), QString::fromLatin1(ch::file_selector::kSaveFile),
        args({{QStringLiteral("suggestedName"), QStringLiteral("../../.bashrc/export.csv")},
              {QStringLiteral("directory"), dir.path()}}),
        [outcome](const QVariant &v) {
            outcome->answered = true;
            outcome->ok = true;
            outcome->value = v;
        },
        [outcome](const engine::ChannelError &) { outcome->answered = true; });
    QFileDialog *dialog = openSelectorDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The folder is new and empty, so no question about overwriting a file can hold up the dialog.
    static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, checking the choice
    QTRY_VERIFY(outcome->answered);
    QVERIFY(outcome->ok);
    // Accepted without typing anything, so the path is made up of the directory and the suggested
    // name alone.
    QCOMPARE(outcome->value.toString(), dir.filePath(QStringLiteral("export.csv")));
}

QV_TEST(DesktopPluginsTest)
#include "desktop_plugins_test.moc"
