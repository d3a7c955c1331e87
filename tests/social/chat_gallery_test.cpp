// Screenshots of the chat screens in fa and en (light, and dark in fa), written to
// build/screens/chat_<screen>_<lang>.png for a look by eye.
#include "account/account_pages.h"
#include "chat_fixture.h"
#include "support/widget_steps.h"
#include "social/chat_hub_page.h"
#include "social/chat_list_view.h"
#include "social/friend_picker_page.h"
#include "ui/kit/voice_note_player.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

using namespace chattest;

namespace {

QJsonArray galleryConversations(const QDateTime &now)
{
    return {QJsonObject{{"other", QJsonObject{{"id", 21}, {"name", "مینا رضایی"}}}, {"pinned", true}, {"pinned_at", "2026-03-01"},
                        {"unread_count", 3}, {"last_message", "فردا کلاس داریم؟"}, {"last_at", serverTime(now.addSecs(-600))},
                        {"online", true}},
            QJsonObject{{"other", QJsonObject{{"id", 22}, {"name", "Lena Berger"}}}, {"typing", "typing"},
                        {"last_message", "Bis morgen!"}, {"last_at", serverTime(now.addSecs(-3600))}, {"online", true}},
            QJsonObject{{"other", QJsonObject{{"id", 23}, {"name", "رضا"}}}, {"last_message_mine", true}, {"last_message_read", true},
                        {"last_message", "Danke schön, bis bald"}, {"last_at", serverTime(now.addDays(-2))},
                        {"last_message_from_match", true}, {"match_locked", true}, {"muted", true}},
            QJsonObject{{"other", QJsonObject{{"id", 24}, {"name", "Jonas"}}}, {"last_message_is_audio", true},
                        {"unread_count", 12}, {"last_at", serverTime(now.addDays(-12))}}};
}

QJsonObject galleryThread(const QDateTime &now)
{
    QJsonObject voice = message(6, 9, "", serverTime(now.addSecs(-300)));
    voice.insert("audio_url", "https://cdn.example/note.wav");
    return threadAnswer({message(1, 9, "سلام! امروز تمرین آلمانی داریم؟", serverTime(now.addDays(-1).addSecs(-7200))),
                         message(2, 5, "Ja, um 18 Uhr. Bist du dabei?", serverTime(now.addDays(-1).addSecs(-7000))),
                         message(3, 9, "۱۰ دقیقه دیرتر میام 🙂", serverTime(now.addSecs(-1800)), serverTime(now.addSecs(-1700))),
                         message(4, 5, "Kein Problem — bis gleich!", serverTime(now.addSecs(-900))), voice},
                        QJsonObject{{"id", 9}, {"name", "مینا رضایی"}});
}

} // namespace

class ChatGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        setThemeBrightness(ThemeBrightness::light);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *screen : {"list", "tickets", "thread", "blocked", "locked", "recording", "picker", "list_empty",
                                   "thread_empty", "picker_empty"}) {
            for (const char *lang : {"fa", "en"})
                QTest::addRow("%s %s", screen, lang) << screen << lang << false;
        }
        QTest::addRow("list fa dark") << "list" << "fa" << true;
        QTest::addRow("thread fa dark") << "thread" << "fa" << true;
    }
    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        ChatFixture f(lang, screen == "recording" ? QJsonObject{{"is_admin", 1}} : QJsonObject{});
        setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
        QGuiApplication::setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        f.stack.setLayoutDirection(QGuiApplication::layoutDirection());
        const QDateTime now = f.clock.now();
        const bool empty = screen.endsWith("_empty");
        f.server.on("chat_conversations", Reply::ok(empty ? QJsonArray{} : galleryConversations(now)));
        f.server.on("support_tickets", Reply::ok(QJsonArray{QJsonObject{{"id", 3}, {"subject", "Login"}, {"status", "open"},
                                                                       {"last_message", "Hallo"}}}));
        f.server.on("friends", Reply::ok(QJsonObject{
                                   {"friends", empty ? QJsonArray{}
                                                     : QJsonArray{QJsonObject{{"id", 12}, {"name", "مینا رضایی"}, {"level", "A2"}},
                                                                  QJsonObject{{"id", 13}, {"name", "Lena Berger"}, {"level", "B1"}}}}}));
        QWidget *shot = nullptr;
        if (screen == "list" || screen == "tickets" || screen == "list_empty") {
            auto *hub = new ChatHubPage;
            f.stack.push(hub);
            QTRY_VERIFY(hub->chatList()->state()->conversations().has_value());
            if (screen == "tickets") {
                hub->state()->selectTab(1);
                QTRY_VERIFY(hub->tickets()->state()->tickets().has_value());
            }
            shot = hub;
        } else if (screen.startsWith("picker")) {
            auto *picker = new FriendPickerPage;
            f.stack.push(picker);
            QTRY_VERIFY(picker->state()->friends().has_value());
            shot = picker;
        } else {
            QJsonObject answer = screen == "thread_empty" ? threadAnswer({}, {{"id", 9}, {"name", "Lena Berger"}}) : galleryThread(now);
            if (screen == "blocked") {
                QJsonObject other = answer.value("other").toObject();
                other.insert("is_blocked_by_me", true);
                answer.insert("other", other);
            } else if (screen == "locked") {
                answer.insert("match_lock", QJsonObject{{"active", true}, {"match_id", 4}});
            }
            QVERIFY(f.openOn(answer));
            if (screen == "thread") {
                f.server.on("chat_send", Reply::ok(message(50, 5, "x")).heldBack());
                f.page->composer()->setPlainText(QStringLiteral("Wird gesendet"));
                startDetached(f.st()->send());
                f.st()->beginEdit(f.st()->messages().at(3), QStringLiteral("Kein Problem — bis gleich!"));
                // The note plays, 12 s into a minute.
                QTRY_VERIFY(!f.page->findChildren<VoiceNotePlayer *>().isEmpty());
                VoiceNotePlayer *note = f.page->findChildren<VoiceNotePlayer *>().first();
                apitest::runVoid(note->state()->toggle());
                QTRY_VERIFY(!f.platform.audioCalls().isEmpty());
                f.platform.emitAudioEvent(f.platform.audioCalls().last().id, "playing", {{"duration", 61000}, {"position", 12000}});
                QTRY_VERIFY(note->state()->isPlaying());
            } else if (screen == "recording") {
                apitest::runVoid(f.st()->startRecording());
                f.clock.advanceSecs(14);
                QVERIFY(f.st()->recordingStartedAt());
            }
            shot = f.page;
        }
        qvtest::settleEventsAndLayouts();
        const QString path = qvtest::saveScreenshot(shot, QString("chat_%1%2").arg(screen, dark ? "_dark" : ""), lang,
                                                    QSize(760, 900));
        QVERIFY(QFileInfo::exists(path));
        if (screen == "thread" && f.server.count("chat_send"))
            f.server.releaseHeld();
    }
};

QV_TEST(ChatGalleryTest)
#include "chat_gallery_test.moc"
