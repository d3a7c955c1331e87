// Challenging a friend: the language sheet restricted to the friend's language, the level sheet
// and where it starts, the challenge request, and an answer without a match.
#include "play_fixture.h"

#include "duels/challenge_friend.h"
#include "duels/challenge_sheets.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/press_controls.h"

using namespace playtest;

namespace {

// Gives all four languages the same five levels, so that when a sheet turns a language down, the
// friend's language is the reason and not an empty level list.
void allLanguagesHaveLevels()
{
    const QJsonArray all {"A1", "A2", "B1", "B2", "C1"};
    AppState::instance().applyLangLevels(QJsonObject {{"de", all}, {"zh", all}, {"en", all}, {"tr", all}});
}

// The sheet is opened by a detached coroutine, so it may not exist yet when a test asks for it.
// The search repeats for up to five seconds and the outcome of the wait is dropped: a timeout
// gives null, which each caller must check before using the pointer.
ChallengeLanguageSheet *languageSheet(PlayFixture &f)
{
    ChallengeLanguageSheet *sheet = nullptr;
    (void)QTest::qWaitFor([&] { return (sheet = f.window.findChild<ChallengeLanguageSheet *>()) != nullptr; }, 5000);
    return sheet;
}

} // namespace

class ChallengeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void friendLanguageOnly();
    void noFriendLanguageAnyChoice();
    void postsLanguageAndLevel();
    void initialLevel_data();
    void initialLevel();
    void noMatchIdOpensNothing();
};

void ChallengeTest::friendLanguageOnly()
{
    PlayFixture f;
    allLanguagesHaveLevels();
    int ticks = 0;
    setLightTapHandler([&] { ++ticks; });
    // The outer optional stays empty while the picker is open; the inner one is what the picker
    // returned. This keeps "not answered yet" apart from "closed without a language".
    std::optional<std::optional<LearnLang>> result;
    // The lambda needs a name: the coroutine reaches its captures through the closure object, and
    // a temporary one would be gone at the first suspension.
    auto run = [&]() -> QCoro::Task<void> { result = co_await pickChallengeLanguage(f.stack, LearnLang::zh); };
    startDetached(run());
    ChallengeLanguageSheet *sheet = languageSheet(f);
    QVERIFY(sheet);
    QCOMPARE(sheet->languages(), (QList<LearnLang> {LearnLang::de, LearnLang::zh, LearnLang::en, LearnLang::tr}));
    QVERIFY(sheet->isSelectable(LearnLang::zh));
    QVERIFY(!sheet->isSelectable(LearnLang::en));
    qvtest::tap(sheet->option(LearnLang::en));
    // Waiting for the toast proves that the refused tap was handled. Only then do the empty result
    // and the overlay still being open mean that the sheet ignored the choice.
    QTRY_VERIFY(f.toasts(true).contains("Your friend doesn't learn this language."));
    QVERIFY(!result.has_value());
    QVERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    // Counted after the refused tap, so whatever that tap added is left out and the accepted one
    // must add exactly one.
    const int before = ticks;
    qvtest::tap(sheet->option(LearnLang::zh));
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, std::optional<LearnLang>(LearnLang::zh));
    QCOMPARE(ticks, before + 1);
    // The handler refers to the local ticks, which ends with this function.
    setLightTapHandler({});
}

void ChallengeTest::noFriendLanguageAnyChoice()
{
    PlayFixture f;
    allLanguagesHaveLevels();
    std::optional<std::optional<LearnLang>> result;
    // With nullopt there is no friend's language to restrict the sheet, so every listed language
    // must be selectable.
    auto run = [&]() -> QCoro::Task<void> { result = co_await pickChallengeLanguage(f.stack, std::nullopt); };
    startDetached(run());
    ChallengeLanguageSheet *sheet = languageSheet(f);
    QVERIFY(sheet);
    for (LearnLang l : sheet->languages())
        QVERIFY(sheet->isSelectable(l));
    qvtest::tap(sheet->option(LearnLang::tr));
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, std::optional<LearnLang>(LearnLang::tr));
}

void ChallengeTest::postsLanguageAndLevel()
{
    PlayFixture f;
    allLanguagesHaveLevels();
    // The reply's match_id, 55, is the id the opened page must carry further down.
    f.server.on("challenge", Reply::ok(QJsonObject {{"match_id", 55}}));
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await challengeFriend(f.stack, 9, LearnLang::zh);
        done = true;
    };
    startDetached(run());
    ChallengeLanguageSheet *sheet = languageSheet(f);
    QVERIFY(sheet);
    qvtest::tap(sheet->option(LearnLang::zh));
    LevelPickerSheet *levels = nullptr;
    // The assignment sits inside the retried expression, so each try searches again.
    QTRY_VERIFY((levels = f.window.findChild<LevelPickerSheet *>()) != nullptr);
    for (LevelPickerRow *row : levels->rows())
        if (row->level() == "B1")
            qvtest::tap(row);
    // The selection must have reached B1 before confirming, or the request could carry the
    // starting level.
    QTRY_COMPARE(levels->selected(), QString("B1"));
    qvtest::tap(levels->confirmButton());
    // last() is read only once a request has been counted.
    QTRY_COMPARE(f.server.count("challenge"), 1);
    const QJsonObject body = f.server.last("challenge").json();
    QCOMPARE(body.value("friend_id").toInt(), 9);
    QCOMPARE(body.value("level").toString(), QString("B1"));
    QCOMPARE(body.value("lang").toString(), QString("zh"));
    QTRY_VERIFY(qobject_cast<MatchPage *>(f.top()));
    QCOMPARE(qobject_cast<MatchPage *>(f.top())->matchId(), 55);
    QVERIFY(f.toasts().contains("Match created"));
    // The flow may last as long as the match page is open, so the page is popped before done is
    // awaited.
    f.stack->pop();
    QTRY_VERIFY(done);
}

void ChallengeTest::initialLevel_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("serverLists");
    QTest::addColumn<QString>("level");
    // A2 is not the first of the five levels, so this row tells the current level apart from a
    // plain fall back to the first.
    QTest::newRow("own language: the current level") << "de" << true << "A2";
    QTest::newRow("another language: its first level") << "en" << true << "A1";
    QTest::newRow("Turkish without a server list") << "tr" << false << "A1";
}

void ChallengeTest::initialLevel()
{
    QFETCH(QString, lang);
    QFETCH(bool, serverLists);
    QFETCH(QString, level);
    PlayFixture f;
    if (serverLists)
        allLanguagesHaveLevels();
    const LearnLang l = learnLangFromCode(lang);
    QCOMPARE(initialChallengeLevel(l), level);
    // Without a server list Turkish allows A1 alone, so the starting level has to be that one.
    if (!serverLists)
        QCOMPARE(AppState::instance().allowedLevels(l), QStringList {"A1"});
}

void ChallengeTest::noMatchIdOpensNothing()
{
    PlayFixture f;
    allLanguagesHaveLevels();
    // The request succeeds but its body has no match_id, which is a different path from a failed
    // request.
    f.server.on("challenge", Reply::ok(QJsonObject {}));
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await challengeFriend(f.stack, 9, LearnLang::de);
        done = true;
    };
    startDetached(run());
    ChallengeLanguageSheet *sheet = languageSheet(f);
    QVERIFY(sheet);
    qvtest::tap(sheet->option(LearnLang::de));
    LevelPickerSheet *levels = nullptr;
    QTRY_VERIFY((levels = f.window.findChild<LevelPickerSheet *>()) != nullptr);
    qvtest::tap(levels->confirmButton());
    // No page is popped here: the flow has to end by itself. Once it has, the missing match page
    // and the missing "Match created" are final and not just early.
    QTRY_VERIFY(done);
    QCOMPARE(f.server.count("challenge"), 1);
    QVERIFY(!qobject_cast<MatchPage *>(f.top()));
    QVERIFY(!f.toasts().contains("Match created"));
    QVERIFY(!f.toasts(true).isEmpty());
}

QV_TEST(ChallengeTest)
#include "challenge_test.moc"
