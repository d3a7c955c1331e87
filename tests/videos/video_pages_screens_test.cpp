// Screenshots (build/screens/vwatch_*, vpractice_*, vcards_*, tclips_*) in Persian and English,
// dark and light: the watch page with a coloured subtitle and loop "3" and its hidden states,
// the clip edit dialog with its doubt box, the practice summary, cards with saved and
// downloading copies and a subtitle state, and the teacher clips page.
#include "videos/video_watch_page.h"
#include "videos/video_clip_practice_page.h"
#include "api/api_test_util.h"
#include "db/local_db.h"
#include "state/app_state.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "videos/my_videos_page_state.h"
#include "videos/offline_copy.h"
#include "videos/screen_window.h"
#include "videos/videos_pages.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QVBoxLayout>

using namespace apitest;

namespace pagescreens {

// Each scene in screens() builds its own fixture in its own block, so the window, the player calls
// and the replies of one scene cannot leak into the next.
struct PagesScreenFixture : Fixture {
    PagesScreenFixture(const QString &lang, bool light)
    {
        // Done before any page exists, so that each picture starts from an empty local database.
        LocalDb::resetInstance();
        videoscreens::openScreenWindow(window, stack, lang, light, QSize(760, 1100));
        ApiClient::instance().setToken(QStringLiteral("tok"));
    }
    ~PagesScreenFixture()
    {
        // Members are destroyed after this body has run, so the window and the stack are both
        // still valid here.
        videoscreens::closeScreenWindow(window, &stack);
    }
    // Takes the id from the first recorded setSource call, since events for the fake player must
    // name the player they belong to. The result is 0 while no source has been set, so wait for
    // the page's player before calling it.
    int videoPlayerId() const
    {
        for (const auto &c : platform.videoCalls())
            if (c.method == QLatin1String("setSource"))
                return c.id;
        return 0;
    }
    qvtest::FakePlatform platform;
    QWidget window;
    // Declared after the window and so destroyed before it. A QWidget deletes its children, so a
    // stack placed inside the window must be gone before the window is.
    PageStack stack;
};

QJsonObject sentence(int id, int start, int end, const QString &de, const QString &en, const QString &fa,
                     const QJsonArray &doubt = {})
{
    return QJsonObject {{"id", id}, {"video_id", 14}, {"idx", id}, {"start_ms", start}, {"end_ms", end},
                        {"level", "B1"}, {"title", "Ein Tag in Berlin"}, {"script_de", de}, {"script_en", en},
                        {"script_fa", fa}, {"doubt", doubt},
                        {"video_url", QStringLiteral("https://cdn.example/c%1.mp4").arg(id)},
                        {"full_url", "https://cdn.example/v14.mp4"}};
}

// The first sentence runs from 200 to 2600 ms and the second from 2800 to 5200 ms. The scenes
// choose their positions by these times: 1200 lies in the first sentence, and 9000 lies after
// both.
QJsonArray sentences()
{
    return QJsonArray {
        sentence(1, 200, 2600, "Heute fahre ich mit der Straßenbahn zum Markt.", "Today I take the tram to the market.",
                 "امروز با تراموا به بازار می‌روم.", QJsonArray {"Straßenbahn"}),
        sentence(2, 2800, 5200, "Dort kaufe ich frisches Brot und Käse.", "There I buy fresh bread and cheese.",
                 "آنجا نان تازه و پنیر می‌خرم."),
    };
}

} // namespace pagescreens

using namespace pagescreens;

class VideoPagesScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

void VideoPagesScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    // The four rows pair both languages with both themes.
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("fa light") << "fa" << true;
    QTest::newRow("en light") << "en" << true;
}

void VideoPagesScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    // The language is passed to saveScreenshot separately, so the suffix has to carry the theme
    // only. Without it the light pictures would have the same names as the dark ones.
    const QString suffix = light ? QStringLiteral("_light") : QString();
    const QSize size(760, 1100);

    // The watch page: coloured sentence with loop "3", then the hidden and the none states.
    {
        PagesScreenFixture f(lang, light);
        QVERIFY(f.started);
        f.server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject {{QStringLiteral("clips"), sentences()}}));
        // The three words all occur in the first sentence, each with a different state, so one
        // picture shows all three colours. The keys are in lower case although the sentence has
        // "Heute" and "Markt".
        f.server.on(QStringLiteral("user_video_words"),
                    Reply::ok(QJsonObject {{"supported", true},
                                           {"words", QJsonObject {{"markt", "new"}, {"fahre", "learning"}, {"heute", "known"}}}}));
        auto *page = new VideoWatchPage(14, QStringLiteral("Ein Tag in Berlin"));
        f.stack.push(page);
        // The player and the word states arrive separately. A picture taken after only one of them
        // could lack the video or the colours.
        QVERIFY(QTest::qWaitFor([page] { return page->state()->player && page->state()->words.supported; }, 15000));
        // Position 1200 falls within the first sentence, the one whose words have states.
        f.platform.emitVideoEvent(f.videoPlayerId(), QStringLiteral("playing"),
                                  QVariantMap {{"position", 1200}, {"duration", 64000}, {"width", 1280}, {"height", 720}});
        // The event reaches the state through the event loop, so the new position is awaited
        // before the loop is changed.
        QVERIFY(QTest::qWaitFor([page] { return page->state()->positionMs == 1200; }, 5000));
        // Two steps lead to loop "3", the setting this picture is meant to show.
        page->state()->cycleLoop();
        page->state()->cycleLoop();
        // Lets pending updates run, so that the picture shows the state just set and not the one
        // before.
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("vwatch_loop3") + suffix, lang, size);
        // One more step takes the loop on from "3" before the next picture.
        page->state()->cycleLoop();
        // The last player event said "playing", so a subtitle meant for pauses is hidden although
        // position 1200 still has a sentence.
        page->state()->setSubtitleMode(SubtitleMode::paused);
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("vwatch_hidden") + suffix, lang, size);
        // Back to the mode that always shows the subtitle, so its absence in the next picture
        // comes from the position alone: 9000 ms is past the end of the last sentence at 5200.
        page->state()->setSubtitleMode(SubtitleMode::always);
        f.platform.emitVideoEvent(f.videoPlayerId(), QStringLiteral("playing"), QVariantMap {{"position", 9000}});
        QVERIFY(QTest::qWaitFor([page] { return page->state()->positionMs == 9000; }, 5000));
        qvtest::saveScreenshot(&f.window, QStringLiteral("vwatch_none") + suffix, lang, size);
    }
    // The practice: the edit dialog with its doubt box, then the summary.
    {
        PagesScreenFixture f(lang, light);
        f.server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject {{QStringLiteral("clips"), sentences()}}));
        f.server.on(QStringLiteral("user_video_clip_done"), Reply::ok());
        auto *page = new VideoClipPracticePage(std::nullopt, 14, QStringLiteral("de"), false, QStringLiteral("video"), true);
        f.stack.push(page);
        QVERIFY(QTest::qWaitFor([page] { return page->exercise() != nullptr; }, 15000));
        qvtest::saveScreenshot(&f.window, QStringLiteral("vpractice_dictation") + suffix, lang, size);
        // The task stays suspended until the dialog closes, so it is kept in a variable and not
        // awaited. Waiting for it here would block before the picture is taken.
        auto editing = page->editClip();
        // The dialog opens through the event loop, so the wait is for the overlay itself.
        QVERIFY(QTest::qWaitFor([&f] { return !ModalOverlay::openOn(&f.window).isEmpty(); }, 5000));
        qvtest::saveScreenshot(&f.window, QStringLiteral("vpractice_edit") + suffix, lang, size);
        // Closes the dialog with a negative answer. Nothing is saved, which matters because this
        // scene sets up no reply for clip updates.
        ModalOverlay::openOn(&f.window).first()->finish(false);
        QCoreApplication::processEvents();
        // There are two sentences, so these two calls end the practice. One is learned and one is
        // not, which gives the summary a mixed result.
        page->state()->clipFinished(true);
        page->state()->clipFinished(false);
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("vpractice_summary") + suffix, lang, size);
    }
    // Cards: a saved copy with a subtitle state, another being downloaded.
    {
        PagesScreenFixture f(lang, light);
        // The duration of 3725 seconds is 1 hour, 2 minutes and 5 seconds, so the card has to show
        // a length of more than an hour.
        const QJsonObject ready {{"id", 14}, {"status", "ready"}, {"title", "Ein Tag in Berlin"}, {"kind", "video"},
                                 {"size_bytes", 48234567}, {"duration_sec", 3725}, {"clips", 12}, {"level", "B1"},
                                 {"subtitle", QJsonObject {{"state", "applied"}}}};
        // The second video is a copy with only the id, title and subtitle state changed. Both have
        // 48234567 bytes, which is why the usage below reports 96469134 for two videos.
        QJsonObject second = ready;
        second.insert("id", 16);
        second.insert("title", "Interview mit Anna");
        second.insert("subtitle", QJsonObject {{"state", "waiting"}});
        f.server.on(QStringLiteral("user_videos_list"),
                    Reply::ok(QJsonObject {{"limits", QJsonObject {{"videos", 10}, {"total_mb", 2048}, {"file_mb", 500}, {"minutes", 30}}},
                                           {"usage", QJsonObject {{"active", 2}, {"bytes", 96469134}}},
                                           {"videos", QJsonArray {ready, second}}}));
        // Here the clips endpoint answers with counts by level instead of a clip list. Its 12
        // clips of level B1 agree with the figures on the cards.
        f.server.on(QStringLiteral("user_video_clips"), Reply::ok(QJsonObject {{"levels", QJsonObject {{"B1", 12}}}}));
        f.server.on(QStringLiteral("user_video_words"), Reply::ok(QJsonObject {{"videos", QJsonObject()}}));
        f.server.on(QStringLiteral("subcategories"), Reply::ok(QJsonArray()));
        // A saved copy of 14 (two clips, no whole video).
        QJsonArray clips;
        // The files are really written at 2000000 bytes each, the same size as is recorded in the
        // index entry.
        for (int id : {1, 2}) {
            const QString file = QDir(myVideosDir()).filePath(QStringLiteral("14/%1.mp4").arg(id));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray(2000000, 'x'));
            // Ids start at 1 and the array at 0, hence id - 1.
            clips.append(offlineClipObject(UserVideoClip::fromJson(sentences().at(id - 1).toObject()), file, 2000000));
        }
        UserVideo v = UserVideo::fromJson(ready);
        // Written before the page is created, so the page finds the copy when it loads. The last
        // argument is empty because there is no file of the whole video.
        writeOfflineEntry(readOfflineIndex(), v, clips, std::nullopt);
        auto *page = new MyVideosPage(QStringLiteral("video"), false);
        f.stack.push(page);
        page->state()->setTab(QStringLiteral("mine"));
        QVERIFY(QTest::qWaitFor([page] { return page->state()->list.has_value(); }, 15000));
        // Both cards are unfolded so that their details are part of the picture.
        page->state()->expanded.insert(14, true);
        page->state()->expanded.insert(16, true);
        // No download is running. The id and the progress of 42 percent are set by hand, and
        // changed() is emitted by hand too, because writing the fields does not redraw the page.
        page->state()->downloadingId = 16;
        page->state()->downloadProgress = 0.42;
        Q_EMIT page->state()->changed();
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("vcards_copies") + suffix, lang, QSize(760, 2300));
        // Cleared before the page is destroyed, since there is no real download behind this id.
        page->state()->downloadingId.reset();
    }
    // The teacher page: the upload card, own and others' clips; then the denied panel.
    {
        PagesScreenFixture f(lang, light);
        // The role is set before the page is built, because the page shows its content to a
        // teacher and a denied panel to a student.
        AppState::instance().setSignedInUser(QJsonObject {{"id", 7}, {"role", "teacher"}, {"teach_lang", "de"}});
        // The three clips cover the different card forms: an active one of the teacher's own with
        // a subcategory, an inactive one of their own, and one by another uploader that carries a
        // name but no video link.
        f.server.on(QStringLiteral("teacher_clips_list"),
                    Reply::ok(QJsonObject {{"clips", QJsonArray {
                        QJsonObject {{"id", 41}, {"is_active", true}, {"level", "A2"}, {"mine", true}, {"subcategory", "خرید"},
                                     {"subcategory_en", "Shopping"}, {"script", "Ich möchte zwei Brötchen, bitte."},
                                     {"video_url", "https://cdn.example/t41.mp4"}},
                        QJsonObject {{"id", 42}, {"is_active", false}, {"level", "B1"}, {"mine", true},
                                     {"script", "Wann fährt der nächste Zug nach Hamburg?"}, {"video_url", "https://cdn.example/t42.mp4"}},
                        QJsonObject {{"id", 43}, {"is_active", true}, {"level", "B2"}, {"mine", false}, {"uploader_name", "Frau Weber"},
                                     {"script", "Das Wetter ist heute wirklich schön."}}}}}));
        f.server.on(QStringLiteral("admin_shadowing_subcategories"),
                    Reply::ok(QJsonArray {QJsonObject {{"name_fa", "خرید"}, {"name_en", "Shopping"}, {"name_de", "Einkaufen"}}}));
        f.server.on(QStringLiteral("lang_levels"), Reply::ok(QJsonObject {{"de", QJsonArray {"A1", "A2", "B1", "B2", "C1"}}}));
        auto *page = new TeacherClipsPage;
        f.stack.push(page);
        // The upload card appears only once the page has built its content, so it serves as the
        // sign that the page is ready.
        QVERIFY(QTest::qWaitFor([page] { return page->findChild<QWidget *>(QStringLiteral("tclipsUploadCard")) != nullptr; }, 15000));
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("tclips_page") + suffix, lang, QSize(760, 1500));
        // As with the practice dialog, the task waits for the dialog's answer, so it is kept and
        // the dialog is closed further down.
        auto editing = page->state()->editClip(page->state()->clips->first());
        QVERIFY(QTest::qWaitFor([&f] { return !ModalOverlay::openOn(&f.window).isEmpty(); }, 5000));
        qvtest::saveScreenshot(&f.window, QStringLiteral("tclips_edit") + suffix, lang, size);
        ModalOverlay::openOn(&f.window).first()->finish(false);
        QCoreApplication::processEvents();
        // The role changes while the page is open. Emitting changed() by hand makes the same page
        // look at the user again and switch to the denied panel.
        AppState::instance().setSignedInUser(QJsonObject {{"id", 8}, {"role", "student"}});
        Q_EMIT page->state()->changed();
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("tclips_denied") + suffix, lang, size);
    }
}

QV_TEST(VideoPagesScreensTest)
#include "video_pages_screens_test.moc"
