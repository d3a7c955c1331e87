/*
 * Checks the small popup that looks up a tapped word: where it is placed, how the tapped text is
 * trimmed before the lookup, and when it opens, gets replaced or closes. Placement and trimming
 * are plain functions, tested by tables without a window. The other tests need the fixture's
 * window and an empty dictionary reply set before the popup opens. Only one popup is open at a
 * time, and openWordPopup and wordPopupOwner are the shared access to it.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"

#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

using namespace lookuptest;

class WordPopupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
    void shownWord_data();
    void shownWord();
    void chipWord_data();
    void chipWord();
    void secondTapReplacesTheFirst();
    void pressOrWheelOutsideCloses();
    void synonymLines();
};

void WordPopupTest::geometry_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("word");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<bool>("above");
    // The popup keeps 8 from the window's sides, so 360 - 16 = 344 wide. It starts 6 below the
    // word, at 100 + 20 + 6 = 126, and the height is what remains: 800 - 120 - 12 - 6 = 662.
    QTest::newRow("narrow window: W - 16 wide at 8")
        << QSize(360, 800) << QRect(100, 100, 40, 20) << QRect(8, 126, 344, 800 - 120 - 12 - 6) << false;
    // Starting at the word's 900, a width of 360 would leave the window, so it moves left to 1000
    // - 8 - 360 = 632.
    QTest::newRow("near the right edge: 8 from it")
        << QSize(1000, 800) << QRect(900, 100, 60, 20) << QRect(632, 126, 360, 662) << false;
    QTest::newRow("near the left edge: at 8")
        << QSize(1000, 800) << QRect(2, 100, 60, 20) << QRect(8, 126, 360, 662) << false;
    // Below the word only 800 - 720 - 18 = 62 would remain, above it 700 - 18 = 682. The rectangle
    // ends 6 above the word, at 694, and so starts at 12.
    QTest::newRow("little below, more above: above")
        << QSize(1000, 800) << QRect(100, 700, 60, 20) << QRect(100, 694 - 682, 360, 682) << true;
    // Both sides offer 72, and a tie goes below. The height is raised to 140 although that runs
    // past the window's bottom edge.
    QTest::newRow("little on both sides: at least 140")
        << QSize(1000, 200) << QRect(100, 90, 60, 20) << QRect(100, 116, 360, 140) << false;
    // Above offers 82 against 62 below, so above wins. With the minimum of 140 the top lies at 94
    // - 140 = -46, outside the window.
    QTest::newRow("little on both sides, above")
        << QSize(1000, 200) << QRect(100, 100, 60, 20) << QRect(100, 94 - 140, 360, 140) << true;
}

void WordPopupTest::geometry()
{
    QFETCH(QSize, window);
    QFETCH(QRect, word);
    QFETCH(QRect, room);
    QFETCH(bool, above);
    const WordPopupGeometry g = wordPopupGeometry(window, word);
    QCOMPARE(g.rect, room);
    QCOMPARE(g.above, above);
}

void WordPopupTest::shownWord_data()
{
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("shown");
    QTest::newRow("apostrophes and a hyphen") << "'Haus'-"
                                              << "Haus";
    QTest::newRow("typographic apostrophe") << "’s"
                                            << "s";
    // Trimming touches the two ends only, so an apostrophe within the word survives.
    QTest::newRow("inner ones stay") << "İstanbul'da"
                                     << "İstanbul'da";
    QTest::newRow("other quotation marks stay") << "„Haus“"
                                                << "„Haus“";
}

void WordPopupTest::shownWord()
{
    QFETCH(QString, tapped);
    QFETCH(QString, shown);
    QCOMPARE(popupWord(tapped), shown);
}

void WordPopupTest::chipWord_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("word");
    QTest::newRow("capital article") << "Die Stadt"
                                     << "Stadt";
    QTest::newRow("two blanks") << "das  Auto"
                                << "Auto";
    // The article goes only when blanks and another word follow it. "Dieb" merely begins with the
    // same letters, and "der" alone would leave nothing to look up.
    QTest::newRow("an article inside a word") << "Dieb"
                                              << "Dieb";
    QTest::newRow("the article alone") << "der"
                                       << "der";
}

void WordPopupTest::chipWord()
{
    QFETCH(QString, chip);
    QFETCH(QString, word);
    QCOMPARE(chipLookupWord(chip), word);
}

void WordPopupTest::secondTapReplacesTheFirst()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    QObject first, second;
    auto *a = new QWidget(&f.window);
    a->setGeometry(10, 10, 50, 20);
    auto *b = new QWidget(&f.window);
    b->setGeometry(10, 300, 50, 20);
    showWordPopup(a, QStringLiteral("eins"), WordPopupRequest { .owner = &first });
    showWordPopup(b, QStringLiteral("zwei"), WordPopupRequest { .owner = &second });
    // A replaced popup may still wait for its deferred deletion. Handling those events first keeps
    // it out of the search below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int shown = 0;
    for (QWidget *w : f.window.findChildren<QWidget *>(QStringLiteral("wordPopup")))
        shown += w->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
    QCOMPARE(wordPopupOwner(), &second);
    QCOMPARE(openWordPopup()->findChild<DictionaryLookupSheet *>()->state()->word(), QStringLiteral("zwei"));
    // The first owner no longer holds the popup, so its request to close has no effect; otherwise
    // a late clean-up by one view would close another view's popup.
    closeWordPopupIfOwner(&first);
    QVERIFY(openWordPopup());
    closeWordPopupIfOwner(&second);
    QVERIFY(!openWordPopup());
    // No window, or a word box without a size: nothing opens.
    showWordPopup(a, QStringLiteral("x"), {}, QRect(0, 0, 0, 0));
    QVERIFY(!openWordPopup());
}

void WordPopupTest::pressOrWheelOutsideCloses()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    auto *word = new QWidget(&f.window);
    word->setGeometry(10, 10, 50, 20);
    auto *button = new QPushButton(QStringLiteral("x"), &f.window);
    button->setGeometry(600, 600, 80, 30);
    button->show();
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    showWordPopup(word, QStringLiteral("Haus"));
    QVERIFY(openWordPopup());
    // A press inside the popup keeps it open.
    QTest::mouseClick(openWordPopup(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(openWordPopup());
    // A press outside closes it and still reaches the button below.
    QTest::mouseClick(button, Qt::LeftButton);
    // The press does two things at once: it closes the popup and still arrives at the button, so
    // clicks goes to 1. The user need not press twice.
    QVERIFY(!openWordPopup());
    QCOMPARE(clicks, 1);
    showWordPopup(word, QStringLiteral("Haus"));
    QWheelEvent wheel(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes straight to the button, outside the popup. A wheel turn closes it because the
    // word could scroll away from under it.
    QCoreApplication::sendEvent(button, &wheel);
    QVERIFY(!openWordPopup());
}

void WordPopupTest::synonymLines()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    // Entries of only blanks or a tab count as empty, so no line remains and the view shrinks to
    // nothing.
    SynonymsView blanks({ QStringLiteral(" "), QString() }, { QStringLiteral("\t") });
    QCOMPARE(blanks.maximumSize(), QSize(0, 0));
    auto *view = new SynonymsView({ QStringLiteral(" "), QStringLiteral("Die Stadt") }, {}, false, &f.window);
    view->move(20, 20);
    view->show();
    QCOMPARE(view->shownSynonyms(), QStringList { "Die Stadt" });
    QVERIFY(view->findChild<QWidget *>(QStringLiteral("synonymsLine")));
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("antonymsLine")));
    QWidget *chip = view->findChild<QWidget *>(QStringLiteral("synonymChip"));
    QVERIFY(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(openWordPopup());
    // The chip shows "Die Stadt" but looks up "Stadt", using the rule tested in chipWord.
    QCOMPARE(openWordPopup()->findChild<DictionaryLookupSheet *>()->state()->word(), QStringLiteral("Stadt"));
    // A popup opened from this chip carries no owner, so closeWordPopupIfOwner with some other
    // view's object is not meant to match it.
    QCOMPARE(wordPopupOwner(), nullptr);
}

QV_TEST(WordPopupTest)
#include "word_popup_test.moc"
