// Screenshots (build/screens/ttools_*) in Persian, English and German, dark and light: the hub
// with badges, analytics with a course chosen, the profile editor with missing bios, suggestions
// with the counts and a list, the rooms overview and a room sheet with reports, topic and chat.
#include "support/qv_test.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/suggest_question_page.h"
#include "teacher/teacher_analytics_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_pages.h"
#include "teacher/teacher_profile_editor_page.h"
#include "ui/theme/palette.h"

using namespace teachertest;

namespace {

// Ratings run from 92 down to 31 and aspect averages from 88.4 down to 19.9, so high, middle and
// low values are all drawn. One student has an empty level. Course id 12 must stay, since
// screens() chooses it.
QJsonObject screenAnalytics()
{
    auto student = [](int id, const char *name, int rating, const char *level) {
        return QJsonObject { { "id", id }, { "name", name }, { "overall_rating", rating }, { "level", level } };
    };
    // Takes a double, so the whole number 47 passes through the same path as 72.5.
    auto aspect = [](const char *name, double rating) {
        return QJsonObject { { "name_fa", name }, { "avg_rating", rating } };
    };
    return { { "students",
                 QJsonArray { student(41, "سارا احمدی", 92, "B1"), student(42, "Reza Karimi", 78, "A2"),
                     student(43, "مینا رحیمی", 55, ""), student(44, "Neda Hosseini-Farahani", 31, "A2") } },
        { "avg_aspects",
            QJsonArray {
                aspect("گرامر", 88.4), aspect("واژگان", 72.5), aspect("شنیداری", 47), aspect("گفتاری", 19.9) } },
        { "courses",
            QJsonArray { QJsonObject { { "id", 12 }, { "title", "Deutsch A2 Abendkurs" } },
                QJsonObject { { "id", 13 }, { "title", "Konversation B1" } } } } };
}

// Detail of room 9, with the same people, level and creation time as that room's entry in the
// overview reply below. The topic has its name in three languages but its questions only in
// German. One chat message has from_user_id as a number and the other as the string "42", so the
// sheet meets both forms.
QJsonObject screenRoom()
{
    return { { "level", "B1" }, { "status", "active" }, { "created_at", "2026-03-01 09:40:00" },
        { "p1", QJsonObject { { "id", 41 }, { "name", "سارا احمدی" }, { "email", "sara@example.com" } } },
        { "p2", QJsonObject { { "id", 42 }, { "name", "Reza Karimi" }, { "email", "reza@example.com" } } },
        { "meet_url", "https://meet.example.com/sp-9" },
        { "reports",
            QJsonArray { QJsonObject { { "user_name", "Reza Karimi" }, { "reason", "قطع مکرر صدا" },
                { "created_at", "2026-03-01 09:55:00" } } } },
        { "topic",
            QJsonObject { { "subcategory_fa", "غذا و آشپزی" }, { "subcategory_en", "Food and cooking" },
                { "subcategory_de", "Essen und Kochen" },
                { "questions",
                    QJsonArray { QJsonObject { { "de", "Was isst du am liebsten?" } },
                        QJsonObject { { "de", "Kochst du oft selbst?" } } } } } },
        { "chat",
            QJsonArray { QJsonObject { { "from_user_id", 41 }, { "body", "سلام! آماده‌ای؟" } },
                QJsonObject { { "from_user_id", "42" }, { "body", "Ja, wir können anfangen." } } } } };
}

// One environment serves all the pages of a data row, so screens() closes each page before it
// pushes the next. All replies are registered here, ahead of the first page.
struct ShotEnv : TeacherEnv {
    ShotEnv(const QString &lang, bool light)
        : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        // Comes before the palette is built, because appPalette() answers for the brightness set
        // at that moment.
        setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        // Replaces the user in the shared AppState with one that has a name and a teaching
        // language, and does so before any page is created.
        AppState::instance().setUserAndNotify(
            QJsonObject { { "id", 7 }, { "role", "teacher" }, { "name", "Frau Weber" }, { "teach_lang", "de" } });
        api.server.on("my_courses",
            myCourses({ courseMap(12), courseMap(13, "active", { { "accepted_count", 3 }, { "pending_count", 1 } }),
                courseMap(14, "draft", { { "accepted_count", 0 }, { "pending_count", 2 } }) }));
        // The three numbers differ, so a count shown in the wrong place can be spotted in the
        // picture.
        api.server.on("teacher_pending_count",
            Reply::ok(QJsonObject { { "sprechen", 2 }, { "writing", 1 }, { "homework_open", 3 } }));
        api.server.on("listening_admin_list", Reply::ok(QJsonArray { QJsonObject { { "id", 1 } } }));
        api.server.on("teacher_analytics", Reply::ok(screenAnalytics()));
        // bio_fa and bio_en are filled and bio_de is left out. That gap is needed: screens() waits
        // for a bioMissingRow before it takes the profile picture.
        api.server.on("teacher_profile",
            Reply::ok(QJsonObject { { "teacher",
                QJsonObject { { "bio_fa",
                                  "ده سال است آلمانی درس می‌دهم؛ کلاس‌هایم بر گفت‌وگو و تلفظ تکیه "
                                  "دارند." },
                    { "bio_en", "I have taught German for ten years." }, { "telegram", "@weber_de" },
                    { "overall_rating", 4.8 } } } }));
        // The id 5 is the one screens() passes to setCategory(), so the two must change together.
        api.server.on("categories",
            Reply::ok(QJsonArray { QJsonObject {
                { "id", 5 }, { "name_fa", "گرامر" }, { "name_en", "Grammar" }, { "name_de", "Grammatik" } } }));
        // One submission for each of approved, pending and rejected. screens() waits for exactly
        // three cards.
        api.server.on("question_submissions",
            Reply::ok(QJsonArray { QJsonObject { { "prompt_de", "Wie heißt du?" }, { "category_name_fa", "گرامر" },
                                       { "level", "A1" }, { "status", "approved" } },
                QJsonObject { { "prompt_de", "Ich ___ gestern ins Kino gegangen." }, { "category_name_fa", "گرامر" },
                    { "level", "A2" }, { "status", "pending" } },
                QJsonObject { { "prompt_de", "Welche Präposition passt?" }, { "category_name_fa", "واژگان" },
                    { "level", "B1" }, { "status", "rejected" } } }));
        // The totals agree with each other (2 ongoing and 14 ended make 16), while the recent list
        // holds just three rooms. Room 10 is open and has no p2, which covers a room still without
        // a partner. Room 9 is the one opened later as a sheet, and the wait in screens() expects
        // three entries.
        api.server.on("admin_video_calls_overview",
            Reply::ok(QJsonObject { { "sprechen_partner",
                QJsonObject { { "ongoing", 2 }, { "ended", 14 }, { "total", 16 },
                    { "recent",
                        QJsonArray {
                            QJsonObject { { "id", 9 }, { "level", "B1" },
                                { "p1", QJsonObject { { "id", 41 }, { "name", "سارا احمدی" } } },
                                { "p2", QJsonObject { { "id", 42 }, { "name", "Reza Karimi" } } },
                                { "created_at", "2026-03-01 09:40:00" }, { "had_call", true }, { "status", "active" } },
                            QJsonObject { { "id", 10 }, { "level", "A2" },
                                { "p1", QJsonObject { { "id", 43 }, { "name", "مینا رحیمی" } } },
                                { "created_at", "2026-03-01 08:10:00" }, { "had_call", false }, { "status", "open" } },
                            QJsonObject { { "id", 11 }, { "level", "all" },
                                { "p1", QJsonObject { { "id", 44 }, { "name", "Neda" } } },
                                { "p2", QJsonObject { { "id", 45 }, { "name", "Omid" } } },
                                { "created_at", "2026-02-27 18:00:00" }, { "had_call", true },
                                { "status", "closed" } } } } } } }));
        api.server.on("admin_sprechen_partner_room", Reply::ok(screenRoom()));
    }
    // Puts the dark theme back, as the brightness outlives this object and would carry over from a
    // light row.
    ~ShotEnv() { setThemeBrightness(ThemeBrightness::dark); }
    void shot(const QString &name, const QString &lang, bool light, QSize size = QSize(760, 1100))
    {
        // Closed pages may still be waiting for deletion, and processEvents() by itself does not
        // reliably deliver such deletes here. Sending them first keeps old widgets out of the
        // picture; the second call then lets layouts and repaints catch up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(
            &window, QStringLiteral("ttools_") + name + (light ? QStringLiteral("_light") : QString()), lang, size);
    }
};

} // namespace

class TeacherToolsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Supplies the rows for screens(); Qt Test finds it by the _data suffix.
    void screens_data();
    void screens();
};

void TeacherToolsScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    // Two rows per language, dark first, so six runs of screens(). The light rows carry a suffix
    // in the tag, as in "de light", to keep the tags unique.
    for (const char *lang : { "fa", "en", "de" }) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << false;
        QTest::newRow((QByteArray(lang) + " light").constData()) << QString::fromLatin1(lang) << true;
    }
}

void TeacherToolsScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    // Built anew for each row, so the server's request counts start afresh. The analytics step
    // below relies on that.
    ShotEnv env(lang, light);
    {
        auto *hub = env.push(new TeacherHubPage);
        // Both conditions are needed: the flag shows that the state knows about the mock exams,
        // and the tiles show that the page has been built.
        QTRY_VERIFY(hub->state()->mockExamsAvailable && hub->findChild<QWidget *>("hubTiles"));
        env.shot("hub", lang, light, QSize(760, 1250));
        // Closing the page here keeps it from lying under the next one or being found by later
        // searches through the window.
        env.stack->closePage(hub);
    }
    {
        auto *page = env.push(new TeacherAnalyticsPage);
        QTRY_VERIFY(page->findChild<QWidget *>("analyticsRankingCard"));
        page->state()->chooseCourse("12");
        // The ranking card is already there from the first load, so waiting for it alone would
        // pass at once. The count of 2, one request for the first load and one for the chosen
        // course, proves that the second request went out.
        QTRY_VERIFY(
            env.api.server.count("teacher_analytics") == 2 && page->findChild<QWidget *>("analyticsRankingCard"));
        env.shot("analytics", lang, light, QSize(760, 1250));
        env.stack->closePage(page);
    }
    {
        auto *page = env.push(new TeacherProfileEditorPage);
        QTRY_VERIFY(page->findChild<QWidget *>("bioMissingRow"));
        env.shot("profile", lang, light, QSize(760, 1250));
        env.stack->closePage(page);
    }
    {
        auto *page = env.push(new SuggestQuestionPage);
        QTRY_COMPARE(page->findChildren<QWidget *>("submissionCard").size(), 3);
        // Chosen after the three cards have appeared, so the picture holds the submissions and a
        // selected category together. shot() handles the pending events before it saves.
        page->state()->setCategory(5);
        env.shot("suggest", lang, light, QSize(760, 1500));
        env.stack->closePage(page);
    }
    {
        auto *page = env.push(new PartnerRoomsPage);
        QTRY_COMPARE(page->findChildren<QWidget *>("recentRoom").size(), 3);
        env.shot("rooms", lang, light);
        // The returned object is kept in a local so that it lives to the end of the block, past
        // the finish() calls, and is not destroyed while the sheet is still open.
        auto opening = page->openPartnerRoom(9);
        PartnerRoomPage *sheet = nullptr;
        // The search starts at the window because the sheet is shown over it and not inside the
        // page. The sheet pointer is tested first, so findChild() is not called on null, and the
        // close button tells that the sheet has its content.
        QTRY_VERIFY(
            (sheet = env.window.findChild<PartnerRoomPage *>()) && sheet->findChild<QWidget *>("roomCloseButton"));
        env.shot("room_sheet", lang, light);
        // The overlays are finished before the page that opened the sheet is closed, so the sheet
        // does not outlast its page.
        for (ModalOverlay *o : ModalOverlay::openOn(&env.window))
            o->finish();
        env.stack->closePage(page);
    }
}

QV_TEST(TeacherToolsScreensTest)
#include "teacher_tools_screens_test.moc"
