/*
 * Tests the pet wardrobe at three levels: its state object alone, the page built around that
 * state, and the sheet opened from the pet home. Nearly all cases start from one JSON pet,
 * dressedPet, and change single fields of it through its argument. Choices reach the state through
 * tile taps and typing or by direct calls, and save then sends the difference from the starting
 * pet to a scripted server. The checks follow the result onwards: the request body, the pet handed
 * to the callback, the closing of the sheet, the offline queue and the pet shown at home.
 */
#include "pet_home_fixture.h"
#include "pet_screens/pet_wardrobe_page.h"
#include "api/api_errors.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

using namespace pettest;

// The wardrobe: the choices it offers, the save button's rule, what save sends (online, refused
// and offline), and the sheet from the pet home.
class PetWardrobeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and after each data row, also when a check
    // failed, so a row that switches the UI to Persian does not leak into the next one.
    void cleanup();

    void itemsByUnlockOrder();
    void startsFromThePet_data();
    void startsFromThePet();
    void saveButtonRule_data();
    void saveButtonRule();
    void sendsOnlyTheChanges_data();
    void sendsOnlyTheChanges();
    void nameFieldTakesSixteen();
    void slotsWithoutItems();
    void headerTexts_data();
    void headerTexts();
    void barsFillAtLeastThreePercent_data();
    void barsFillAtLeastThreePercent();
    void langsOfOtherLanguagesSkipped();
    void unknownServerValuesShowNoKeys();
    void refusedSaveKeepsTheSheet();
    void offlineSaveQueuesOneCustomize();
    void savedPetReachesThePetHome();
    void screens();
};

namespace {

// The starting pet for most cases: fox, teal, sky theme, crown, nothing on face or neck. The
// numbers under unlock decide the order of the choices, and the empty neck object stands for a
// slot with nothing to offer.
QJsonObject dressedPet(const QJsonObject &extra = {})
{
    QJsonObject map = petWith({ { "name", "Mochi" }, { "skin", "teal" },
        { "look", QJsonObject { { "species", "fox" }, { "theme", "sky" }, { "hat", "crown" } } },
        { "unlock",
            QJsonObject { { "theme", QJsonObject { { "auto", 1 }, { "sky", 1 }, { "galaxy", 5 }, { "night", 3 } } },
                { "hat", QJsonObject { { "party", 2 }, { "crown", 4 } } },
                { "face", QJsonObject { { "shades", 3 }, { "glasses", 2 } } }, { "neck", QJsonObject {} } } },
        { "stage", 3 }, { "stage_count", 6 }, { "age_days", 12 }, { "growth", 40.4 }, { "stage_to", 60 },
        { "progress", 0.5 }, { "correct_total", 23 } });
    // Each entry of extra replaces a whole top-level value; nothing is merged. Passing a look that
    // holds just a species therefore also drops the theme and the hat.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Finds a tile by object name and gives null when there is none, which some tests use to prove
// that a chip is absent. Names are petSpecies_ plus the species, or petChoice_ plus slot,
// underscore and item; an empty item, as in petChoice_hat_, is the slot's none chip.
CustomizeItemTile *tile(QWidget *page, const QString &name)
{
    return page->findChild<CustomizeItemTile *>(name);
}

void tap(QWidget *w)
{
    // A failed check here marks the test as failed but returns from this helper alone, so the
    // calling test still runs its next lines.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

void PetWardrobeTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
}

// Choices come sorted by their unlock number, not by name: auto 1, sky 1, night 3, galaxy 5,
// although galaxy precedes night alphabetically.
void PetWardrobeTest::itemsByUnlockOrder()
{
    const PetState pet(dressedPet());
    QCOMPARE(petWardrobeItems(pet, "theme"), QStringList({ "auto", "sky", "night", "galaxy" }));
    QCOMPARE(petWardrobeItems(pet, "hat"), QStringList({ "party", "crown" }));
    QCOMPARE(petWardrobeItems(pet, "face"), QStringList({ "glasses", "shades" }));
    QVERIFY(petWardrobeItems(pet, "neck").isEmpty());
    // An unlock value that is not an object, here a string, counts as nothing unlocked.
    QVERIFY(petWardrobeItems(PetState(petWith({ { "unlock", "none" } })), "hat").isEmpty());
    QCOMPARE(petItemEmoji("shades"), QStringLiteral("🕶️"));
    QCOMPARE(petItemEmoji("sky"), QStringLiteral("🌤️"));
    // An item without an emoji gives an empty string; the page then has to label such an item by
    // other means, which unknownServerValuesShowNoKeys checks with the same cape.
    QVERIFY(petItemEmoji("cape").isEmpty());
}

void PetWardrobeTest::startsFromThePet_data()
{
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("hat");
    QTest::newRow("dressed") << dressedPet() << "Mochi" << "fox" << "teal" << "sky" << "crown";
    // A pet with no name, no skin, no theme and a species the app does not know. Each gap must be
    // filled with a default: Quori, navy, auto and panda. The hat has no default and stays off.
    QJsonObject bare = petWith({});
    bare.remove("name");
    bare.remove("skin");
    bare.insert("look", QJsonObject { { "species", "unicorn" } });
    QTest::newRow("bare, unknown species") << bare << "Quori" << "panda" << "navy" << "auto" << "";
}

void PetWardrobeTest::startsFromThePet()
{
    QFETCH(QJsonObject, pet);
    QFETCH(QString, name);
    QFETCH(QString, species);
    QFETCH(QString, skin);
    QFETCH(QString, theme);
    QFETCH(QString, hat);
    // The second argument is the callback that takes the saved pet; it can be empty here because
    // nothing is saved.
    PetWardrobePageState s { PetState(pet), {} };
    QCOMPARE(s.nameText(), name);
    QCOMPARE(s.species(), species);
    QCOMPARE(s.skin(), skin);
    // value_or turns a missing choice into an empty string, so the rows can write "no hat" as "".
    QCOMPARE(s.choice("theme").value_or(""), theme);
    QCOMPARE(s.choice("hat").value_or(""), hat);
    // Filling gaps with defaults must not count as a change; otherwise the bare pet would open
    // with save enabled and send values nobody picked.
    QVERIFY(!s.canSave());
    QVERIFY(s.changedKeys().isEmpty());
}

// Save needs a name that is not blank and at least one difference from the starting pet. Picks are
// written as slot:item, with an empty item for the none chip.
void PetWardrobeTest::saveButtonRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("untouched") << "Mochi" << QStringList() << false;
    QTest::newRow("only spaces") << "   " << QStringList() << false;
    // The blank name wins over a real change: the new hat alone would enable saving, but three
    // spaces trim to nothing.
    QTest::newRow("only spaces with a new hat") << "   " << QStringList { "hat:party" } << false;
    QTest::newRow("surrounding spaces") << "  Mochi " << QStringList() << false;
    QTest::newRow("new name") << "Bo" << QStringList() << true;
    QTest::newRow("new species") << "Mochi" << QStringList { "species:otter" } << true;
    // What counts is the final choice, not whether something was touched: fox to otter and back to
    // fox, teal to golden and back to teal, leaves no difference.
    QTest::newRow("old species and skin again") << "Mochi"
                                                << QStringList { "species:otter", "skin:golden", "species:fox", "skin:teal" }
                                                << false;
    QTest::newRow("hat off and on again") << "Mochi" << QStringList { "hat:", "hat:crown" } << false;
    QTest::newRow("theme") << "Mochi" << QStringList { "theme:galaxy" } << true;
}

void PetWardrobeTest::saveButtonRule()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, picks);
    QFETCH(bool, enabled);
    Fixture f;
    PetWardrobePage page(PetState(dressedPet()), {});
    page.resize(560, 900);
    page.show();
    QVERIFY(!page.saveButton()->isEnabled());
    // With the old name selected, the typed text replaces it instead of being added to it. Rows
    // that type Mochi thus end on the starting name.
    page.nameField()->selectAll();
    QTest::keyClicks(page.nameField(), typed);
    // Turns a pick into a tile name: "species:otter" loses its first 8 characters and becomes
    // petSpecies_otter, "hat:" becomes petChoice_hat_. The pick is copied first because replace
    // changes the string it is called on.
    for (const QString &pick : picks)
        tap(tile(&page, (pick.startsWith("species:") ? QStringLiteral("petSpecies_") + pick.mid(8) : QStringLiteral("petChoice_") + QString(pick).replace(':', '_'))));
    // The state's rule and the button are compared separately, so a button that misses an update
    // fails even when the rule is right.
    QCOMPARE(page.state()->canSave(), enabled);
    QCOMPARE(page.saveButton()->isEnabled(), enabled);
}

void PetWardrobeTest::sendsOnlyTheChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("trimmed name") << "  Bo  " << QStringList() << QStringList { "name" } << QJsonObject { { "name", "Bo" } };
    // Taking the hat off is sent as an explicit null. Leaving the key out would be the same body
    // as an unchanged hat.
    QTest::newRow("hat off is null") << "Mochi" << QStringList { "hat:" } << QStringList { "hat" }
                                     << QJsonObject { { "hat", QJsonValue::Null } };
    // The picks run from neck back to species, yet the keys must come out in the fixed order from
    // name to neck. The order is proved by the key list, since JSON objects compare equal whatever
    // the order of their keys.
    QTest::newRow("everything, in order") << "Rex"
                                          << QStringList { "neck:scarf", "face:glasses", "hat:party", "theme:night",
                                                 "skin:navy", "species:dragon" }
                                          << QStringList { "name", "species", "skin", "theme", "hat", "face", "neck" }
                                          << QJsonObject { { "name", "Rex" }, { "species", "dragon" }, { "skin", "navy" },
                                                 { "theme", "night" }, { "hat", "party" }, { "face", "glasses" },
                                                 { "neck", "scarf" } };
}

void PetWardrobeTest::sendsOnlyTheChanges()
{
    QFETCH(QString, name);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, keys);
    QFETCH(QJsonObject, body);
    Fixture f;
    f.store().setUserId(7);
    f.server.on("pet_customize", Reply::ok(dressedPet({ { "name", "Saved" } })));
    QList<PetState> handed;
    int closes = 0;
    // The state is used without a page, so picks need no tile: the last row can choose a scarf
    // although dressedPet unlocks nothing for the neck.
    PetWardrobePageState s { PetState(dressedPet()), [&](const PetState &p) { handed << p; } };
    s.setCloser([&] { ++closes; });
    s.setNameText(name);
    for (const QString &pick : picks)
        s.choose(pick);
    // Read before saving, while the differences from the starting pet are still pending.
    QCOMPARE(s.changedKeys(), keys);
    qvtest::awaitTask(s.save());
    QCOMPARE(f.server.count("pet_customize"), 1);
    QCOMPARE(f.server.last("pet_customize").json(), body);
    QCOMPARE(handed.size(), 1);
    // The pet handed on is the one in the server's reply, named Saved, and not a copy built from
    // the typed name.
    QCOMPARE(handed.first().name(), QStringLiteral("Saved"));
    QCOMPARE(closes, 1);
    QVERIFY(!s.isSaving());
}

void PetWardrobeTest::nameFieldTakesSixteen()
{
    PetWardrobePage page(PetState(dressedPet()), {});
    page.show();
    page.nameField()->clear();
    // Seventeen letters, a to q; the field drops the q, and the state must hold the same sixteen.
    QTest::keyClicks(page.nameField(), QStringLiteral("abcdefghijklmnopq"));
    QCOMPARE(page.nameField()->text(), QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(page.state()->nameText(), QStringLiteral("abcdefghijklmnop"));
    // The state keeps the limit too, whatever reaches it.
    page.state()->setNameText(QString(40, QLatin1Char('x')));
    QCOMPARE(page.state()->nameText().size(), 16);
}

void PetWardrobeTest::slotsWithoutItems()
{
    PetWardrobePage page(PetState(dressedPet()), {});
    // The neck has no items: only the none chip. Themes have no none chip.
    QVERIFY(tile(&page, "petChoice_neck_"));
    // The .+ asks for at least one character after the slot, so the none chip, whose name ends at
    // the underscore, is not counted.
    QCOMPARE(page.findChildren<CustomizeItemTile *>(QRegularExpression("^petChoice_neck_.+")).size(), 0);
    QVERIFY(!tile(&page, "petChoice_theme_"));
    QCOMPARE(page.findChildren<CustomizeItemTile *>(QRegularExpression("^petChoice_theme_.+")).size(), 4);
    QVERIFY(tile(&page, "petChoice_hat_crown")->isSelected());
    QVERIFY(!tile(&page, "petChoice_hat_")->isSelected());
    QVERIFY(tile(&page, "petChoice_face_")->isSelected());
    QCOMPARE(page.findChildren<CustomizeItemTile *>(QRegularExpression("^petSpecies_")).size(), 9);
    QCOMPARE(page.findChildren<CustomizeItemTile *>(QRegularExpression("^petChoice_skin_")).size(), 5);

    // The defaults unlock only themes: hat, face and neck show only their none chips.
    PetWardrobePage plain(PetState::defaults(), {});
    for (const char *slot : { "hat", "face", "neck" }) {
        QVERIFY(tile(&plain, QStringLiteral("petChoice_%1_").arg(slot)));
        QCOMPARE(plain.findChildren<CustomizeItemTile *>(QRegularExpression(QStringLiteral("^petChoice_%1_.+").arg(slot))).size(), 0);
    }
    // The preview wears the choice at once.
    tap(tile(&page, "petChoice_hat_party"));
    QCOMPARE(page.preview()->look().hat, std::optional<QString>("party"));
    tap(tile(&page, "petChoice_hat_"));
    // The none chip must clear the hat to no value; an empty string would be a different look and
    // would fail here.
    QCOMPARE(page.preview()->look().hat, std::nullopt);
}

void PetWardrobeTest::headerTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<QString>("stageLine");
    QTest::addColumn<QString>("toNext");
    QTest::addColumn<QString>("age");
    // Growth 40.4 towards 60 leaves 19.6 points, shown as the whole number 20.
    QTest::newRow("en") << "en" << dressedPet() << "Toddler · Stage 3 of 6" << "20 points to the next stage" << "12 days old";
    QJsonObject top = dressedPet();
    top.remove("stage_to");
    top.remove("stage_count");
    top.remove("age_days");
    // Without stage_to there is no next stage to count towards, so the line says fully grown. The
    // missing stage count falls back to 6 and the missing age to 0.
    QTest::newRow("no stage_to") << "en" << top << "Toddler · Stage 3 of 6" << "Fully grown!" << "0 days old";
    // Growth 70 is already past 60; the difference of -10 is held at 0 and never shown as a
    // negative number.
    QTest::newRow("fa digits") << "fa" << dressedPet({ { "growth", 70 } })
                               << QString::fromUtf8("نوپا · مرحله‌ی ۳ از ۶") << QString::fromUtf8("۰ امتیاز تا مرحله‌ی بعد")
                               << QString::fromUtf8("۱۲ روزه");
}

void PetWardrobeTest::headerTexts()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, pet);
    QFETCH(QString, stageLine);
    QFETCH(QString, toNext);
    QFETCH(QString, age);
    setUiLanguageCode(lang);
    PetWardrobePage page { PetState(pet), {} };
    // Zero-width non-joiners are removed here and from the expected texts below, so the Persian
    // rows compare the visible letters and digits and not the joining marks.
    const auto text = [&](const char *name) { return page.findChild<QLabel *>(name)->text().remove(QChar(0x200C)); };
    QCOMPARE(text("petStageLine"), QString(stageLine).remove(QChar(0x200C)));
    QCOMPARE(text("petToNext"), QString(toNext).remove(QChar(0x200C)));
    QCOMPARE(text("petAgeLine"), QString(age).remove(QChar(0x200C)));
}

void PetWardrobeTest::barsFillAtLeastThreePercent_data()
{
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<double>("growth");
    QTest::addColumn<double>("bond");
    // Bars take a fraction from 0 to 1 but never go below 0.03, so an empty one still shows a
    // sliver. Bond arrives as a percentage: 64 gives 0.64.
    QTest::newRow("progress 0, bond 0") << dressedPet({ { "progress", 0 }, { "traits", QJsonObject { { "bond", 0 } } } }) << 0.03 << 0.03;
    QTest::newRow("halfway, bond 64") << dressedPet({ { "traits", QJsonObject { { "bond", 64 } } } }) << 0.5 << 0.64;
    // Progress 1.7 is held at 1.0. A pet without a bond value is treated as having 30, hence 0.3.
    QTest::newRow("beyond, no bond") << dressedPet({ { "progress", 1.7 }, { "traits", QJsonObject {} } }) << 1.0 << 0.3;
    QTest::newRow("negative") << dressedPet({ { "progress", -2 }, { "traits", QJsonObject { { "bond", -5 } } } }) << 0.03 << 0.03;
}

void PetWardrobeTest::barsFillAtLeastThreePercent()
{
    QFETCH(QJsonObject, pet);
    QFETCH(double, growth);
    QFETCH(double, bond);
    PetWardrobePage page { PetState(pet), {} };
    QCOMPARE(page.findChild<ProgressBar *>("petGrowthBar")->value(), growth);
    QCOMPARE(page.findChild<ProgressBar *>("petBondBar")->value(), bond);
}

void PetWardrobeTest::langsOfOtherLanguagesSkipped()
{
    PetWardrobePage page { PetState(dressedPet({ { "langs",
                               QJsonArray { QJsonObject { { "lang", "fr" }, { "level", "A1" } },
                                   QJsonObject { { "lang", "tr" }, { "level", "A2" } }, QJsonObject { { "lang", "zh" } }, 5 } } })),
        {} };
    QVERIFY(page.findChild<QLabel *>("petSection_pet_langs_title"));
    QCOMPARE(page.findChild<StatPill *>("petLang_tr")->text(), QStringLiteral("Türkçe · A2"));
    QCOMPARE(page.findChild<StatPill *>("petLang_zh")->text(), QStringLiteral("中文"));
    QCOMPARE(page.findChildren<StatPill *>(QRegularExpression("^petLang_")).size(), 2);

    // Only other languages: the title stays, no chip.
    PetWardrobePage other { PetState(dressedPet({ { "langs", QJsonArray { QJsonObject { { "lang", "fr" } } } } })), {} };
    QVERIFY(other.findChild<QLabel *>("petSection_pet_langs_title"));
    QCOMPARE(other.findChildren<StatPill *>(QRegularExpression("^petLang_")).size(), 0);
    // No list: no section.
    PetWardrobePage none { PetState(dressedPet()), {} };
    QVERIFY(!none.findChild<QLabel *>("petSection_pet_langs_title"));
}

void PetWardrobeTest::unknownServerValuesShowNoKeys()
{
    QJsonObject pet = dressedPet({ { "traits", QJsonObject { { "closeness", "sworn" }, { "style", "mystic" }, { "rhythm", "bat" } } } });
    // toObject gives a copy, so the changed unlock map has to be put back into the pet to have an
    // effect.
    QJsonObject unlock = pet.value("unlock").toObject();
    unlock.insert("hat", QJsonObject { { "cape", 1 } });
    pet.insert("unlock", unlock);
    PetWardrobePage page { PetState(pet), {} };
    // An unknown closeness falls back to the friendly text and an unknown style to the one for a
    // new pet. The unknown rhythm adds nothing, which is why the traits label equals the style
    // text alone.
    QCOMPARE(page.findChild<QLabel *>("petCloseness")->text(), textFor("pet_close_friendly"));
    QCOMPARE(page.findChild<QLabel *>("petTraits")->text(), textFor("pet_style_new"));
    // An item without a text or an emoji is shown by its own name.
    QCOMPARE(tile(&page, "petChoice_hat_cape")->findChild<QLabel *>("chipLabel")->text(), QStringLiteral("cape"));
}

void PetWardrobeTest::refusedSaveKeepsTheSheet()
{
    Fixture f;
    f.store().setUserId(7);
    // The reply is held until releaseHeld, which keeps the save in flight long enough to look at
    // the state in between.
    f.server.on("pet_customize", Reply::fail("bad_item", 400, "bad_item").heldBack());
    QList<PetState> handed;
    int closes = 0;
    PetWardrobePageState s { PetState(dressedPet()), [&](const PetState &p) { handed << p; } };
    s.setCloser([&] { ++closes; });
    QStringList toasts;
    // The presenter is global and refers to the local toasts list, so it is cleared as soon as the
    // save has ended, before the checks that could leave the test early.
    setErrorToastPresenter([&](QWidget *, const QString &text) { toasts << text; });
    s.chooseSpecies("frog");
    auto task = s.save();
    // While it is on its way: busy, and no second save.
    QVERIFY(s.isSaving());
    QVERIFY(!s.canSave());
    QTRY_COMPARE(f.server.count("pet_customize"), 1);
    // Exactly one held reply shows that one request went out.
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(task));
    setErrorToastPresenter({});
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(f.server.count("pet_customize"), 1);
    QVERIFY(handed.isEmpty());
    QCOMPARE(closes, 0);
    QVERIFY(!s.isSaving());
    // The refused choice stays selected and can be saved again, so the learner can retry or pick
    // something else.
    QCOMPARE(s.species(), QStringLiteral("frog"));
    QVERIFY(s.canSave());
}

void PetWardrobeTest::offlineSaveQueuesOneCustomize()
{
    HomeFixture f;
    f.load(dressedPet());
    // Replies are dropped only after the pet is loaded, so the home starts with a pet and just the
    // save meets a dead connection.
    f.server.setDefault(Reply::drop());
    f.server.on("pet_customize", Reply::drop());
    f.state->openWardrobe();
    QTRY_COMPARE(f.sheets().size(), 1);
    auto *page = f.sheets().first()->findChild<PetWardrobePage *>();
    QVERIFY(page);
    page->state()->chooseItem("hat", std::nullopt);
    page->state()->setNameText("Kiwi");
    qvtest::awaitTask(page->state()->save());
    // Unlike a refusal, a lost connection lets the sheet close: the change is kept in the queue
    // and counts as saved for the learner.
    QTRY_VERIFY(f.sheets().isEmpty());
    QCOMPARE(f.queuedActions(7), QStringList { "customize" });
    const QJsonObject args = PetService::loadQueue(7).first().value("args").toObject();
    // The queued arguments are the changes alone, and the null for the removed hat must survive
    // being stored and loaded.
    QCOMPARE(args, (QJsonObject { { "name", "Kiwi" }, { "hat", QJsonValue::Null } }));
    // The store and the pet home show the new name and the bare head at once, without waiting for
    // the queue to be sent.
    QCOMPARE(f.store().state()->name(), QStringLiteral("Kiwi"));
    QCOMPARE(f.state->shownPet().name(), QStringLiteral("Kiwi"));
    QCOMPARE(f.state->shownPet().hat(), std::nullopt);
}

void PetWardrobeTest::savedPetReachesThePetHome()
{
    HomeFixture f;
    f.load(dressedPet());
    // The reply's look holds only the species, so the frog seen at home comes without the crown
    // and the sky theme.
    f.server.on("pet_customize", Reply::ok(dressedPet({ { "look", QJsonObject { { "species", "frog" } } } })));
    f.state->openWardrobe();
    QTRY_COMPARE(f.sheets().size(), 1);
    auto *page = f.sheets().first()->findChild<PetWardrobePage *>();
    tap(tile(page, "petSpecies_frog"));
    QVERIFY(page->saveButton()->isEnabled());
    tap(page->saveButton());
    QTRY_VERIFY(f.sheets().isEmpty());
    QCOMPARE(f.server.last("pet_customize").json(), (QJsonObject { { "species", "frog" } }));
    QCOMPARE(f.state->shownPet().species(), QStringLiteral("frog"));
    // The close button closes without sending.
    f.state->openWardrobe();
    QTRY_COMPARE(f.sheets().size(), 1);
    // This button belongs to the sheet around the page. The count below stays at 1, the request of
    // the first save.
    tap(f.sheets().first()->findChild<QWidget *>("close"));
    QTRY_VERIFY(f.sheets().isEmpty());
    QCOMPARE(f.server.count("pet_customize"), 1);
}

void PetWardrobeTest::screens()
{
    const QJsonObject pet = dressedPet({ { "traits", QJsonObject { { "bond", 64 }, { "closeness", "close" }, { "style", "learner" },
                                                         { "rhythm", "owl" }, { "teased", true } } },
        { "langs", QJsonArray { QJsonObject { { "lang", "de" }, { "level", "A2" } }, QJsonObject { { "lang", "en" } } } } });
    for (const char *lang : { "fa", "en" }) {
        // Two languages in two brightnesses give four pictures; the test checks that each file was
        // written, not what it looks like.
        for (const bool dark : { false, true }) {
            setUiLanguageCode(QString::fromLatin1(lang));
            setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
            PetWardrobePage page { PetState(pet), {} };
            // The page stands alone here, with no parent to take a direction from, so
            // right-to-left is set by hand for Persian.
            page.setLayoutDirection(QString::fromLatin1(lang) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
            page.state()->chooseItem("face", QStringLiteral("shades"));
            const QString path = qvtest::saveScreenshot(
                &page, dark ? QStringLiteral("pet_wardrobe_dark") : QStringLiteral("pet_wardrobe"), QString::fromLatin1(lang), QSize(560, 1500));
            QVERIFY(QFile::exists(path));
        }
    }
    // cleanup resets the language but not the brightness, so light is restored here after the last
    // dark picture.
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(PetWardrobeTest)
#include "pet_wardrobe_test.moc"
