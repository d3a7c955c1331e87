// The notifications page: texts from templates, dates, paging, and what it asks of the server.
#include "account/account_fixture.h"
#include "account/notifications_page.h"
#include "account/support_ticket_page.h"
#include "home/achievements_page.h"
#include "shell/deep_links.h"
#include "ui/kit/overlays.h"
#include "ui/values/digits.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

using namespace accounttest;

// The slots on texts, dates and ids call plain functions; the page ones build a NotificationsEnv,
// push a page and judge it by its state, its widgets and the requests counted on the fake server.
class NotificationsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void refId_data();
    void refId();
    void texts_data();
    void texts();
    void achievementTexts_data();
    void achievementTexts();
    void templatesCarryTheEnglishPlaceholders();
    void time_data();
    void time();
    void paging();
    void newPillFollowsTheBellsRule_data();
    void newPillFollowsTheBellsRule();
    void tapOpensItsPageAndReloadsOnReturn();
    void readAllPostsAndReloads();
    void leavingMarksReadOnlyWhatTheServerSent_data();
    void leavingMarksReadOnlyWhatTheServerSent();
};

namespace {

QJsonObject note(int i, bool read = true, const QString &type = QStringLiteral("result"))
{
    return QJsonObject { { QStringLiteral("id"), i }, { QStringLiteral("type"), type },
        { QStringLiteral("title"), QStringLiteral("Title %1").arg(i) }, { QStringLiteral("body"), QStringLiteral("Body") },
        { QStringLiteral("is_read"), read }, { QStringLiteral("created_at"), QStringLiteral("2025-03-07 09:05:00") } };
}

// Makes n records with ids from 1, the first unread ones not read yet: notes(3, 2) makes 1 and 2
// unread and 3 read. The default of 0 makes a list without any unread record.
QJsonArray notes(int n, int unread = 0)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(note(i + 1, i >= unread));
    return out;
}

// The names in braces, each once and sorted, so two texts compare equal whatever order or
// repetition a translation uses: "{name} played round {round}" gives name, round.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\\{(\\w+)\\}"));
    QStringList names;
    for (auto it = re.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    names.sort();
    return names;
}

// Wraps a text in the Unicode marks first strong isolate and pop directional isolate. Expected
// values in Persian rows use it for Latin names, whose left-to-right run must not disturb the
// words around it.
QString firstStrongIsolated(const QString &s)
{
    return QChar(0x2068) + s + QChar(0x2069);
}

// Sets up the process-wide parts that the page depends on, on top of a PageEnv. env is built
// before the constructor body runs and destroyed after the destructor body, so the environment
// exists while the singletons are set and cleared.
struct NotificationsEnv {
    explicit NotificationsEnv(const QString &lang = QStringLiteral("en")) : env(nullptr, lang)
    {
        installKitToastPresenter();
        ApiClient::instance().setToken(QStringLiteral("t7"));
        setNotificationPageMaker(pageForNotification);
    }
    // The page maker and the token live longer than this object, so both are cleared here; a later
    // test would otherwise start with them still set.
    ~NotificationsEnv()
    {
        setNotificationPageMaker({});
        ApiClient::instance().setToken(std::nullopt);
    }
    // Pushes a new page and lets the layouts settle, but does not wait for the answer, so callers
    // poll for items() or a widget. The returned pointer must not be used once the page is popped
    // and its deletion flushed.
    NotificationsPage *open()
    {
        auto *page = new NotificationsPage;
        navigatorKey()->push(page);
        settleLayouts();
        return page;
    }
    qvtest::FakeApiServer &server() { return env.f.server; }
    template <typename T = QWidget> T *find(const QString &name) const { return env.find<T>(name); }
    PageEnv env;
};

} // namespace

// Runs after each test and each data row. texts() changes the global UI language, and without the
// reset a Persian row would set the language of whatever runs next.
void NotificationsPageTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
}

void NotificationsPageTest::texts_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    const QByteArray server = R"({"title":"Server title","body":"Server body")";
    QTest::newRow("no template key") << server + "}" << "en" << "Server title" << "Server body";
    QTest::newRow("empty template key") << server + R"(,"tkey":""})" << "fa" << "Server title" << "Server body";
    QTest::newRow("unknown template key") << server + R"(,"tkey":"nothing_like_it"})" << "en" << "Server title"
                                          << "Server body";
    QTest::newRow("key not text") << server + R"(,"tkey":5})" << "en" << "Server title" << "Server body";
    QTest::newRow("null server texts") << QByteArray(R"({"title":null,"body":null})") << "en" << "" << "";
    const QByteArray round = R"({"tkey":"round_played","tparams":{"name":"Sara","round":3}})";
    QTest::newRow("round in English") << round << "en" << "Round played" << "Sara played round 3 — play yours now";
    QTest::newRow("round in Persian") << round << "fa" << QStringLiteral("دور بازی شد")
                                      << firstStrongIsolated(QStringLiteral("Sara"))
            + QStringLiteral(" دور ۳ را بازی کرد — حالا نوبت توست");
    QTest::newRow("round in German") << round << "de" << "Runde gespielt"
                                     << QStringLiteral("Sara hat Runde 3 gespielt – jetzt bist du dran");
    QTest::newRow("overlay language reads English") << round << "zh" << "Round played"
                                                    << "Sara played round 3 — play yours now";
    QTest::newRow("parameters as JSON text")
        << QByteArray(R"({"tkey":"round_played","tparams":"{\"name\":\"Ali\",\"round\":2}"})") << "en"
        << "Round played" << "Ali played round 2 — play yours now";
    // Parameters that cannot be read count as none: the template is still used and its
    // placeholders stay visible.
    QTest::newRow("parameters as broken text")
        << QByteArray(R"({"tkey":"round_played","tparams":"{name: Ali"})") << "en" << "Round played"
        << "{name} played round {round} — play yours now";
    QTest::newRow("parameters as a list") << QByteArray(R"({"tkey":"round_played","tparams":["Ali"]})") << "en"
                                          << "Round played" << "{name} played round {round} — play yours now";
    QTest::newRow("a placeholder without parameter")
        << QByteArray(R"({"tkey":"round_played","tparams":{"name":"Ali"}})") << "en" << "Round played"
        << "Ali played round {round} — play yours now";
    // Filling in is a single pass. With name = "{round}" and round = 4 a second pass would turn
    // the name into 4 and give "4 played round 4".
    QTest::newRow("a value holding a placeholder stays")
        << QByteArray(R"({"tkey":"round_played","tparams":{"name":"{round}","round":4}})") << "en" << "Round played"
        << "{round} played round 4 — play yours now";
    // A parameter can hold one text for each language. German is not among them and takes the fa
    // text, while the row below takes en.
    QTest::newRow("fa and en parameter under de")
        << QByteArray(R"({"tkey":"course_accepted","tparams":{"course":{"fa":"دوره","en":"Course"}}})") << "de"
        << QStringLiteral("Einschreibung bestätigt! ✅")
        << QStringLiteral("Deine Einschreibung in „دوره“ wurde bestätigt.");
    QTest::newRow("fa and en parameter under en")
        << QByteArray(R"({"tkey":"course_accepted","tparams":{"course":{"fa":"دوره","en":"Course"}}})") << "en"
        << QStringLiteral("Enrollment approved! ✅") << QStringLiteral("Your enrollment in \"Course\" has been approved.");
    // A null parameter is filled in as empty text, unlike an absent one, which leaves its
    // placeholder standing.
    QTest::newRow("null parameter") << QByteArray(R"({"tkey":"question_rejected_note","tparams":{"note":null}})")
                                    << "en" << "Your question was declined" << "Reason: ";
    // The record has no parameters: the number is in the template itself and still has to come out
    // in Persian digits, and the Latin name in the title is isolated like a parameter.
    QTest::newRow("template number in Persian")
        << QByteArray(R"({"tkey":"duo_reminder"})") << "fa"
        << firstStrongIsolated(QStringLiteral("Quori Duo")) + QStringLiteral(" — ۵ دقیقه مانده")
        << QStringLiteral("همین حالا حرکتت را انجام بده، وگرنه بازی را می\u200Cبازی");
}

void NotificationsPageTest::texts()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, body);
    setUiLanguageCode(lang == QLatin1String("zh") ? QStringLiteral("zh") : lang);
    const auto [t, b] = notificationTexts(QJsonDocument::fromJson(record).object(), lang);
    QCOMPARE(t, title);
    QCOMPARE(b, body);
}

// column picks the expected text from the app's own achievement list, so the wording is not
// repeated here; -1 means that the body column is compared instead.
void NotificationsPageTest::achievementTexts_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("body");
    QTest::newRow("first win in English") << QByteArray(R"({"code":"first_win"})") << "en" << 1 << "";
    QTest::newRow("first win in Persian") << QByteArray(R"({"code":"first_win"})") << "fa" << 0 << "";
    QTest::newRow("unknown code") << QByteArray(R"({"code":"moon_walk","title_fa":"ماه","desc_fa":"راه رفتن"})")
                                  << "en" << -1 << QStringLiteral("ماه — راه رفتن");
    QTest::newRow("code not text, desc missing") << QByteArray(R"({"code":7,"title_fa":"ماه"})") << "de" << -1
                                                 << QStringLiteral("ماه — ");
}

void NotificationsPageTest::achievementTexts()
{
    QFETCH(QByteArray, params);
    QFETCH(QString, lang);
    QFETCH(int, column);
    QFETCH(QString, body);
    QJsonObject n { { QStringLiteral("tkey"), QStringLiteral("achievement") },
        { QStringLiteral("tparams"), QJsonDocument::fromJson(params).object() } };
    const auto [t, b] = notificationTexts(n, lang);
    QCOMPARE(t, notificationTemplates().value(QStringLiteral("achievement")).forLang(lang).first);
    if (column >= 0) {
        // The leading :: is needed: inside the class the plain name finds the slot, which takes no
        // argument, and the call would not compile.
        const std::optional<QStringList> known = ::achievementTexts(QStringLiteral("first_win"));
        QVERIFY(known && known->size() >= 6);
        // Titles come first and descriptions three places later, so column 1 reads entries 1 and
        // 4. The size check above covers the highest pair, 2 and 5.
        QCOMPARE(b, known->at(column) + QStringLiteral(" — ") + known->at(column + 3));
    } else {
        QCOMPARE(b, body);
    }
}

// Each translation must have the same placeholders as the English text: a missing name would drop
// its value from the message. Both counts have to be changed when a template is added or removed.
void NotificationsPageTest::templatesCarryTheEnglishPlaceholders()
{
    const auto &rows = notificationTemplateRows();
    QCOMPARE(rows.size(), 55);
    QSet<QString> keys;
    for (const auto &[key, entry] : rows) {
        // Duplicates are searched in the row list, since a lookup by key can only return one of
        // them; the equal size checked at the end shows that no row was lost on the way into the
        // table.
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        for (const auto *pair : { &entry.fa, &entry.de }) {
            QVERIFY2(!pair->first.isEmpty() && !pair->second.isEmpty(), qPrintable(key));
            QCOMPARE(placeholders(pair->first), placeholders(entry.en.first));
            QCOMPARE(placeholders(pair->second), placeholders(entry.en.second));
        }
    }
    QCOMPARE(notificationTemplates().size(), 55);
    QCOMPARE(notificationTemplates().value(QStringLiteral("srs_due")).en.first,
        QStringLiteral("⏰ {n} questions are ready for review"));
}

// The Jalali date is expected for Persian even outside Tehran, and for English inside it, there
// with Latin digits. 2025-03-07 is 1403/12/17. Date and time are two blanks apart.
void NotificationsPageTest::time_data()
{
    QTest::addColumn<QJsonValue>("createdAt");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("label");
    const QJsonValue march(QStringLiteral("2025-03-07 09:05:00"));
    QTest::newRow("English outside Tehran") << march << "en" << "Europe/Berlin" << "2025-03-07  09:05";
    QTest::newRow("German outside Tehran") << march << "de" << "America/New_York" << "2025-03-07  09:05";
    QTest::newRow("Persian") << march << "fa" << "Europe/Berlin" << QStringLiteral("۱۴۰۳/۱۲/۱۷  ۰۹:۰۵");
    QTest::newRow("English in Tehran") << march << "en" << "Asia/Tehran" << "1403/12/17  09:05";
    // The clock time is printed as sent: 23:30 at offset 0 would be 03:30 on the next day in
    // Dubai, but stays 23:30.
    QTest::newRow("with T and an offset, not converted")
        << QJsonValue(QStringLiteral("2025-03-07T23:30:00+00:00")) << "en" << "Asia/Dubai" << "2025-03-07  23:30";
    QTest::newRow("unparseable") << QJsonValue(QStringLiteral("yesterday")) << "fa" << "Asia/Tehran" << "yesterday";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "en" << "Europe/Berlin" << "";
}

void NotificationsPageTest::time()
{
    QFETCH(QJsonValue, createdAt);
    QFETCH(QString, lang);
    QFETCH(QString, zone);
    QFETCH(QString, label);
    QCOMPARE(formatNotificationTime(createdAt, lang, zone), label);
}

// The queued answers are used up in order, one per load: 21, 5 and 10 records. With ten cards to a
// page 21 records make three pages, the last with a single card.
void NotificationsPageTest::paging()
{
    NotificationsEnv e;
    QVERIFY(e.env.ok);
    e.server().enqueue(QStringLiteral("notifications"), Reply::ok(notes(21)));
    e.server().enqueue(QStringLiteral("notifications"), Reply::ok(notes(5)));
    e.server().enqueue(QStringLiteral("notifications"), Reply::ok(notes(10)));
    auto *page = e.open();
    QTRY_VERIFY(page->state()->items());
    NotificationsPageState *state = page->state();
    QCOMPARE(state->pageCount(), 3);
    QCOMPARE(e.env.root->findChildren<QWidget *>(QStringLiteral("notifCard")).size(), 10);
    QVERIFY(!e.find(QStringLiteral("notifPrev"))->isEnabled());
    QCOMPARE(e.find<QLabel>(QStringLiteral("notifPageLabel"))->text(), QStringLiteral("1 of 3"));
    tap(e.find(QStringLiteral("notifNext")));
    tap(e.find(QStringLiteral("notifNext")));
    QCOMPARE(state->pageIndex(), 2);
    QVERIFY(!e.find(QStringLiteral("notifNext"))->isEnabled());
    QCOMPARE(state->currentItems().size(), 1);
    QCOMPARE(e.find<QLabel>(QStringLiteral("notifPageLabel"))->text(), QStringLiteral("3 of 3"));
    // A shorter list: back to the only page there is.
    auto reload = state->load();
    // The page shown was index 2, which five records do not have, so the index has to go back to 0
    // or the page would show nothing.
    QTRY_COMPARE(state->items()->size(), 5);
    QCOMPARE(state->pageIndex(), 0);
    settleLayouts();
    QVERIFY(!e.find(QStringLiteral("notifPager")));
    auto ten = state->load();
    // Exactly ten records still fit on one page, so no pager appears; rounding up wrongly would
    // give a second, empty page.
    QTRY_COMPARE(state->items()->size(), 10);
    settleLayouts();
    QVERIFY(!e.find(QStringLiteral("notifPager")));
    QCOMPARE(e.env.root->findChildren<QWidget *>(QStringLiteral("notifCard")).size(), 10);
}

// Read means true, 1 or "1"; anything else in these rows, a missing key included, counts as unread
// and shows the pill.
void NotificationsPageTest::newPillFollowsTheBellsRule_data()
{
    QTest::addColumn<QJsonValue>("isRead");
    QTest::addColumn<bool>("pill");
    QTest::newRow("true") << QJsonValue(true) << false;
    QTest::newRow("1") << QJsonValue(1) << false;
    QTest::newRow("\"1\"") << QJsonValue(QStringLiteral("1")) << false;
    QTest::newRow("false") << QJsonValue(false) << true;
    QTest::newRow("0") << QJsonValue(0) << true;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true;
}

void NotificationsPageTest::newPillFollowsTheBellsRule()
{
    QFETCH(QJsonValue, isRead);
    QFETCH(bool, pill);
    NotificationsEnv e;
    QVERIFY(e.env.ok);
    QJsonObject n = note(1);
    if (isRead.isUndefined())
        n.remove(QStringLiteral("is_read"));
    else
        n.insert(QStringLiteral("is_read"), isRead);
    e.server().on(QStringLiteral("notifications"), Reply::ok(QJsonArray { n }));
    e.server().on(QStringLiteral("notifications_read"), Reply::ok(QJsonObject {}));
    e.open();
    QTRY_VERIFY(e.find(QStringLiteral("notifCard")));
    QCOMPARE(bool(e.find(QStringLiteral("notifNew"))), pill);
    QCOMPARE(e.find<QLabel>(QStringLiteral("notifDate"))->text(), QStringLiteral("2025-03-07  09:05"));
    // Leaving marks read only when the bell would count one.
    navigatorKey()->pop();
    flushDeletes();
    QTRY_COMPARE(e.server().count(QStringLiteral("notifications_read")), pill ? 1 : 0);
}

void NotificationsPageTest::tapOpensItsPageAndReloadsOnReturn()
{
    NotificationsEnv e;
    QVERIFY(e.env.ok);
    QJsonObject n = note(1, true, QStringLiteral("support_reply"));
    // The id is text here and must still reach the page as the number 12, in line with the rows of
    // refId().
    n.insert(QStringLiteral("ref_id"), QStringLiteral("12"));
    e.server().on(QStringLiteral("notifications"), Reply::ok(QJsonArray { n }));
    e.server().on(QStringLiteral("support_ticket_detail"), Reply::ok(QJsonObject {}));
    e.open();
    QTRY_VERIFY(e.find(QStringLiteral("notifCard")));
    tap(e.find(QStringLiteral("notifCard")));
    QTRY_VERIFY(qobject_cast<SupportTicketPage *>(navigatorKey()->top()));
    QCOMPARE(qobject_cast<SupportTicketPage *>(navigatorKey()->top())->ticketId(), 12);
    // Opening marks nothing read by itself.
    QCOMPARE(e.server().count(QStringLiteral("notifications_read")), 0);
    navigatorKey()->pop();
    QTRY_COMPARE(e.server().count(QStringLiteral("notifications")), 2);
}

void NotificationsPageTest::readAllPostsAndReloads()
{
    NotificationsEnv e;
    QVERIFY(e.env.ok);
    // The queued answer serves the first request and the standing one the requests after it: two
    // unread records first, none after the reload. The post below works the same way, failing once
    // and then succeeding.
    e.server().enqueue(QStringLiteral("notifications"), Reply::ok(notes(3, 2)));
    e.server().on(QStringLiteral("notifications"), Reply::ok(notes(3)));
    e.server().enqueue(QStringLiteral("notifications_read"), Reply::fail(QStringLiteral("Busy"), 500));
    e.server().on(QStringLiteral("notifications_read"), Reply::ok(QJsonObject {}));
    auto *page = e.open();
    QTRY_VERIFY(e.find(QStringLiteral("notifNew")));
    // A failure: an error toast, the list as it was.
    tap(e.find(QStringLiteral("notifReadAll")));
    QTRY_COMPARE(e.server().count(QStringLiteral("notifications_read")), 1);
    Toast *toast = nullptr;
    QTRY_VERIFY((toast = e.env.root->window()->findChild<Toast *>()));
    QVERIFY(toast->isError());
    // Still the one request from opening: a failed post must not reload the list.
    QCOMPARE(e.server().count(QStringLiteral("notifications")), 1);
    QVERIFY(e.find(QStringLiteral("notifNew")));
    tap(e.find(QStringLiteral("notifReadAll")));
    QTRY_COMPARE(e.server().count(QStringLiteral("notifications")), 2);
    QCOMPARE(e.server().last(QStringLiteral("notifications_read")).json(), QJsonObject {});
    QTRY_VERIFY(!e.find(QStringLiteral("notifNew")));
    Q_UNUSED(page);
}

// posts is the number of read requests that leaving must cause. A list from the cache causes none
// even with an unread record in it, because the server has not just sent it.
void NotificationsPageTest::leavingMarksReadOnlyWhatTheServerSent_data()
{
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("posts");
    QTest::newRow("only read ones") << 0 << false << 0;
    QTest::newRow("an unread one") << 1 << false << 1;
    QTest::newRow("an unread one from the cache") << 1 << true << 0;
}

void NotificationsPageTest::leavingMarksReadOnlyWhatTheServerSent()
{
    QFETCH(int, unread);
    QFETCH(bool, cached);
    QFETCH(int, posts);
    NotificationsEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("notifications"), Reply::ok(notes(4, unread)));
    e.server().on(QStringLiteral("notifications_read"), Reply::ok(QJsonObject {}));
    if (cached) {
        // A first visit stores the answer; the next one finds the server gone.
        auto *first = e.open();
        QTRY_VERIFY(first->state()->items());
        QVERIFY(!first->state()->fromCache());
        navigatorKey()->pop();
        flushDeletes();
        // This first visit posts once itself, as its list has an unread record. Waiting for that
        // post and then clearing the log lets the counts below start from zero for the second
        // visit.
        QTRY_COMPARE(e.server().count(QStringLiteral("notifications_read")), 1);
        e.server().clearLog();
        e.server().on(QStringLiteral("notifications"), Reply::drop());
    }
    auto *page = e.open();
    QTRY_VERIFY(page->state()->items() || page->state()->error());
    QVERIFY(page->state()->items());
    QCOMPARE(page->state()->fromCache(), cached);
    QCOMPARE(bool(e.find(QStringLiteral("notifNew"))), unread > 0);
    navigatorKey()->pop();
    flushDeletes();
    if (posts)
        QTRY_COMPARE(e.server().count(QStringLiteral("notifications_read")), posts);
    // Nothing more goes out afterwards.
    auto probe = ApiClient::instance().get(QStringLiteral("probe"));
    // The probe is sent after the page has gone. Once it has arrived, a post sent before it should
    // be in the log as well, so the count below is final and not an early look.
    QTRY_VERIFY(e.server().count(QStringLiteral("probe")) == 1);
    QCOMPARE(e.server().count(QStringLiteral("notifications_read")), posts);
}

// The value 0 stands for no id. 4294967301 is 2^32 + 5: cut to 32 bits it would become 5, the same
// as a real id, so the range has to be checked before the conversion.
void NotificationsPageTest::refId_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("id");
    QTest::newRow("number") << QJsonValue(5) << 5;
    QTest::newRow("numeric text") << QJsonValue("7") << 7;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
    // An id no int holds is none, not whatever the cast made of it.
    QTest::newRow("2^32 + 5") << QJsonValue(4294967301.0) << 0;
    QTest::newRow("1e300") << QJsonValue(1e300) << 0;
}

void NotificationsPageTest::refId()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, id);
    QJsonObject n;
    if (!value.isUndefined())
        n.insert(QStringLiteral("ref_id"), value);
    QCOMPARE(notificationRefId(n), id);
}

QV_TEST(NotificationsPageTest)
#include "notifications_page_test.moc"
