// The verb hub: filters and their counts, the search, the cards, the failed table and coming
// back from a verb's page.
#include "state/client_error.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "verb_fixture.h"

#include <QLineEdit>
#include <QPointer>

using namespace verbtest;

// Drives a real hub page on a shown stack, over a table of five verbs and vocabulary rows put
// straight into the local database. The hub joins the two: the table gives the cards, levels and
// irregular marks, and the stored strength of the matching word tells whether a verb is learned.
// Loading and refreshing finish later than the call that starts them, so the tests wait with the
// QTRY macros before they reach into cards or fields. Vocabulary rows go in before the hub opens,
// except where a test is about a later change.
class VerbHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipCounts();
    void filters_data();
    void filters();
    void cardsShowMeaningAndPills_data();
    void cardsShowMeaningAndPills();
    void unreadableTableShowsErrorAndRetries();
    void appStateChangeKeepsTheSearch();
    void gradeOnTheVerbPageShowsOnReturn();
};

// Strong verbs are gehen, lesen and sein, hence Irregular 3. Only gehen counts as learned: machen
// has a progress row, but with strength 0, and "Haus" is not in the verb table, so its strength 4
// adds nothing.
void VerbHubTest::chipCounts()
{
    VerbScreens f;
    f.word(1, QStringLiteral("gehen"), 2);
    f.word(2, QStringLiteral("machen"), 0);
    f.word(3, QStringLiteral("Haus"), 4);
    VerbHubPage *hub = f.openHub();
    QTRY_COMPARE(hub->cardTitles().size(), 5);
    const QList<QStringList> chips = hub->chipLabels();
    QCOMPARE(chips.at(0), (QStringList { "All · 5", "Irregular · 3" }));
    QStringList levels;
    for (const QString &label : chips.at(1))
        levels << resulttest::plain(label);
    QCOMPARE(levels, (QStringList { "All · 5", "A1 · 2", "A2 · 1", "B1 · 1", "B2 · 0", "C1 · 1" }));
    QCOMPARE(chips.at(2), (QStringList { "All · 5", "Learned · 1", "Not learned · 4" }));
    // Counts run over all verbs, whatever the filters show.
    QVERIFY(hub->tapChip(0, 1));
    QTRY_COMPARE(hub->cardTitles().size(), 3);
    QCOMPARE(hub->chipLabels().at(2), (QStringList { "All · 5", "Learned · 1", "Not learned · 4" }));
}

// The rows rely on the progress set in the test: gehen has strength 2 and is learned, lesen has 0
// and is not. So irregular and not learned leaves lesen and sein out of the three strong verbs.
void VerbHubTest::filters_data()
{
    QTest::addColumn<bool>("irregular");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("learned");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("cards");
    QTest::newRow("irregular and not learned") << true << "all"
                                               << "not" << QString() << QStringList { "lesen", "sein" };
    QTest::newRow("learned") << false << "all"
                             << "learned" << QString() << QStringList { "gehen" };
    QTest::newRow("level A1, irregular") << true << "A1"
                                         << "all" << QString() << QStringList { "gehen" };
    // The blanks around the query are ignored and "GLAD" finds "to be Glad". The expected card
    // title has "sich" because the entry is reflexive.
    QTest::newRow("English regardless of case") << false << "all"
                                                << "all"
                                                << " GLAD " << QStringList { "sich freuen" };
    QTest::newRow("Persian meaning") << false << "all"
                                     << "all"
                                     << "ساختن" << QStringList { "machen" };
    QTest::newRow("infinitive lower-cased") << false << "all"
                                            << "all"
                                            << "LES" << QStringList { "lesen" };
    // The search looks at the stored "freuen", not at the card title "sich freuen", so nothing is
    // left and the empty note must show.
    QTest::newRow("sich is not part of inf") << false << "all"
                                             << "all"
                                             << "sich" << QStringList();
}

void VerbHubTest::filters()
{
    QFETCH(bool, irregular);
    QFETCH(QString, level);
    QFETCH(QString, learned);
    QFETCH(QString, query);
    QFETCH(QStringList, cards);
    VerbScreens f;
    f.word(1, QStringLiteral("gehen"), 2);
    f.word(2, QStringLiteral("lesen"), 0);
    VerbHubPage *hub = f.openHub();
    // The field is dereferenced below, so wait until the hub has one.
    QTRY_VERIFY(hub->searchField());
    hub->state()->setIrregularOnly(irregular);
    hub->state()->setLevelFilter(level);
    hub->state()->setLearnedFilter(learned);
    hub->searchField()->edit()->setText(query);
    // The state takes the text at once and as typed, blanks included; only the cards may follow
    // later.
    QCOMPARE(hub->state()->query(), query);
    QTRY_COMPARE(hub->cardTitles(), cards);
    // The label exists in either case and is merely hidden. isHidden reads its own flag, whatever
    // the visibility of its parents.
    QCOMPARE(!hub->content()->findChild<QLabel *>(QStringLiteral("verbHubEmpty"))->isHidden(), cards.isEmpty());
}

void VerbHubTest::cardsShowMeaningAndPills_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("fa") << "fa"
                        << "رفتن";
    QTest::newRow("en") << "en"
                        << "to go";
    QTest::newRow("de shows English") << "de"
                                      << "to go";
}

// Strength 1 is already enough for the learned pill. The table has no German meaning, so a German
// UI falls back to the English one.
void VerbHubTest::cardsShowMeaningAndPills()
{
    QFETCH(QString, lang);
    QFETCH(QString, meaning);
    VerbScreens f;
    setUiLanguageCode(lang);
    f.word(1, QStringLiteral("gehen"), 1);
    VerbHubPage *hub = f.openHub();
    QTRY_VERIFY(hub->cardFor(QStringLiteral("gehen")));
    QWidget *gehen = hub->cardFor(QStringLiteral("gehen"));
    QCOMPARE(gehen->findChild<ClampedText *>(QStringLiteral("verbHubCardMeaning"))->text(), meaning);
    QVERIFY(gehen->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    QVERIFY(gehen->findChild<LevelBadge *>());
    QWidget *machen = hub->cardFor(QStringLiteral("machen"));
    // machen has no vocabulary row at all here, which counts as not learned.
    QVERIFY(!machen->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    // Only the irregular verb carries the irregular pill.
    QCOMPARE(gehen->findChildren<VerbTintPill *>().size(), 2);
    QCOMPARE(machen->findChildren<VerbTintPill *>().size(), 0);
}

void VerbHubTest::unreadableTableShowsErrorAndRetries()
{
    VerbScreens f;
    // The file has to go before the hub opens, because the fixture has already written it.
    f.assets.remove();
    // Start the count at zero, so that the reports below come from this hub alone.
    resetClientErrorReports();
    VerbHubPage *hub = f.openHub();
    QTRY_VERIFY(hub->content() && qobject_cast<ErrorView *>(hub->content()));
    QCOMPARE(clientErrorReportCount(), 1);
    // Looks the button up anew at each use, since a retry may replace the error view and its
    // button with it.
    auto retry = [hub] { return hub->content()->findChild<AppButton *>(QStringLiteral("retry")); };
    QVERIFY(retry());
    QTest::mouseClick(retry(), Qt::LeftButton);
    QTRY_VERIFY(!hub->state()->loading());
    QTRY_VERIFY(qobject_cast<ErrorView *>(hub->content()));
    // Reported once, however often the retry fails.
    QCOMPARE(clientErrorReportCount(), 1);
    // With the file back in place the next retry must read it again: a failed load may not be kept
    // as the result.
    f.assets.write(QJsonDocument(smallTable()).toJson());
    QTest::mouseClick(retry(), Qt::LeftButton);
    QTRY_COMPARE(hub->cardTitles().size(), 5);
}

void VerbHubTest::gradeOnTheVerbPageShowsOnReturn()
{
    VerbScreens f;
    // No strength given means no progress row, so the learned count starts at 0.
    f.word(1, QStringLiteral("machen"));
    VerbHubPage *hub = f.openHub();
    QTRY_VERIFY(hub->cardFor(QStringLiteral("machen")));
    QCOMPARE(hub->chipLabels().at(2).at(1), QStringLiteral("Learned · 0"));
    // The click goes to the card itself and has to open the verb's page on the same stack.
    QTest::mouseClick(hub->cardFor(QStringLiteral("machen")), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<VerbDetailPage *>(f.stack.currentWidget()));
    auto *page = qobject_cast<VerbDetailPage *>(f.stack.currentWidget());
    QCOMPARE(page->appBar()->title(), QStringLiteral("machen"));
    QTest::mouseClick(page->card()->knowButton(), Qt::LeftButton);
    // value_or(0) makes a missing progress row fail the check just as strength 0 does.
    QVERIFY(f.strengthOf(1).value_or(0) > 0);
    // A guest's answer leaves no queue row.
    QVERIFY(f.queueRows().isEmpty());
    page->goBack();
    // The hub stayed on the stack below the page, so the same object comes back and must refresh
    // its counts and pills.
    QTRY_COMPARE(f.stack.currentWidget(), hub);
    QTRY_COMPARE(hub->chipLabels().at(2).at(1), QStringLiteral("Learned · 1"));
    QVERIFY(hub->cardFor(QStringLiteral("machen"))->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
}

void VerbHubTest::appStateChangeKeepsTheSearch()
{
    VerbScreens f;
    VerbHubPage *hub = f.openHub();
    QTRY_VERIFY(hub->searchField());
    // The QPointer turns null if the hub deletes the field, so a rebuilt field can't pass for the
    // old one.
    QPointer<SearchField> field = hub->searchField();
    field->edit()->setText(QStringLiteral("geh"));
    QTRY_COMPARE(hub->cardTitles(), QStringList { QStringLiteral("gehen") });
    QVERIFY(!hub->cardFor(QStringLiteral("gehen"))->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    // A sync brought progress for the verb's word.
    f.word(1, QStringLiteral("gehen"), 2);
    // The row was written behind the hub's back; this signal is what tells it to read the progress
    // again.
    Q_EMIT AppState::instance().changed();
    // The card is fetched again on each try and checked for null, as a refresh may replace it.
    QTRY_VERIFY(hub->cardFor(QStringLiteral("gehen"))
        && hub->cardFor(QStringLiteral("gehen"))->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    QCOMPARE(hub->searchField(), field.data());
    QCOMPARE(field->edit()->text(), QStringLiteral("geh"));
    QCOMPARE(hub->cardTitles(), QStringList { QStringLiteral("gehen") });
}

QV_TEST(VerbHubTest)
#include "verb_hub_test.moc"
