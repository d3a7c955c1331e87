// The learner's own words: adding (blank fields refused, the form after an add), the edit dialog
// (article and level chips, the plural field, what the update sends, Save only with a word and a
// meaning), deleting, the offline page and the list read from the mirror the sync replaced.
#include "support/qv_test.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "vocab/personal_words_page.h"
#include "words_fixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace wordstest;

namespace {

// Collects the words as the cards show them, article included, for example "die Katze". A page
// without content gives an empty list, so the call can be repeated while the page is being built.
QStringList personalShownWords(const PersonalWordsPage *page)
{
    QStringList out;
    if (page->content())
        for (const QLabel *l : page->content()->findChildren<QLabel *>(QStringLiteral("fcWordShown")))
            out << l->text();
    return out;
}

// Finds the edit dialog in the first open overlay. The result is null while no overlay is open, or
// when that overlay holds something else such as a confirmation, so callers poll until it is set.
PersonalWordDialog *personalOpenDialog(QWidget *window)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOn(window);
    return open.isEmpty() ? nullptr : open.first()->findChild<PersonalWordDialog *>();
}

// Finds a card by its wordId property, since all cards share one object name. Callers use the
// result at once, so the id must belong to a word that is already on the page.
QWidget *personalWordCard(const PersonalWordsPage *page, qint64 id)
{
    if (page->content())
        for (QWidget *card : page->content()->findChildren<QWidget *>(QStringLiteral("fcWordCard")))
            if (card->property("wordId").toLongLong() == id)
                return card;
    return nullptr;
}

// Builds one word of the sync's reply. The meaning is derived from the word, so "Baum" gets
// "Baum-fa", and an article that is not given goes out as an empty string, not as JSON null.
QJsonObject personalItem(qint64 id, const QString &word, const QString &article = QString())
{
    return QJsonObject { { "id", id }, { "word_de", word }, { "article", article },
        { "translation_fa", word + QStringLiteral("-fa") }, { "reviewed", false } };
}

} // namespace

// The tests work with two sources: the local mirror, filled through f.personal before the page
// opens, and the fake server, which takes the changes. The page lists the mirror, so a change
// becomes visible only after the request succeeded and the following sync (offline_state) rewrote
// it. A test that expects a changed list must therefore script offline_state as well as check the
// request.
class PersonalWordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blankFieldsSendNothing_data();
    void blankFieldsSendNothing();
    void addSendsTheWordAndShowsItAfterTheSync();
    void failedAddKeepsTheFields();
    void articleChoiceOnlyForGerman_data();
    void articleChoiceOnlyForGerman();
    void editDialog_data();
    void editDialog();
    void saveOnlyWithWordAndMeaning();
    void deleteAfterConfirmation_data();
    void deleteAfterConfirmation();
    void offlineTheListStaysReadable();
};

void PersonalWordsTest::blankFieldsSendNothing_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("meaning");
    // Each row leaves at least one required field blank. "   " and " " count as blank just like an
    // empty string, so testing the raw text for emptiness would let the second row through.
    QTest::newRow("no word") << ""
                             << "خانه";
    QTest::newRow("blank meaning") << "Haus"
                                   << "   ";
    QTest::newRow("both blank") << " "
                                << "";
}

void PersonalWordsTest::blankFieldsSendNothing()
{
    QFETCH(QString, word);
    QFETCH(QString, meaning);
    WordsFixture f;
    f.signIn();
    auto *page = f.open(new PersonalWordsPage);
    page->field(QStringLiteral("fcWordDe"))->setText(word);
    page->field(QStringLiteral("fcWordFa"))->setText(meaning);
    qvtest::tap(page->addButton());
    // The refusal is awaited through its toast. Only then does a count of 0 mean that the tap was
    // handled without a request.
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("fc_add_required"))));
    QCOMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 0);
}

void PersonalWordsTest::addSendsTheWordAndShowsItAfterTheSync()
{
    WordsFixture f;
    f.signIn();
    f.personal(1, QStringLiteral("Baum"));
    // The reply has to repeat Baum, because the sync replaces the whole mirror: with Katze alone,
    // Baum would vanish from the list.
    f.server.on(QStringLiteral("offline_state"),
        Reply::ok(personalState({ personalItem(1, QStringLiteral("Baum")),
            personalItem(2, QStringLiteral("Katze"), QStringLiteral("die")) })));
    auto *page = f.open(new PersonalWordsPage);
    QCOMPARE(personalShownWords(page), QStringList { QStringLiteral("Baum") });
    qvtest::tap(page->content()->findChild<AppButton *>(QStringLiteral("fcArticle_die")));
    // The choice is awaited before anything is typed, so the fields are filled only once the
    // page's state holds the article.
    QTRY_COMPARE(page->state()->article, QStringLiteral("die"));
    // The blanks around the word and after the example must be gone in the request: " Katze " is
    // sent as "Katze".
    page->field(QStringLiteral("fcWordDe"))->setText(QStringLiteral(" Katze "));
    page->field(QStringLiteral("fcWordFa"))->setText(QStringLiteral("گربه"));
    page->field(QStringLiteral("fcExample"))->setText(QStringLiteral("Die Katze schläft. "));
    qvtest::tap(page->addButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 1);
    QCOMPARE(f.server.last(QStringLiteral("vocab_custom_add")).json(),
        (QJsonObject { { "word_de", "Katze" }, { "translation_fa", "گربه" }, { "article", "die" },
            { "example_de", "Die Katze schläft." } }));
    // The list follows the mirror, which the sync after the add replaced.
    QTRY_COMPARE(personalShownWords(page), (QStringList { QStringLiteral("Baum"), QStringLiteral("die Katze") }));
    // Only the fact that a sync ran matters here, so the check leaves open how many there were.
    QVERIFY(f.server.count(QStringLiteral("offline_state")) >= 1);
    // The add is over once busy() falls, so the toast can be checked without another wait.
    QTRY_VERIFY(!page->state()->busy());
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("fc_added"))));
    // The three fields are empty; the article stays chosen.
    QTRY_VERIFY(page->field(QStringLiteral("fcWordDe")) && page->field(QStringLiteral("fcWordDe"))->text().isEmpty());
    QVERIFY(page->field(QStringLiteral("fcWordFa"))->text().isEmpty());
    QVERIFY(page->field(QStringLiteral("fcExample"))->text().isEmpty());
    // The button's kind carries the selection: primary is the chosen article, secondary one that
    // is not chosen.
    QCOMPARE(page->content()->findChild<AppButton *>(QStringLiteral("fcArticle_die"))->kind(), BtnKind::primary);
    QCOMPARE(page->content()->findChild<AppButton *>(QStringLiteral("fcArticle_none"))->kind(), BtnKind::secondary);
}

// A refused add must not cost the learner what was typed: both fields keep their text, the
// server's message is shown and no sync follows, as nothing changed on the server.
void PersonalWordsTest::failedAddKeepsTheFields()
{
    WordsFixture f;
    f.signIn();
    f.server.on(QStringLiteral("vocab_custom_add"), Reply::fail(QStringLiteral("Schon da"), 409));
    auto *page = f.open(new PersonalWordsPage);
    page->field(QStringLiteral("fcWordDe"))->setText(QStringLiteral("Haus"));
    page->field(QStringLiteral("fcWordFa"))->setText(QStringLiteral("خانه"));
    qvtest::tap(page->addButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 1);
    // The server counts the request when it arrives, before the page has its answer. Waiting for
    // busy() to fall makes sure that the fields are read after the failure was handled.
    QTRY_VERIFY(!page->state()->busy());
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Schon da")));
    QCOMPARE(page->field(QStringLiteral("fcWordDe"))->text(), QStringLiteral("Haus"));
    QCOMPARE(page->field(QStringLiteral("fcWordFa"))->text(), QStringLiteral("خانه"));
    QCOMPARE(f.server.count(QStringLiteral("offline_state")), 0);
}

void PersonalWordsTest::articleChoiceOnlyForGerman_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("articles");
    QTest::newRow("German") << "de" << true;
    QTest::newRow("English") << "en" << false;
    QTest::newRow("Turkish") << "tr" << false;
}

void PersonalWordsTest::articleChoiceOnlyForGerman()
{
    QFETCH(QString, lang);
    QFETCH(bool, articles);
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), lang);
    // The word has the article "der" in every row, also in English and Turkish, where the dialog
    // offers no article buttons. The update can contain it there only if the dialog keeps the
    // stored value.
    f.personal(1, QStringLiteral("house"), 0, false, QString(), { { "article", "der" } });
    auto *page = f.open(new PersonalWordsPage);
    QCOMPARE(page->content()->findChild<QWidget *>(QStringLiteral("fcArticles")) != nullptr, articles);
    qvtest::tap(personalWordCard(page, 1)->findChild<QWidget *>(QStringLiteral("fcEdit")));
    PersonalWordDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = personalOpenDialog(&f.window)));
    // The dialog follows the same rule as the add form: article buttons for German and none for
    // the other two languages.
    QTRY_COMPARE(dialog->findChild<QWidget *>(QStringLiteral("fcEditArticles")) != nullptr, articles);
    // Saved as it was: the stored article goes back unchanged.
    qvtest::tap(dialog->saveButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_update")), 1);
    QCOMPARE(
        f.server.last(QStringLiteral("vocab_custom_update")).json().value("article").toString(), QStringLiteral("der"));
}

// Each row gives the language and the stored level, one action of the learner, what the dialog
// must show before it, and the exact update that must follow.
void PersonalWordsTest::editDialog_data()
{
    QTest::addColumn<QString>("lang");
    // An empty level stands for a word stored without one; the chip expected as selected is then
    // empty too.
    QTest::addColumn<QString>("level");
    // What the learner does: "save", "meaning" (a new meaning, then save), "clear level" (a tap
    // on the selected chip, then save), "cancel", "dismiss".
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("pluralField");
    QTest::addColumn<QString>("selectedChip");
    // The update sent, or empty for none.
    QTest::addColumn<QJsonObject>("sent");
    // This is the full update for the word the test stores. An edit sends every field and not just
    // the changed one, so the other rows copy this object and alter a single key.
    const QJsonObject base { { "id", 4 }, { "word_de", "Hund" }, { "article", "der" }, { "plural", "Hunde" },
        { "translation_fa", "سگ" }, { "example_de", "Der Hund bellt." },
        { "example_fa", "سگ پارس می‌کند." }, { "level", "A2" } };
    QJsonObject meaning = base;
    meaning.insert(QStringLiteral("translation_fa"), QStringLiteral("سگ خانگی"));
    QJsonObject noLevel = base;
    // Clearing a level sends the key with null. A body without the key would not compare equal, so
    // dropping it is no substitute.
    noLevel.insert(QStringLiteral("level"), QJsonValue::Null);
    QJsonObject zh = base;
    zh.insert(QStringLiteral("level"), QStringLiteral("A1"));
    QTest::newRow("German, saved with a new meaning") << "de"
                                                      << "A2"
                                                      << "meaning" << true << "A2" << meaning;
    // The dialog hides the plural for Chinese, yet "Hunde" must still be in the update: a field
    // that is not shown may not erase what is stored.
    QTest::newRow("Chinese: no plural field, the stored plural sent") << "zh"
                                                                      << "A1"
                                                                      << "save" << false << "A1" << zh;
    QTest::newRow("no level: no chip, level null") << "de"
                                                   << ""
                                                   << "save" << true << "" << noLevel;
    // The chips work as a toggle: a tap on the selected A2 leaves no level, so the expected update
    // is the same as for a word that never had one.
    QTest::newRow("the selected chip again clears the level") << "de"
                                                              << "A2"
                                                              << "clear level" << true << "A2" << noLevel;
    // An empty object means that no update may reach the server, and the test then takes its early
    // return.
    QTest::newRow("cancel sends nothing") << "de"
                                          << "A2"
                                          << "cancel" << true << "A2" << QJsonObject();
    QTest::newRow("a tap outside sends nothing") << "de"
                                                 << "A2"
                                                 << "dismiss" << true << "A2" << QJsonObject();
}

// Stores the word, opens its dialog, checks what it shows at first, carries out the row's action
// and compares the update. The first checks must come before the action, since a tap on a chip
// changes the selection.
void PersonalWordsTest::editDialog()
{
    QFETCH(QString, lang);
    QFETCH(QString, level);
    QFETCH(QString, action);
    QFETCH(bool, pluralField);
    QFETCH(QString, selectedChip);
    QFETCH(QJsonObject, sent);
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), lang);
    // An empty level is passed as a null QVariant and not as an empty string, so the row has no
    // level at all.
    f.personal(4, QStringLiteral("Hund"), 0, false, QString(),
        { { "article", "der" }, { "plural", "Hunde" }, { "ex_de", "Der Hund bellt." },
            { "ex_fa", "سگ پارس می‌کند." }, { "level", level.isEmpty() ? QVariant() : QVariant(level) } });
    // The meaning is written straight into the mirror's row. This has to happen before the page
    // opens and reads it, because the expected update contains this text.
    LocalDb::instance().execute(QStringLiteral("UPDATE personal_vocab SET tr_fa = 'سگ' WHERE id = 4"));
    auto *page = f.open(new PersonalWordsPage);
    qvtest::tap(personalWordCard(page, 4)->findChild<QWidget *>(QStringLiteral("fcEdit")));
    PersonalWordDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = personalOpenDialog(&f.window)));
    QCOMPARE(dialog->field(QStringLiteral("fcEditPlural")) != nullptr, pluralField);
    QCOMPARE(dialog->field(QStringLiteral("fcEditWord"))->text(), QStringLiteral("Hund"));
    QStringList selected;
    // The prefix "fcEditLevel_" has 12 characters, so mid(12) turns "fcEditLevel_A2" into "A2".
    // All selected chips are collected, which means that two selected at once would fail as well.
    for (QWidget *chip : dialog->findChildren<QWidget *>())
        if (chip->objectName().startsWith(QLatin1String("fcEditLevel_")) && chip->property("selected").toBool())
            selected << chip->objectName().mid(12);
    QCOMPARE(selected, selectedChip.isEmpty() ? QStringList() : QStringList { selectedChip });
    // Only the label differs for Chinese: the chip reads HSK 1, while its name and the level in
    // the update stay A1.
    if (lang == QLatin1String("zh"))
        QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("fcEditLevel_A1"))->property("label").toString(),
            QStringLiteral("HSK 1"));
    if (action == QLatin1String("meaning")) {
        dialog->field(QStringLiteral("fcEditMeaning"))->setText(QStringLiteral(" سگ خانگی "));
        qvtest::tap(dialog->saveButton());
    } else if (action == QLatin1String("clear level")) {
        qvtest::tap(dialog->findChild<QWidget *>(QStringLiteral("fcEditLevel_") + level));
        // The chip is looked up again on each try instead of being kept in a pointer, so the wait
        // also holds if the tap rebuilds the chips.
        QTRY_VERIFY(dialog->findChild<QWidget *>(QStringLiteral("fcEditLevel_") + level)
            && !dialog->findChild<QWidget *>(QStringLiteral("fcEditLevel_") + level)->property("selected").toBool());
        qvtest::tap(dialog->saveButton());
    } else if (action == QLatin1String("save")) {
        qvtest::tap(dialog->saveButton());
    } else if (action == QLatin1String("cancel")) {
        qvtest::tap(dialog->cancelButton());
    } else {
        ModalOverlay *overlay = ModalOverlay::openOn(&f.window).first();
        // The point lies in the overlay's own corner, beside the dialog, so the click counts as
        // one outside it.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // All five actions close the dialog, whether or not something is sent.
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    if (sent.isEmpty()) {
        // A count read right after the dialog closed could be 0 just because a request was still
        // on its way, so the test waits for the server first.
        QVERIFY(f.server.waitDelivered());
        QCOMPARE(f.server.count(QStringLiteral("vocab_custom_update")), 0);
        return;
    }
    // After the update come the toast and a sync, which brings the change into the mirror.
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_update")), 1);
    QCOMPARE(f.server.last(QStringLiteral("vocab_custom_update")).json(), sent);
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("fc_saved"))));
    QTRY_VERIFY(f.server.count(QStringLiteral("offline_state")) >= 1);
}

void PersonalWordsTest::saveOnlyWithWordAndMeaning()
{
    WordsFixture f;
    f.signIn();
    f.personal(4, QStringLiteral("Hund"));
    auto *page = f.open(new PersonalWordsPage);
    qvtest::tap(personalWordCard(page, 4)->findChild<QWidget *>(QStringLiteral("fcEdit")));
    PersonalWordDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = personalOpenDialog(&f.window)));
    QVERIFY(dialog->saveButton()->isEnabled());
    dialog->field(QStringLiteral("fcEditWord"))->setText(QStringLiteral("  "));
    // This is checked without waiting: the button must follow the text at once, while setText is
    // still the last thing that happened.
    QVERIFY(!dialog->saveButton()->isEnabled());
    // A tap on the disabled button keeps the dialog and the changes.
    qvtest::tap(dialog->saveButton());
    // A tap that was wrongly accepted would get its chance to close the dialog here, before the
    // overlays are counted.
    QCoreApplication::processEvents();
    QCOMPARE(ModalOverlay::openOn(&f.window).size(), 1);
    dialog->field(QStringLiteral("fcEditWord"))->setText(QStringLiteral("Hündin"));
    QVERIFY(dialog->saveButton()->isEnabled());
    // The word is valid again at this point, so the button can only be disabled because of the
    // empty meaning.
    dialog->field(QStringLiteral("fcEditMeaning"))->setText(QString());
    QVERIFY(!dialog->saveButton()->isEnabled());
    dialog->field(QStringLiteral("fcEditMeaning"))->setText(QStringLiteral("سگ ماده"));
    qvtest::tap(dialog->saveButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_update")), 1);
    QCOMPARE(f.server.last(QStringLiteral("vocab_custom_update")).json().value("word_de").toString(),
        QStringLiteral("Hündin"));
}

void PersonalWordsTest::deleteAfterConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void PersonalWordsTest::deleteAfterConfirmation()
{
    QFETCH(bool, confirm);
    WordsFixture f;
    f.signIn();
    f.personal(4, QStringLiteral("Hund"), 0, false, QString(), { { "article", "der" } });
    // The mirror is empty after this sync, which is what takes the word off the page in the
    // confirmed row. The cancelled row expects the word to stay.
    f.server.on(QStringLiteral("offline_state"), Reply::ok(personalState({})));
    auto *page = f.open(new PersonalWordsPage);
    qvtest::tap(personalWordCard(page, 4)->findChild<QWidget *>(QStringLiteral("fcDelete")));
    ModalOverlay *overlay = nullptr;
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty() && (overlay = ModalOverlay::openOn(&f.window).first()));
    QCOMPARE(overlay->findChild<QLabel *>(QStringLiteral("title"))->text(), textFor(QStringLiteral("fc_delete_title")));
    // Both rows share the way to the question and part only here, by the button that is tapped.
    qvtest::tap(overlay->findChild<AppButton *>(confirm ? QStringLiteral("confirm") : QStringLiteral("cancel")));
    if (!confirm) {
        QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
        // As nothing is expected to arrive, the server gets time for a late request before the
        // count is read.
        QVERIFY(f.server.waitDelivered());
        QCOMPARE(f.server.count(QStringLiteral("vocab_custom_delete")), 0);
        QCOMPARE(personalShownWords(page), QStringList { QStringLiteral("der Hund") });
        return;
    }
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_delete")), 1);
    QCOMPARE(f.server.last(QStringLiteral("vocab_custom_delete")).json(), (QJsonObject { { "id", 4 } }));
    // The card goes once the sync has emptied the mirror, and the page then shows its note for an
    // empty list.
    QTRY_VERIFY(personalShownWords(page).isEmpty());
    QVERIFY(page->content()->findChild<QLabel *>(QStringLiteral("fcPersonalEmpty")));
}

void PersonalWordsTest::offlineTheListStaysReadable()
{
    WordsFixture f;
    f.signIn();
    // The app goes offline before the page is built, so the word on it can only come from the
    // mirror.
    AppState::instance().setOnline(false);
    f.personal(4, QStringLiteral("Hund"));
    auto *page = f.open(new PersonalWordsPage);
    QCOMPARE(personalShownWords(page), QStringList { QStringLiteral("Hund") });
    QVERIFY(!page->addButton()->isEnabled());
    QCOMPARE(page->addButton()->shownText(), textFor(QStringLiteral("needs_internet")));
    // The buttons of a card are locked like the add button, since editing and deleting need the
    // server too.
    QVERIFY(!personalWordCard(page, 4)->findChild<QWidget *>(QStringLiteral("fcEdit"))->isEnabled());
    QVERIFY(!personalWordCard(page, 4)->findChild<QWidget *>(QStringLiteral("fcDelete"))->isEnabled());
    // Back online, the page offers the changes again.
    AppState::instance().setOnline(true);
    // The page has to react to the change by itself, without being opened again. The button is
    // fetched anew on each try because the page may rebuild it.
    QTRY_VERIFY(page->addButton() && page->addButton()->isEnabled());
}

QV_TEST(PersonalWordsTest)
#include "personal_words_test.moc"
