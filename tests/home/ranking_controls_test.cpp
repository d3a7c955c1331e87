// The ranking controls and rules: rows, scope chips, podium, teacher rows, paging and badges.
#include "home/achievements_page.h"
#include "home/ranking_controls.h"
#include "home/ranking_rules.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace hometest;

namespace {
// Checks the ranking, podium, teacher, paging and achievement code by building widgets straight
// from small JSON literals and reading their accessors, with no page around them. This helper
// turns a literal into the object that the row and tile constructors take. Many inputs are
// deliberately uneven, such as numbers sent as text, absent ids or unknown codes, to pin down how
// each is read. Most tests create their own HomeFixture before any widget, while layout direction
// and the profile opener are process-wide and are put back by the tests that change them.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }
} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there. Renaming one of a pair without the other breaks the link, and QFETCH then finds no
// data.
class RankingControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void row_data();
    void row();
    void leagueRecordInPersian();
    void scopeSelector();
    void podium_data();
    void podium();
    void podiumKeepsOrderRightToLeft();
    void teacherRow_data();
    void teacherRow();
    void paging_data();
    void paging();
    void topTeachers();
    void achievementTile_data();
    void achievementTile();
    void achievementCount();
    void userLink();
};

// Each row gives an entry, the sort and two flags, followed by what the row widget must report.
// The relation column is the test's own shorthand and not the server's value: "none" from the
// server becomes "add", "busy" or empty depending on the flags.
void RankingControlsTest::row_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<bool>("isMe");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<bool>("youTag");
    QTest::addColumn<bool>("ratingPill");
    QTest::addColumn<QString>("relation"); // "friend", "pending", "add", "busy" or ""
    // The rank arrives as text and still counts as a number: "7" gets the top style, while 11 in
    // the next case does not.
    QTest::newRow("rank text 7") << R"({"rank":"7","user_id":5})" << "points" << false << false << true << true << false
                                 << true << "";
    QTest::newRow("rank 11") << R"({"rank":11,"user_id":5})" << "points" << false << false << false << true << false << true
                             << "";
    // Without a user id the row cannot be tapped, but its style and rating pill are unaffected.
    QTest::newRow("no id") << R"({"rank":3})" << "points" << false << false << true << false << false << true << "";
    QTest::newRow("me self") << R"({"rank":2,"user_id":7,"relation":"self"})" << "points" << true << false << true << true
                             << true << true << "";
    // The isMe flag outranks the relation: the server says "none", which would otherwise offer the
    // add button, yet the user's own row must not have one.
    QTest::newRow("me with none") << R"({"rank":2,"user_id":7,"relation":"none"})" << "streak" << true << false << true
                                  << true << true << true << "";
    QTest::newRow("friend") << R"({"rank":4,"user_id":9,"relation":"friend"})" << "points" << false << false << true << true
                            << false << true << "friend";
    QTest::newRow("pending") << R"({"rank":4,"user_id":9,"relation":"pending"})" << "points" << false << false << true
                             << true << false << true << "pending";
    // Differs from the next case only in the adding flag, which keeps the button but makes it
    // busy.
    QTest::newRow("none adding") << R"({"rank":4,"user_id":9,"relation":"none"})" << "points" << false << true << true
                                 << true << false << true << "busy";
    QTest::newRow("none") << R"({"rank":4,"user_id":9,"relation":"none"})" << "points" << false << false << true << true
                          << false << true << "add";
    // Sorting by league or by rating removes the rating pill; points and streak keep it.
    QTest::newRow("league") << R"({"rank":4,"user_id":9})" << "league" << false << false << true << true << false << false
                            << "";
    QTest::newRow("rating") << R"({"rank":4,"user_id":9})" << "rating" << false << false << true << true << false << false
                            << "";
}

void RankingControlsTest::row()
{
    QFETCH(QString, entry);
    QFETCH(QString, sort);
    QFETCH(bool, isMe);
    QFETCH(bool, adding);
    QFETCH(bool, top);
    QFETCH(bool, tappable);
    QFETCH(bool, youTag);
    QFETCH(bool, ratingPill);
    QFETCH(QString, relation);
    HomeFixture f;
    int adds = 0;
    LeaderboardRow row(obj(entry.toUtf8().constData()), sort, isMe, adding, [&adds] { ++adds; }, LearnLang::de);
    QCOMPARE(row.isTopStyle(), top);
    QCOMPARE(row.isTappable(), tappable);
    QCOMPARE(row.hasYouTag(), youTag);
    QCOMPARE(row.hasRatingPill(), ratingPill);
    // Friend and pending show a text in place of the button. In the other cases, "add" and "busy"
    // included, the text has to be empty.
    if (relation == QLatin1String("friend"))
        QCOMPARE(row.relationText(), textFor("w_friends_relation_friend"));
    else if (relation == QLatin1String("pending"))
        QCOMPARE(row.relationText(), textFor("w_friends_relation_pending"));
    else
        QVERIFY(row.relationText().isEmpty());
    // A busy row still has its button, so this checks presence and the lines below check whether
    // it reacts.
    QCOMPARE(row.addButton() != nullptr, relation == QLatin1String("add") || relation == QLatin1String("busy"));
    if (row.addButton()) {
        QCOMPARE(row.isAddBusy(), relation == QLatin1String("busy"));
        // The row needs a size and has to be shown, so that the button has a real place for the
        // simulated click to hit.
        row.resize(600, 80);
        row.show();
        QTest::mouseClick(row.addButton(), Qt::LeftButton);
        // The click must reach the callback exactly once for "add" and not at all for "busy",
        // which is what stops a second request while one is running.
        QCOMPARE(adds, relation == QLatin1String("add") ? 1 : 0);
    }
    if (sort == QLatin1String("rating"))
        QVERIFY(!row.hasRatingPill());
}

// Covers the league line with Persian digits. The language is set before the row and the expected
// text are built, so both draw on the same one.
void RankingControlsTest::leagueRecordInPersian()
{
    HomeFixture f;
    setUiLanguageCode(QStringLiteral("fa"));
    const QJsonObject base = obj(R"({"rank":4,"user_id":9,"played":3,"wins":2,"draws":0,"losses":1,"league_points":40})");
    LeaderboardRow row(base, QStringLiteral("league"), false, false, {}, LearnLang::de);
    // The zero draws stay in the line as a figure of their own; a record of 3 played, 2 won, 0
    // drawn and 1 lost gives four parts in that order.
    const QString expected = QStringList { QStringLiteral("۳ ") + textFor("w_ranking_league_played_label"),
        QStringLiteral("۲ ") + textFor("w_ranking_league_wins_label"),
        QStringLiteral("۰ ") + textFor("w_ranking_league_draws_label"),
        QStringLiteral("۱ ") + textFor("w_ranking_league_losses_label") }
                                 .join(QStringLiteral(" · "));
    QCOMPARE(row.recordLine(), expected);
    // The entry has no ongoing key, and the line must then be empty instead of showing a zero.
    QVERIFY(row.ongoingLine().isEmpty());
    QCOMPARE(row.figureText(), QStringLiteral("۴۰"));
    // A copy, so that adding the key leaves base as it was.
    QJsonObject ongoing = base;
    ongoing.insert(QStringLiteral("ongoing"), 2);
    LeaderboardRow busy(ongoing, QStringLiteral("league"), false, false, {}, LearnLang::de);
    QCOMPARE(busy.ongoingLine(), QStringLiteral("۲ ") + textFor("w_ranking_league_ongoing_label"));
}

// The selector starts on the scope it is given and reports a choice through its callback, passing
// the scope code.
void RankingControlsTest::scopeSelector()
{
    HomeFixture f;
    QStringList calls;
    RankScopeSelector sel(QStringLiteral("zh"), [&calls](const QString &s) { calls << s; });
    sel.resize(800, 80);
    sel.show();
    QVERIFY(sel.chip("zh")->isSelected());
    QVERIFY(!sel.chip("all")->isSelected());
    QCOMPARE(sel.hintText(), textFor("rank_scope_one_hint"));
    QCOMPARE(sel.chip("de")->text(), QStringLiteral("Deutsch · ") + textFor("learnlang_de"));
    QCOMPARE(sel.chip("all")->text(), textFor("rank_scope_all"));
    // Tapping the chip that is already selected must stay silent, so a page does not load the same
    // list again.
    QTest::mouseClick(sel.chip("zh"), Qt::LeftButton);
    QVERIFY(calls.isEmpty());
    QTest::mouseClick(sel.chip("all"), Qt::LeftButton);
    QCOMPARE(calls, QStringList { QStringLiteral("all") });
    // Built without a callback, which is fine here because none of its chips are clicked.
    RankScopeSelector all(QStringLiteral("all"), {});
    QCOMPARE(all.hintText(), textFor("rank_scope_all_hint"));
}

// Gives the entries and sort, then what the first column must show. An invalid QColor means that
// no rating chip is expected and the colour check is skipped.
void RankingControlsTest::podium_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("chips1");
    QTest::addColumn<QColor>("ratingColor");
    QTest::addColumn<bool>("hasSecond");
    QTest::newRow("one entry") << R"([{"name":"A","points":5}])" << "points" << QStringList() << QColor() << false;
    // The points and streak sorts show the rating as a starred chip, here without a level chip
    // beside it.
    QTest::newRow("rating 90 no level") << R"([{"name":"A","overall_rating":90}])" << "points"
                                        << QStringList { QStringLiteral("★ 90") } << QColor(0x58, 0xCC, 0x02) << false;
    // With the next case this fixes the colour boundary: 84 is still lime and 85 is already green.
    // It is also the one case with two entries, so the only one that expects a second column.
    QTest::newRow("84 lime") << R"([{"overall_rating":84},{"overall_rating":1}])" << "streak"
                             << QStringList { QStringLiteral("★ 84") } << QColor(0xA3, 0xE6, 0x35) << true;
    QTest::newRow("85 green") << R"([{"overall_rating":85}])" << "points" << QStringList { QStringLiteral("★ 85") }
                              << QColor(0x58, 0xCC, 0x02) << false;
    QTest::newRow("24 pink") << R"([{"overall_rating":24}])" << "points" << QStringList { QStringLiteral("★ 24") }
                             << QColor(0xFB, 0x71, 0x85) << false;
    QTest::newRow("rating sort, no level") << R"([{"overall_rating":90}])" << "rating" << QStringList() << QColor()
                                           << false;
    // The league sort drops the rating of 90 and keeps the level, so a single chip remains.
    QTest::newRow("league with level") << R"([{"overall_rating":90,"level":"B1"}])" << "league"
                                       << QStringList { QStringLiteral("B1") } << QColor() << false;
    // The level is written for the language in level_lang: B1 becomes HSK 3 for zh, although the
    // podium itself is built for de.
    QTest::newRow("zh level") << R"([{"level":"B1","level_lang":"zh"}])" << "points" << QStringList { QStringLiteral("HSK 3") }
                              << QColor() << false;
}

void RankingControlsTest::podium()
{
    QFETCH(QString, entries);
    QFETCH(QString, sort);
    QFETCH(QStringList, chips1);
    QFETCH(QColor, ratingColor);
    QFETCH(bool, hasSecond);
    HomeFixture f;
    LeaderboardPodium podium(entryMapsOf(QJsonDocument::fromJson(entries.toUtf8()).array()), sort, LearnLang::de);
    // Columns are numbered by place from 1, and a place without an entry gives null. No case has
    // three entries, so column 3 must always be missing.
    QVERIFY(podium.column(1));
    QCOMPARE(podium.column(2) != nullptr, hasSecond);
    QVERIFY(!podium.column(3));
    QCOMPARE(podium.chipTexts(1), chips1);
    if (ratingColor.isValid())
        QCOMPARE(podium.chipColors(1).last(), ratingColor);
}

// The podium puts second place on the left, first in the middle and third on the right. A
// right-to-left layout would normally mirror that, so the test compares x positions to prove the
// order holds.
void RankingControlsTest::podiumKeepsOrderRightToLeft()
{
    HomeFixture f;
    setUiLanguageCode(QStringLiteral("fa"));
    qApp->setLayoutDirection(Qt::RightToLeft);
    LeaderboardPodium podium(entryMapsOf(QJsonDocument::fromJson(R"([{"name":"A"},{"name":"B"},{"name":"C"}])").array()),
        QStringLiteral("points"), LearnLang::de);
    podium.resize(600, 300);
    podium.show();
    // Lets the layout run first; geometry read before that would not be the final positions.
    QCoreApplication::processEvents();
    QVERIFY(podium.column(2)->geometry().x() < podium.column(1)->geometry().x());
    QVERIFY(podium.column(1)->geometry().x() < podium.column(3)->geometry().x());
    // The direction belongs to the application object, so it would otherwise carry over into the
    // tests that follow.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

// A teacher without a rating is shown as 50, and a student count sent as text reads like a number.
void RankingControlsTest::teacherRow_data()
{
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("students");
    QTest::newRow("no rating") << R"({"name":"T","student_count":4})" << "50" << "4";
    QTest::newRow("count as text") << R"({"name":"T","student_count":"12","overall_rating":77})" << "77" << "12";
}

void RankingControlsTest::teacherRow()
{
    QFETCH(QString, teacher);
    QFETCH(QString, rating);
    QFETCH(QString, students);
    HomeFixture f;
    LeaderboardRankRow row(1, obj(teacher.toUtf8().constData()), {});
    QCOMPARE(row.ratingText(), rating);
    QCOMPARE(row.studentText(), students + u' ' + textFor("home_top_teachers_student_suffix"));
}

// The first three places belong to no page, and the rest is split into tens. With n = 14, 11 are
// left, which makes 2 pages: page 0 covers indexes 3 to 12 and page 1 just 13, since end is
// exclusive.
void RankingControlsTest::paging_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::newRow("none") << 0 << 0 << 0 << 0 << 0 << 0;
    // With three entries or fewer there are no pages, and first equals end, so a loop over the
    // range does nothing.
    QTest::newRow("three") << 3 << 0 << 0 << 0 << 3 << 3;
    QTest::newRow("four") << 4 << 0 << 1 << 0 << 3 << 4;
    QTest::newRow("thirteen") << 13 << 0 << 1 << 0 << 3 << 13;
    QTest::newRow("fourteen") << 14 << 0 << 2 << 0 << 3 << 13;
    QTest::newRow("fourteen p1") << 14 << 1 << 2 << 1 << 13 << 14;
    // A stored page can outlive a list that has shrunk. Page 5 of 2 is pulled back to index 1, and
    // the negative page in the next case goes to 0.
    QTest::newRow("page past the end") << 14 << 5 << 2 << 1 << 13 << 14;
    QTest::newRow("negative page") << 30 << -2 << 3 << 0 << 3 << 13;
}

void RankingControlsTest::paging()
{
    QFETCH(int, n);
    QFETCH(int, stored);
    const RankPaging p = rankPaging(n, stored);
    // QTEST fetches the named column itself, so the expected values need no QFETCH.
    QTEST(p.pages, "pages");
    QTEST(p.shown, "shown");
    QTEST(p.first, "first");
    QTEST(p.end, "end");
}

// Expects at most three teachers, the one with most students first. Id 5 with one student falls
// outside, a count sent as text is read as a number, and the bare 7 in the array is skipped
// because it is not an object.
void RankingControlsTest::topTeachers()
{
    const QJsonArray list = QJsonDocument::fromJson(R"([{"id":1,"student_count":0},{"id":2,"student_count":3},
        {"id":3,"student_count":9},{"id":4,"student_count":"3"},{"id":5,"student_count":1},7])")
                                .array();
    QList<qint64> ids;
    for (const QJsonObject &t : topTeachersOf(list))
        ids << t.value("id").toInteger();
    QCOMPARE(ids.size(), 3);
    QCOMPARE(ids.first(), 3);
    // Ids 2 and 4 both have three students, so the test asks that both are present without fixing
    // their order.
    QVERIFY(ids.contains(2) && ids.contains(4));
    // A reply of the wrong shape, an object instead of a list, gives an empty result.
    QVERIFY(topTeachersOf(QJsonObject()).isEmpty());
}

// Gives the interface language and the achievement, then the expected texts, icon and colour. An
// invalid colour stands for the palette's own choice, which the test works out from the earned
// flag.
void RankingControlsTest::achievementTile_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("achievement");
    QTest::addColumn<bool>("earned");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("color");
    // Only a JSON true counts as earned; the text "true" and the number 1 leave the tile locked. A
    // locked tile shows the lock even though the entry names its own icon.
    QTest::newRow("earned as text") << "en" << R"({"code":"win_10","earned":"true","icon":"Trophy"})" << false
                                    << "Champion" << "Win ten matches" << "lock" << QColor();
    QTest::newRow("earned as 1") << "en" << R"({"code":"win_10","earned":1})" << false << "Champion"
                                 << "Win ten matches" << "lock" << QColor();
    QTest::newRow("streak_100 de") << "de" << R"({"code":"streak_100","earned":true,"icon":"Flame","color":"#FF8800"})"
                                   << true << "Goldene Hundert" << "Sei 100 Tage in Folge aktiv"
                                   << "local_fire_department" << QColor(0xFF, 0x88, 0x00);
    // A code without built-in texts falls back to the Persian title and description in the entry,
    // even when the interface is English.
    QTest::newRow("unknown code en") << "en" << R"({"code":"zzz","title_fa":"عنوان","desc_fa":"شرح"})" << false
                                     << "عنوان" << "شرح" << "lock" << QColor();
    // An icon name that is not known gets a general badge, while the colour from the entry is
    // still used.
    QTest::newRow("unknown icon") << "en" << R"({"code":"social","earned":true,"icon":"Rocket","color":"#112233"})"
                                  << true << "Social" << "Add your first friend" << "workspace_premium"
                                  << QColor(0x11, 0x22, 0x33);
    // The word "red" is not accepted as a colour, although QColor knows it as a name, so the
    // earned tile falls back to gold.
    QTest::newRow("bad colour") << "en" << R"({"code":"social","earned":true,"icon":"Users","color":"red"})" << true
                                << "Social" << "Add your first friend" << "groups" << QColor();
    QTest::newRow("fa with joiner") << "fa" << R"({"code":"streak_30"})" << false << "یک ماه بیوقفه"
                                    << "سی روز متوالی فعالیت کن" << "lock" << QColor();
}

void RankingControlsTest::achievementTile()
{
    QFETCH(QString, ui);
    QFETCH(QString, achievement);
    QFETCH(bool, earned);
    QFETCH(QColor, color);
    HomeFixture f;
    setUiLanguageCode(ui);
    AchievementTile tile(obj(achievement.toUtf8().constData()));
    QCOMPARE(tile.isEarned(), earned);
    // Both texts pass through plain() before the comparison; the exact characters, joiners
    // included, are checked in achievementCount.
    QTEST(plain(tile.title()), "title");
    QTEST(plain(tile.description()), "description");
    QTEST(tile.iconName(), "icon");
    if (color.isValid())
        QCOMPARE(tile.color(), color);
    else
        QCOMPARE(tile.color(), earned ? appPalette().gold : appPalette().textMuted);
}

// The count follows the same strict rule as the tile: of true, "true" and 1 only the first is
// counted, giving 1 of 3. An empty list still yields a full line with two zeros.
void RankingControlsTest::achievementCount()
{
    HomeFixture f;
    const QString of = u' ' + textFor("w_home_of") + u' ';
    QCOMPARE(AchievementsPage::countLine({}), QStringLiteral("0") + of + QStringLiteral("0 ") + textFor("w_achievements_unlocked_of"));
    const QList<QJsonObject> list { obj(R"({"earned":true})"), obj(R"({"earned":"true"})"), obj(R"({"earned":1})") };
    QCOMPARE(AchievementsPage::countLine(list), QStringLiteral("1") + of + QStringLiteral("3 ") + textFor("w_achievements_unlocked_of"));
    // Every code keeps six texts, and the Persian ones their joiners.
    QCOMPARE(achievementTexts(QStringLiteral("perfect_5"))->at(0), QStringLiteral("بی\u200cنقص\u200cهای پیاپی"));
    QCOMPARE(achievementTexts(QStringLiteral("reading_master"))->at(0), QStringLiteral("خواننده\u200cی حرفه\u200cای"));
    // An unknown code yields no texts at all, which lets a caller tell it apart and use the
    // entry's own title.
    QVERIFY(!achievementTexts(QStringLiteral("nope")));
}

// Checks who can be opened: a missing or zero id never leads anywhere, and the signed-in user's
// own id does not either.
void RankingControlsTest::userLink()
{
    HomeFixture f;
    QList<qint64> opened;
    // The opener is shared by the whole process and the lambda refers to a local list, so it has
    // to be cleared before this function returns.
    setProfileOpener([&opened](QWidget *, qint64 id) { opened << id; });
    // A guest opens other people's profiles; the avatar follows the same rule.
    {
        // The same id 7 is tried twice: for a guest it opens a profile, and after sign-in, when 7
        // is the user, it must not.
        UserAvatar avatar(QStringLiteral("A"), std::nullopt, 36, std::nullopt, std::nullopt, std::nullopt, 7);
        QVERIFY(avatar.opensProfile());
        UserAvatar noId(QStringLiteral("A"), std::nullopt, 36, std::nullopt, std::nullopt, std::nullopt, 0);
        QVERIFY(!noId.opensProfile());
    }
    f.signIn(); // id 7
    UserLink none(std::nullopt, new QLabel("x"));
    UserLink zero(0, new QLabel("x"));
    UserLink own(7, new QLabel("x"));
    auto *label = new QLabel("someone");
    UserLink other(12, label);
    QVERIFY(!none.isTappable());
    QVERIFY(!zero.isTappable());
    QVERIFY(!own.isTappable());
    QVERIFY(other.isTappable());
    other.resize(100, 30);
    other.show();
    // The click goes to the label inside the link and not to the link itself, so this also shows
    // that the link reacts to presses on its content.
    QTest::mouseClick(label, Qt::LeftButton);
    // Compares the whole list, so a second opening or a wrong id would fail as well.
    QCOMPARE(opened, QList<qint64> { 12 });
    UserAvatar ownAvatar(QStringLiteral("A"), std::nullopt, 36, std::nullopt, std::nullopt, std::nullopt, 7);
    QVERIFY(!ownAvatar.opensProfile());
    setProfileOpener({});
}

QV_TEST(RankingControlsTest)
#include "ranking_controls_test.moc"
