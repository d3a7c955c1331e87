// The teachers' clip admin against the fake server: who may use it, uploads and their limits,
// the levels and subcategories, edits, hiding, deleting, the offline list and the video links.
#include "api/api_test_util.h"
#include "state/app_state.h"
#include "support/fake_plugins.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "videos/teacher_clips_page.h"
#include "videos/videos_pages.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>

using namespace apitest;

namespace teachertest {

// Runs the teachers' clip page and its state object against a fake server. A test builds a
// TeacherFixture, replaces a reply or sets fields of the state, runs one operation, and then reads
// the logged requests, the state and the collected toasts. Tests of the gate and the edit dialog
// open a real page, which has a state of its own apart from the fixture's. The signed-in user and
// the API client are process-wide, so the fixture has to come before any page or state. The record
// built here serves as both server data and direct argument.
QJsonObject teacherClip(int id, bool mine, bool active = true)
{
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("is_active"), active},
                        {QStringLiteral("level"), QStringLiteral("A2")},
                        {QStringLiteral("mine"), mine},
                        {QStringLiteral("uploader_name"), QStringLiteral("Frau Weber")},
                        {QStringLiteral("subcategory"), QStringLiteral("خرید")},
                        {QStringLiteral("script"), QStringLiteral("Ich kaufe Brot.")},
                        {QStringLiteral("script_en"), QStringLiteral("I buy bread.")},
                        {QStringLiteral("video_url"), QStringLiteral("https://cdn.example/t%1.mp4").arg(id)}};
}

// Signs the user in and gives every action a good reply before the state is created, so a test
// needs to change only the reply it is about. The hooks of the state are replaced as well:
// messages land in toasts, API errors are counted in errors. These hooks belong to the fixture's
// own state, not to the state of a page opened by a test.
struct TeacherFixture : Fixture {
    explicit TeacherFixture(const QString &role = QStringLiteral("teacher"), const QString &teachLang = QStringLiteral("de"))
    {
        AppState::resetInstance();
        ApiClient::instance().setToken(QStringLiteral("tok"));
        QJsonObject user {{QStringLiteral("id"), 7}, {QStringLiteral("role"), role}};
        // An empty teachLang leaves the field out of the profile instead of storing an empty text.
        if (!teachLang.isEmpty())
            user.insert(QStringLiteral("teach_lang"), teachLang);
        AppState::instance().setSignedInUser(user);
        // Clip 1 belongs to the signed-in teacher and clip 2 to somebody else. The card, button
        // and delete checks below count on this pair and its order.
        server.on(QStringLiteral("teacher_clips_list"),
                  Reply::ok(QJsonObject {{QStringLiteral("clips"), QJsonArray {teacherClip(1, true), teacherClip(2, false)}}}));
        server.on(QStringLiteral("admin_shadowing_subcategories"),
                  Reply::ok(QJsonArray {QJsonObject {{QStringLiteral("name_fa"), QStringLiteral("خرید")},
                                                     {QStringLiteral("name_en"), QStringLiteral("Shopping")}}}));
        server.on(QStringLiteral("lang_levels"), Reply::ok(QJsonObject()));
        server.on(QStringLiteral("teacher_clips_upload"), Reply::ok());
        server.on(QStringLiteral("teacher_clips_update"), Reply::ok());
        server.on(QStringLiteral("teacher_clips_delete"), Reply::ok());
        state = new TeacherClipsPageState;
        // Errors get a leading exclamation mark, so one list keeps the text, the kind and the
        // order of the messages.
        state->toast = [this](const QString &t, bool error) { toasts << (error ? QStringLiteral("!") : QString()) + t; };
        state->apiError = [this](const std::exception_ptr &) { errors += 1; };
        // Answers the delete question with yes at once, so deleteClip can run to its end without a
        // dialog.
        state->askDelete = []() -> QCoro::Task<bool> { co_return true; };
    }
    ~TeacherFixture()
    {
        // The state goes before the user data is reset. The QPointer turns null if the state was
        // destroyed earlier, and deleting null does nothing.
        delete state;
        AppState::resetInstance();
    }
    // Makes a file of an exact size in the support folder. Resizing sets the length without
    // preparing any video data, which is enough because the tests look at the size and the name
    // only.
    QString video(const QString &name, qint64 size)
    {
        const QString path = support.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.resize(size);
        return path;
    }

    QPointer<TeacherClipsPageState> state;
    QStringList toasts;
    int errors = 0;
};

} // namespace teachertest

using namespace teachertest;

class TeacherClipsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deniedForOthers_data();
    void deniedForOthers();
    void gateFollowsTheUser();
    void sizeLimit_data();
    void sizeLimit();
    void threeFilesOneFails();
    void langLevels_data();
    void langLevels();
    void editSubcategory_data();
    void editSubcategory();
    void toggleActive();
    void deleteRemovesAtOnce();
    void offline_data();
    void offline();
    void openVideo_data();
    void openVideo();
    void subcategoryLabels();
};

void TeacherClipsTest::deniedForOthers_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("denied");
    QTest::newRow("learner") << "student" << true;
    // An empty role counts as no teacher, so the gate opens on a matching role and not on the mere
    // presence of the field.
    QTest::newRow("no role") << "" << true;
    QTest::newRow("teacher") << "teacher" << false;
}

void TeacherClipsTest::deniedForOthers()
{
    QFETCH(QString, role);
    QFETCH(bool, denied);
    TeacherFixture f(role);
    QVERIFY(f.started);
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new TeacherClipsPage;
    stack.push(page);
    stack.show();
    if (denied) {
        QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("tclipsDenied")));
        // The gate holds for the operations too: none of them sends anything for a learner (each
        // answers before its first request).
        const QJsonObject own = teacherClip(1, true);
        // A file is queued so that upload has something to send and does not end merely because
        // the list is empty.
        page->state()->files = {f.video(QStringLiteral("a.mp4"), 1000)};
        auto load = page->state()->load();
        auto upload = page->state()->upload();
        auto toggle = page->state()->toggleActive(own);
        auto remove = page->state()->deleteClip(own);
        // A QCoro task starts at once and runs until it first has to wait. Being ready here means
        // that each operation returned without waiting for a reply.
        QVERIFY(load.isReady() && upload.isReady() && toggle.isReady() && remove.isReady());
        // Gives requests that were only queued a chance to go out before they are counted.
        QCoreApplication::processEvents();
        // The counts cover the opening of the page as well as the four calls, so the denied page
        // may not have loaded anything by itself.
        for (const char *action : {"teacher_clips_list", "teacher_clips_upload", "teacher_clips_update",
                 "teacher_clips_delete", "admin_shadowing_subcategories", "lang_levels"})
            QCOMPARE(f.server.count(QLatin1String(action)), 0);
        QVERIFY(page->findChild<MessagePanel *>(QStringLiteral("tclipsDenied")));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("tclipsCard")));
    } else {
        QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("tclipsCard")).size(), 2);
        // The own clip has its buttons, the other shows its uploader.
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("tclipsEdit")).size(), 1);
        QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("tclipsUploader")).size(), 1);
    }
    delete page;
}

// Keeps one page open while the user changes from learner to teacher and then to another learner.
// Nothing calls load by hand, so the page has to react to the user notification alone.
void TeacherClipsTest::gateFollowsTheUser()
{
    TeacherFixture f(QStringLiteral("student"));
    QVERIFY(f.started);
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new TeacherClipsPage;
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("tclipsDenied")));
    // The learner becomes a teacher while the page is open: the list loads and shows.
    AppState::instance().setUserAndNotify(QJsonObject {{QStringLiteral("id"), 7}, {QStringLiteral("role"), QStringLiteral("teacher")}});
    QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("tclipsCard")).size(), 2);
    // One request in total: the denied page sent none, and becoming a teacher loads the list once.
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_list")), 1);
    QVERIFY(!page->findChild<MessagePanel *>(QStringLiteral("tclipsDenied")));
    // A learner signs in on the open page: the gate closes and the teacher's clips are gone.
    AppState::instance().setUserAndNotify(QJsonObject {{QStringLiteral("id"), 8}, {QStringLiteral("role"), QStringLiteral("student")}});
    QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("tclipsDenied")));
    QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("tclipsCard")).size(), 0);
    // The count stays at 1, so closing the gate clears the cards without asking the server again.
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_list")), 1);
    delete page;
}

void TeacherClipsTest::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("sent");
    // The limit is 7 * 1024 * 1024 = 7340032 bytes and is inclusive: a file of exactly this size
    // is sent, one byte more is not.
    QTest::newRow("7,340,032 bytes") << qint64(7340032) << 1;
    QTest::newRow("one byte more") << qint64(7340033) << 0;
}

void TeacherClipsTest::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(int, sent);
    TeacherFixture f;
    f.state->files = {f.video(QStringLiteral("clip.mp4"), size)};
    // The outer spaces must be gone in the form, where the text is expected as Hallo.
    f.state->script = QStringLiteral("  Hallo  ");
    f.state->level = QStringLiteral("B1");
    runVoid(f.state->upload());
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_upload")), sent);
    if (sent) {
        const qvtest::TextFields fields = qvtest::textFields(qvtest::parseForm(f.server.last(QStringLiteral("teacher_clips_upload"))));
        QCOMPARE(fields.value(QStringLiteral("script")), QStringLiteral("Hallo"));
        QCOMPARE(fields.value(QStringLiteral("level")), QStringLiteral("B1"));
        // The English script was left empty, and an empty text is omitted from the form instead of
        // being sent as an empty field.
        QVERIFY(!fields.contains(QStringLiteral("script_en")));
        QCOMPARE(f.toasts, QStringList {textFor(QStringLiteral("tclips_added"))});
        // A successful upload empties the list and the script, so the next clip does not inherit
        // them.
        QVERIFY(f.state->files.isEmpty());
        QVERIFY(f.state->script.isEmpty());
    } else {
        // The refusal names the file, and the file stays in the list. No request was made, so this
        // message comes from the local size check.
        QCOMPARE(f.toasts, QStringList {QStringLiteral("!clip.mp4 ") + textFor(QStringLiteral("w_myclips_too_big"))});
        QCOMPARE(f.state->files.size(), 1);
    }
    // Checked for both rows, because the busy flag and the progress have to be released after a
    // refusal as well as after a success.
    QVERIFY(!f.state->uploading);
    QVERIFY(!f.state->progress);
}

void TeacherClipsTest::threeFilesOneFails()
{
    TeacherFixture f;
    int n = 0;
    // The counter refuses the second request to arrive. The third has to be sent all the same,
    // since one bad file must not stop the rest.
    f.server.on(QStringLiteral("teacher_clips_upload"), [&n](const qvtest::FakeApiServer::Request &) {
        return ++n == 2 ? Reply::fail(QStringLiteral("bad file"), 400) : Reply::ok();
    });
    f.state->files = {f.video(QStringLiteral("a.mp4"), 10), f.video(QStringLiteral("b.mp4"), 10), f.video(QStringLiteral("c.mp4"), 10)};
    // A script describes a single clip. With several files neither text may reach any of the
    // forms, as the loop below checks.
    f.state->script = QStringLiteral("not sent");
    f.state->scriptEn = QStringLiteral("not sent");
    QList<int> progress;
    // Progress is optional and is recorded on each change signal while it has a value. The
    // expected 1, 2, 3 therefore also demands exactly one signal per file during the upload, the
    // refused file included.
    connect(f.state, &TeacherClipsPageState::changed, f.state, [&] {
        if (f.state->progress)
            progress << *f.state->progress;
    });
    runVoid(f.state->upload());
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_upload")), 3);
    for (const auto &r : f.server.requests(QStringLiteral("teacher_clips_upload"))) {
        const qvtest::TextFields fields = qvtest::textFields(qvtest::parseForm(r));
        QVERIFY(!fields.contains(QStringLiteral("script")));
        QVERIFY(!fields.contains(QStringLiteral("script_en")));
        // The fallback text is returned when the field is absent, so this checks that no
        // subcategory was sent, not even an empty one.
        QCOMPARE(fields.value(QStringLiteral("subcategory"), QStringLiteral("none")), QStringLiteral("none"));
    }
    // The summary counts successes against all files, here 2 of 3. The failure goes through
    // apiError instead and is counted once.
    QCOMPARE(f.toasts.first(), textFor(QStringLiteral("tclips_multi_done")) + QStringLiteral(": ") + countOfTotal(2, 3));
    QCOMPARE(f.errors, 1);
    QCOMPARE(progress, (QList<int> {1, 2, 3}));
}

void TeacherClipsTest::langLevels_data()
{
    QTest::addColumn<QString>("teachLang");
    QTest::addColumn<QJsonArray>("offered");
    QTest::addColumn<QString>("chosenBefore");
    QTest::addColumn<QString>("chosenAfter");
    QTest::addColumn<QStringList>("labels");
    // C1 is not among the offered levels, so the choice falls back to the first one, A1. In the
    // next row A2 is offered and is kept.
    QTest::newRow("A1-B1 with C1 chosen") << "de" << QJsonArray {"A1", "A2", "B1"} << "C1" << "A1"
                                           << QStringList {"A1", "A2", "B1"};
    // Chinese levels keep their A1 to C2 values in the state and are only labelled as HSK 1 to 6,
    // in the same order.
    QTest::newRow("zh up to C2") << "zh" << QJsonArray {"A1", "A2", "B1", "B2", "C1", "C2"} << "A2" << "A2"
                                 << QStringList {"HSK 1", "HSK 2", "HSK 3", "HSK 4", "HSK 5", "HSK 6"};
    // An empty answer must not leave the teacher without levels: five remain, without the sixth
    // that the row above gets from the server.
    QTest::newRow("zh without an answer") << "zh" << QJsonArray {} << "A1" << "A1"
                                          << QStringList {"HSK 1", "HSK 2", "HSK 3", "HSK 4", "HSK 5"};
}

void TeacherClipsTest::langLevels()
{
    QFETCH(QString, teachLang);
    QFETCH(QJsonArray, offered);
    QFETCH(QString, chosenBefore);
    QFETCH(QString, chosenAfter);
    QFETCH(QStringList, labels);
    TeacherFixture f(QStringLiteral("teacher"), teachLang);
    // Replaces the fixture's empty reply before load runs. The reply is keyed by the language
    // taught, so only the list under that key counts.
    f.server.on(QStringLiteral("lang_levels"), Reply::ok(QJsonObject {{teachLang, offered}}));
    f.state->level = chosenBefore;
    runVoid(f.state->load());
    QCOMPARE(f.state->level, chosenAfter);
    QStringList shown;
    for (const QString &l : f.state->levels)
        shown << teacherLevelLabel(l, f.state->teachLang());
    QCOMPARE(shown, labels);
}

void TeacherClipsTest::editSubcategory_data()
{
    QTest::addColumn<QString>("clipSubcategory");
    QTest::addColumn<bool>("chooseNone");
    QTest::addColumn<QString>("sent");
    // A subcategory missing from the server's list cannot be shown in the box. Saving without
    // touching the box must still send the old text back, or an edit of the script would wipe it.
    QTest::newRow("unmatched, untouched") << "Unbekannt" << false << "Unbekannt";
    // Here the teacher picks none on purpose, so an empty text has to be sent instead of the old
    // value.
    QTest::newRow("none chosen") << "خرید" << true << "";
}

void TeacherClipsTest::editSubcategory()
{
    QFETCH(QString, clipSubcategory);
    QFETCH(bool, chooseNone);
    QFETCH(QString, sent);
    TeacherFixture f;
    PageStack stack;
    stack.resize(800, 900);
    auto *page = new TeacherClipsPage;
    stack.push(page);
    stack.show();
    QTRY_VERIFY(page->state()->clips);
    // The box in the dialog is filled from this list, so the dialog may open only after it has
    // arrived.
    QTRY_VERIFY(!page->state()->subcategories.isEmpty());
    QJsonObject clip = teacherClip(1, true);
    // Only this local copy changes; the list held by the server keeps its own subcategory.
    clip.insert(QStringLiteral("subcategory"), clipSubcategory);
    // The task stays suspended while the dialog is open. Waiting for it here would never end,
    // because the clicks that close the dialog come further down.
    auto editing = page->state()->editClip(clip);
    QTRY_VERIFY(page->window()->findChild<QWidget *>(QStringLiteral("tclipsEditDialog")));
    auto *box = page->window()->findChild<QComboBox *>(QStringLiteral("tclipsEditSubcategory"));
    QVERIFY(box);
    if (!chooseNone)
        QCOMPARE(box->currentIndex(), 0); // shows none: no listed subcategory matches
    else {
        // Entry 0 is the choice of none, so the single listed subcategory sits at 1.
        QCOMPARE(box->currentIndex(), 1);
        box->setCurrentIndex(0);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand to make this a deliberate choice.
        Q_EMIT box->activated(0);
    }
    auto *fa = page->window()->findChild<QPlainTextEdit *>(QStringLiteral("tclipsEditScriptFa"));
    fa->setPlainText(QStringLiteral(" نان می‌خرم "));
    auto *save = page->window()->findChild<QAbstractButton *>(QStringLiteral("save"));
    save->click();
    QTRY_COMPARE(f.server.count(QStringLiteral("teacher_clips_update")), 1);
    const QJsonObject body = f.server.last(QStringLiteral("teacher_clips_update")).json();
    QCOMPARE(body.value(QStringLiteral("subcategory")).toString(), sent);
    QCOMPARE(body.value(QStringLiteral("script_fa")).toString(), QStringLiteral("نان می‌خرم"));
    QCOMPARE(body.value(QStringLiteral("id")).toInteger(), 1);
    // The edit carries the active flag along unchanged, so saving a text does not hide the clip.
    QCOMPARE(body.value(QStringLiteral("is_active")).toBool(), true);
    // The first request came from opening the page, the second from the reload after saving.
    QTRY_COMPARE(f.server.count(QStringLiteral("teacher_clips_list")), 2);
    delete page;
}

void TeacherClipsTest::toggleActive()
{
    TeacherFixture f;
    QJsonObject clip = teacherClip(3, true, true);
    // The id comes as text here and must leave as a number: toInteger gives 0 for a JSON string,
    // so sending it unchanged would fail the check below.
    clip.insert(QStringLiteral("id"), QStringLiteral("3"));
    clip.remove(QStringLiteral("script"));
    runVoid(f.state->toggleActive(clip));
    const QJsonObject body = f.server.last(QStringLiteral("teacher_clips_update")).json();
    QCOMPARE(body.value(QStringLiteral("id")).toInteger(), 3);
    QCOMPARE(body.value(QStringLiteral("is_active")).toBool(), false);
    // isNull is true for a JSON null but false for an absent key, so the missing script has to be
    // sent explicitly as null.
    QVERIFY(body.value(QStringLiteral("script")).isNull());
    // This holds for an empty text and for an absent key alike, as toString gives an empty string
    // for both.
    QCOMPARE(body.value(QStringLiteral("script_fa")).toString(), QString());
    // The test never calls load, so this one request is the reload made by the toggle itself.
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_list")), 1);
}

void TeacherClipsTest::deleteRemovesAtOnce()
{
    TeacherFixture f;
    runVoid(f.state->load());
    QCOMPARE(f.state->clips->size(), 2);
    // The load above has already asked for the list. With the log cleared, the zero at the end
    // proves that deleting does not reload.
    f.server.clearLog();
    runVoid(f.state->deleteClip(f.state->clips->first()));
    QCOMPARE(f.server.last(QStringLiteral("teacher_clips_delete")).json().value(QStringLiteral("id")).toInteger(), 1);
    // The clip leaves the list in memory, and clip 2, which was second, is now the first.
    QCOMPARE(f.state->clips->size(), 1);
    QCOMPARE(f.state->clips->first().value(QStringLiteral("id")).toInt(), 2);
    QCOMPARE(f.server.count(QStringLiteral("teacher_clips_list")), 0);
}

void TeacherClipsTest::offline_data()
{
    QTest::addColumn<bool>("cached");
    QTest::newRow("the cached list") << true;
    QTest::newRow("nothing cached") << false;
}

void TeacherClipsTest::offline()
{
    QFETCH(bool, cached);
    TeacherFixture f;
    // This load is what fills the cache; the other row skips it and has nothing to fall back on.
    if (cached)
        runVoid(f.state->load());
    // Requests now go to port 1 of the local machine, where no server is expected, so they fail
    // like those of a device without a network.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    // A new state holds no clips in memory, so whatever it shows after the failed request can come
    // only from the stored list.
    auto *again = new TeacherClipsPageState;
    runVoid(again->load());
    if (cached) {
        // A cached list hides the failure: the clips and the subcategories appear and no error is
        // set.
        QVERIFY(!again->error);
        QCOMPARE(again->clips->size(), 2);
        QCOMPARE(again->subcategories.size(), 1);
    } else {
        QVERIFY(again->error);
        QCOMPARE(ErrorView::shownFor(again->error), ErrorView::Shown::onlineOnly);
    }
    delete again;
}

void TeacherClipsTest::openVideo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    // The web address is handed on to the platform. The file, javascript and mailto addresses must
    // be refused and answered with a message.
    QTest::newRow("https") << "https://cdn.example/t1.mp4" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("mailto") << "mailto:a@example.org" << false;
}

void TeacherClipsTest::openVideo()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    TeacherFixture f;
    // Records the addresses that would be opened, so no browser starts during the test.
    qvtest::FakePlatform platform;
    QJsonObject clip = teacherClip(1, false);
    clip.insert(QStringLiteral("video_url"), address);
    runVoid(f.state->openVideo(clip));
    QCOMPARE(platform.launchedUrls().size(), opened ? 1 : 0);
    // Exactly one of the two happens: the address is opened in silence, or a toast says that it
    // could not be opened.
    QCOMPARE(f.toasts.isEmpty(), opened);
    if (!opened)
        QCOMPARE(f.toasts, QStringList {QStringLiteral("!") + textFor(QStringLiteral("einb_open_failed"))});
}

void TeacherClipsTest::subcategoryLabels()
{
    const QJsonObject s {{QStringLiteral("name_fa"), QStringLiteral("خرید")}, {QStringLiteral("name_en"), QStringLiteral("Shopping")},
                         {QStringLiteral("name_de"), QString()}};
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(subcategoryLabel(s, QStringLiteral("name_fa"), QStringLiteral("name_en"), QStringLiteral("name_de")), QStringLiteral("Shopping"));
    setUiLanguageCode(QStringLiteral("de"));
    // The German name exists but is empty, which counts as missing. The fallback is the Persian
    // name, not the English one.
    QCOMPARE(subcategoryLabel(s, QStringLiteral("name_fa"), QStringLiteral("name_en"), QStringLiteral("name_de")), QStringLiteral("خرید"));
    setUiLanguageCode(QStringLiteral("fa"));
    // A record without any of the three language keys falls back to its plain name field.
    QCOMPARE(subcategoryLabel(QJsonObject {{QStringLiteral("name"), QStringLiteral("x")}}, QStringLiteral("name_fa"),
                              QStringLiteral("name_en"), QStringLiteral("name_de")),
             QStringLiteral("x"));
    // Without a profile the language taught is German; a stored teach_lang takes its place.
    QCOMPARE(teachLangOf(std::nullopt), QStringLiteral("de"));
    QCOMPARE(teachLangOf(UserProfile(QJsonObject {{QStringLiteral("teach_lang"), QStringLiteral("zh")}})), QStringLiteral("zh"));
}

QV_TEST(TeacherClipsTest)
#include "teacher_clips_test.moc"
