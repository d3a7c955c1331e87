/*
 * Checks the small building blocks of the exam pages: answer tiles, score and headings, the level
 * tabs, and the lookup of a skill's colour, name and icon. Most widgets are built directly and
 * asked for their state without being shown. ExamFixture comes in only where a tap needs a placed
 * widget or where the language matters. The tests share no state, so they can run in any order.
 */
#include "exam_fixture.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "ui/values/exam_text.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QLabel>

using namespace examtest;

class ExamControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tileStates_data();
    void tileStates();
    void tileWithoutActionIgnoresTaps();
    void scoreAndHeadingDigits_data();
    void scoreAndHeadingDigits();
    void headerSubtitleOnlyWhenGiven();
    void ltrBlockKeepsGermanLeftToRight();
    void readinessTabs();
    void skillIdentity_data();
    void skillIdentity();
};

void ExamControlsTest::tileStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("role");
    // The state travels as an int and is turned back into the enum in the test, so the enum needs
    // no column type of its own.
    QTest::newRow("none") << int(AnswerTileState::none) << "muted";
    QTest::newRow("picked") << int(AnswerTileState::picked) << "accent";
    QTest::newRow("correct") << int(AnswerTileState::correct) << "success";
    QTest::newRow("wrong") << int(AnswerTileState::wrong) << "wrong";
}

void ExamControlsTest::tileStates()
{
    QFETCH(int, state);
    QFETCH(QString, role);
    const Palette &pal = appPalette();
    // The expected colours come from the current palette, so the rows name a role and hold under
    // any theme. A role missing here would give an invalid colour and not match.
    const QHash<QString, QColor> roles { { "muted", pal.textMuted }, { "accent", pal.accent },
        { "success", pal.success }, { "wrong", pal.wrong } };
    AnswerTile compact("a", AnswerTileState(state), {});
    QCOMPARE(compact.stateColor(), roles.value(role));
    // Even a tile with a single letter must stay at least 38 wide and high, so that it can be hit.
    QVERIFY(compact.sizeHint().width() >= 38 && compact.sizeHint().height() >= 38);
    AnswerTile wide("Eine lange Antwort, die über mehrere Zeilen gehen kann, wenn der Platz knapp ist.",
        AnswerTileState(state), {}, true);
    QVERIFY(wide.hasHeightForWidth());
    // The long text wraps at 160, so the tile must ask for more height there than at 900.
    QVERIFY(wide.heightForWidth(160) > wide.heightForWidth(900));
}

void ExamControlsTest::tileWithoutActionIgnoresTaps()
{
    ExamFixture f;
    int taps = 0;
    auto *live = f.put(new AnswerTile("Ja", AnswerTileState::none, [&] { ++taps; }));
    // An empty action makes the tile untappable. The live tile is tapped afterwards to prove that
    // taps do reach tiles and that the 0 before was not by chance.
    auto *dead = f.put(new AnswerTile("Nein", AnswerTileState::none, {}));
    qvtest::tap(dead);
    QCOMPARE(taps, 0);
    QVERIFY(!dead->isTappable());
    qvtest::tap(live);
    QCOMPARE(taps, 1);
}

void ExamControlsTest::scoreAndHeadingDigits_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("score");
    QTest::newRow("fa") << "fa" << QStringLiteral("۴ از ۱۲");
    QTest::newRow("en") << "en" << QStringLiteral("4 of 12");
}

void ExamControlsTest::scoreAndHeadingDigits()
{
    QFETCH(QString, lang);
    QFETCH(QString, score);
    // The language is set before the card is built. With "fa", 4 and 12 must come out in Persian
    // digits.
    ExamFixture f(lang);
    ScoreCard card(4, 12, "x");
    QCOMPARE(card.scoreText(), score);
    // Task numbers stay Latin.
    TaskHeading heading(12, "Anzeigen", "Finden Sie …", examSkillColor(ExamSkill::lesen));
    // Finds the number by position: the first widget inside the heading's first child. Putting
    // another widget before it breaks this check. The Persian row expects "12" here as well.
    QCOMPARE(heading.findChild<QWidget *>()->findChildren<QWidget *>().first()->accessibleName(), QStringLiteral("12"));
    QCOMPARE(heading.layoutDirection(), Qt::LeftToRight);
}

void ExamControlsTest::headerSubtitleOnlyWhenGiven()
{
    PageHeader plain("Titel");
    // Without a subtitle the label is not created at all, rather than left empty.
    QVERIFY(!plain.findChild<QLabel *>("pageHeaderSubtitle"));
    PageHeader full("Titel", "Untertitel");
    QCOMPARE(full.findChild<QLabel *>("pageHeaderSubtitle")->text(), QStringLiteral("Untertitel"));
    // Plain text keeps markup in a title from being interpreted.
    QCOMPARE(full.findChild<QLabel *>("pageHeaderTitle")->textFormat(), Qt::PlainText);
}

void ExamControlsTest::ltrBlockKeepsGermanLeftToRight()
{
    QWidget screen;
    // In Qt a child takes over its parent's direction unless it has one of its own, so the block
    // has to stop the right-to-left setting from reaching the label.
    screen.setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(&screen);
    auto *inner = new QLabel("Kreuzen Sie an.");
    col->addWidget(new LtrBlock(inner));
    QCOMPARE(inner->layoutDirection(), Qt::LeftToRight);
}

void ExamControlsTest::readinessTabs()
{
    QString chosen;
    ReadinessLevelTabs tabs("B1", [&](const QString &level) { chosen = level; });
    auto *bar = tabs.findChild<PillTabBar *>();
    QVERIFY(bar);
    QCOMPARE(bar->selected(), QStringLiteral("B1"));
    QCOMPARE(ReadinessLevelTabs::levels(), (QStringList { "A1", "A2", "B1", "B2", "C1" }));
    tabs.resize(500, 60);
    tabs.show();
    // The pill areas are only known once the bar has been shown and laid out, so a click before
    // this would have no target.
    QTRY_VERIFY(bar->pillRects().size() == 5);
    // Index 3 counts from zero: A1, A2, B1, B2. The callback must have run by the time the click
    // returns.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pillRects().value(3).center().toPoint());
    QCOMPARE(chosen, QStringLiteral("B2"));
}

void ExamControlsTest::skillIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("german");
    // The kinds mix German and English words on purpose of the lookup: each must come back
    // unchanged from examSkillKind(), so "lesen" may not turn into "reading".
    QTest::newRow("reading") << "lesen"
                             << "#a3e635"
                             << "Lesen";
    QTest::newRow("listening") << "listening"
                               << "#88caec"
                               << "Hören";
    QTest::newRow("writing") << "writing"
                             << "#f472b6"
                             << "Schreiben";
    QTest::newRow("speaking") << "sprechen"
                              << "#8b5cf6"
                              << "Sprechen";
}

void ExamControlsTest::skillIdentity()
{
    QFETCH(QString, kind);
    QFETCH(QString, colour);
    QFETCH(QString, german);
    const auto skill = examSkillFromKind(kind);
    // Stops here when the kind is unknown, before the result is dereferenced below.
    QVERIFY(skill);
    QCOMPARE(examSkillKind(*skill), kind);
    QCOMPARE(examSkillColor(*skill).name(), colour);
    QCOMPARE(examSkillGermanName(*skill), german);
    QVERIFY(!examSkillIcon(*skill).isEmpty());
    // A kind that is no exam skill gives an empty result, not a default skill.
    QVERIFY(!examSkillFromKind("grammar"));
}

QV_TEST(ExamControlsTest)
#include "exam_controls_test.moc"
