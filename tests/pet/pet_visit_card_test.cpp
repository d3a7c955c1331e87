// A friend's pet card on its own against the fake server: the pet_visit requests, the readers of
// its answer (missing pet, stages out of range, the mood line, the species), the guest book's
// entries, signing (blank, trimmed, twice while posting, refused) and the card's field, list and
// button as a visitor sees them.
#include "pet_fixture.h"

#include "api/api_errors.h"
#include "pet_screens/pet_visit_card.h"
#include "pet_screens/pet_visit_card_state.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>

using namespace pettest;

namespace {

// An undefined pet leaves the "pet" key out of the answer altogether, while a value that is not a
// map, such as the text "Mochi", goes in as it is, so the readers can be tried on both.
QJsonObject petVisitAnswerOf(const QJsonValue &pet, const QJsonArray &guestbook = {}, const QString &owner = QStringLiteral("Jonas"))
{
    QJsonObject out { { "owner", QJsonObject { { "name", owner } } }, { "guestbook", guestbook } };
    if (!pet.isUndefined())
        out.insert("pet", pet);
    return out;
}

QJsonObject guestEntry(const QString &author, const QString &text)
{
    return QJsonObject { { "author_name", author }, { "text", text } };
}

// Holds the window a card lives in. The language and the direction are set before a card is built,
// and the destructor deletes the card while host is still alive, so host never finds a child that
// is already gone. A test may also set card itself instead of calling open(); it is deleted the
// same way.
struct VisitCardFixture : Fixture {
    explicit VisitCardFixture(const QString &lang = QStringLiteral("en"))
    {
        setUiLanguageCode(lang);
        installKitToastPresenter();
        // Child widgets inherit the layout direction from their parent, so setting it on host
        // reaches the card that is created later.
        host.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        host.resize(560, 700);
        // isVisible() on a child is true only when its ancestors are shown too, so without this
        // the visibility checks on the card would fail for the wrong reason.
        host.show();
    }
    ~VisitCardFixture()
    {
        // Deleting a null pointer does nothing, so a test that never opened a card ends the same
        // way. The language goes back to English afterwards, because it is global and would leak
        // into the next test.
        delete card;
        setUiLanguageCode(QStringLiteral("en"));
    }
    // A card for user 9 whose first answer has arrived.
    PetVisitCard *open(const QJsonObject &answer)
    {
        // The card asks for its data by itself once it is built, so the reply has to be in place
        // before the constructor runs.
        server.on("pet_visit", Reply::ok(answer));
        card = new PetVisitCard(9, &host);
        card->resize(520, 600);
        // The answer arrives through the event loop, so this waits up to five seconds for the
        // state to hold a visit. On a timeout the caller gets null and its QVERIFY stops the test;
        // card stays set, so the destructor still cleans it up.
        if (!QTest::qWaitFor([this] { return card->state()->visit().has_value(); }, 5000))
            return nullptr;
        return card;
    }
    // Collects the texts of all labels with one object name, in the order findChildren gives them.
    // entries() pairs authors and texts by index, so it depends on both lists coming out in the
    // same order.
    QStringList texts(const QString &name) const
    {
        QStringList out;
        for (ClampedText *t : card->findChildren<ClampedText *>(name))
            out << t->text();
        return out;
    }
    // Toasts are looked up under host, not under the card, and those that are not errors are left
    // out.
    QStringList errorToasts() const
    {
        QStringList out;
        for (Toast *t : host.findChildren<Toast *>())
            if (t->isError())
                out << t->message();
        return out;
    }
    QWidget host;
    PetVisitCard *card = nullptr;
};

} // namespace

// Tests of requests and state use the plain Fixture, those that look at widgets use
// VisitCardFixture. The fixture is a local of the test body, so each data row gets a new one and
// the request counts start again from zero.
class PetVisitCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void readers_data();
    void readers();
    void entries_data();
    void entries();
    void sendRules_data();
    void sendRules();
    void secondSendWhilePostingDoesNothing();
    void refusedEntryStaysInTheField_data();
    void refusedEntryStaysInTheField();
    void signingReplacesTheGuestbook();
    void failedLoadKeepsTheCardHidden();
    void answerAfterTheCardIsGoneIsDropped();
    void cardShowsThePet_data();
    void cardShowsThePet();
    void fieldTakesOneLineOf120();
    void enterSendsAndButtonWaits();
};

void PetVisitCardTest::requests_data()
{
    // An invalid QVariant stands for a plain load, a valid one for signing with that text. The
    // "data" column is what the server sends and "result" what visit() has to hand back.
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QJsonObject>("result");
    const QJsonObject answer = petVisitAnswerOf(QJsonObject { { "name", "Mochi" } });
    QTest::newRow("load") << QVariant() << QJsonValue(answer) << QByteArray("GET") << answer;
    QTest::newRow("sign") << QVariant("Hallo!") << QJsonValue(answer) << QByteArray("POST") << answer;
    // An answer that is not a map still counts as a success and is read as an empty object, for a
    // load here and for signing in the next row.
    QTest::newRow("list answer") << QVariant() << QJsonValue(QJsonArray { 1, 2 }) << QByteArray("GET") << QJsonObject();
    QTest::newRow("text answer") << QVariant("Hi") << QJsonValue("ok") << QByteArray("POST") << QJsonObject();
}

void PetVisitCardTest::requests()
{
    QFETCH(QVariant, text);
    QFETCH(QJsonValue, data);
    QFETCH(QByteArray, method);
    QFETCH(QJsonObject, result);
    Fixture f;
    f.server.on("pet_visit", Reply::ok(data));
    // Whether a text is present, not whether it has content, decides between loading and signing.
    const std::optional<QString> sent = text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt;
    const auto out = run(PetService::visit(9, sent));
    QVERIFY(!out.failed());
    QCOMPARE(*out.value, result);
    const auto request = f.server.last("pet_visit");
    QCOMPARE(request.method, method);
    if (sent) {
        // keys() returns the names sorted, so the expected list is alphabetical. Comparing the
        // whole list also shows that nothing else is sent.
        QCOMPARE(request.json().keys(), (QStringList { "text", "user" }));
        // In the body the user is a number: toInt() would give 0 for the text "9". In the query of
        // a load it can only be text.
        QCOMPARE(request.json().value("user").toInt(), 9);
        QCOMPARE(request.json().value("text").toString(), *sent);
    } else {
        QCOMPARE(request.queryValue("user"), QString("9"));
    }
}

// The columns repeat the defaults where a field is absent or unusable: name "Quori", stage 1, mood
// "ok", awake. An empty species or mood line stands for no value at all.
void PetVisitCardTest::readers_data()
{
    QTest::addColumn<QJsonObject>("visit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("mood");
    QTest::addColumn<bool>("asleep");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("moodLine");
    QTest::newRow("no pet") << QJsonObject {} << "Quori" << 1 << "ok" << false << "" << "";
    QTest::newRow("pet not a map") << petVisitAnswerOf(QJsonValue("Mochi")) << "Quori" << 1 << "ok" << false << "" << "";
    // The percentage is rounded, not cut: 72.6 becomes 73.
    QTest::newRow("mood 72.6") << petVisitAnswerOf(QJsonObject { { "mood_pct", 72.6 }, { "mood", "happy" } }) << "Quori" << 1 << "happy"
                               << false << "" << "💗 73%";
    // Zero is a real reading and keeps its line; only an absent or non-numeric mood_pct drops it.
    QTest::newRow("mood 0") << petVisitAnswerOf(QJsonObject { { "mood_pct", 0 } }) << "Quori" << 1 << "ok" << false << "" << "💗 0%";
    QTest::newRow("mood not a number") << petVisitAnswerOf(QJsonObject { { "mood_pct", "lots" } }) << "Quori" << 1 << "ok" << false
                                       << "" << "";
    // Stages are held within 1 to 6, so 9 becomes 6 and, in the next row, 0 becomes 1.
    QTest::newRow("stage 9") << petVisitAnswerOf(QJsonObject { { "stage", 9 } }) << "Quori" << 6 << "ok" << false << "" << "";
    QTest::newRow("stage 0") << petVisitAnswerOf(QJsonObject { { "stage", 0 } }) << "Quori" << 1 << "ok" << false << "" << "";
    // Numbers sent as text are accepted for the stage, but the text "true" is not accepted for
    // asleep two rows down.
    QTest::newRow("stage as text") << petVisitAnswerOf(QJsonObject { { "stage", "3" } }) << "Quori" << 3 << "ok" << false << "" << "";
    QTest::newRow("empty name") << petVisitAnswerOf(QJsonObject { { "name", "" } }) << "Quori" << 1 << "ok" << false << "" << "";
    QTest::newRow("asleep as text") << petVisitAnswerOf(QJsonObject { { "asleep", "true" } }) << "Quori" << 1 << "ok" << false << ""
                                    << "";
    QTest::newRow("asleep") << petVisitAnswerOf(QJsonObject { { "asleep", true }, { "name", "Mochi" } }) << "Mochi" << 1 << "ok" << true
                            << "" << "";
    // When both places name a species, the one inside "look" wins: fox over cat. An empty "look"
    // falls back to the pet's own species, as the next row shows.
    QTest::newRow("look species first")
        << petVisitAnswerOf(QJsonObject { { "species", "cat" }, { "look", QJsonObject { { "species", "fox" } } } }) << "Quori" << 1
        << "ok" << false << "fox" << "";
    QTest::newRow("top-level species") << petVisitAnswerOf(QJsonObject { { "species", "cat" }, { "look", QJsonObject {} } }) << "Quori"
                                       << 1 << "ok" << false << "cat" << "";
}

void PetVisitCardTest::readers()
{
    QFETCH(QJsonObject, visit);
    QFETCH(QString, name);
    QFETCH(int, stage);
    QFETCH(QString, mood);
    QFETCH(bool, asleep);
    QFETCH(QString, species);
    QFETCH(QString, moodLine);
    // The digits of the mood line follow the UI language, so it is pinned before the line is
    // compared.
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(petvisit::petName(visit), name);
    QCOMPARE(petvisit::stage(visit), stage);
    // value_or() turns an absent line into the empty text of the data row, so both count as "no
    // line" here.
    QCOMPARE(petvisit::moodLine(visit).value_or(QString()), moodLine);
    const PetAvatarLook look = petvisit::avatarLook(visit, PetReaction { 2, "wave" });
    QCOMPARE(look.stage, stage);
    QCOMPARE(look.mood, mood);
    QCOMPARE(look.asleep, asleep);
    QCOMPARE(look.species.value_or(QString()), species);
    QCOMPARE(look.name.value_or(QString()), name);
    // From here down to the language, the values are the same in every row: they belong to the
    // card and do not come from the visited pet. The language stays "de" although the UI is set to
    // English above.
    QCOMPARE(look.size, 130.0);
    QVERIFY(look.silent);
    QVERIFY(!look.noTouch);
    QCOMPARE(look.timeOfDay, QString("day"));
    QCOMPARE(look.weather, QString("clear"));
    QCOMPARE(look.want, QString("happy"));
    QCOMPARE(look.language, QString("de"));
    // The reaction given to avatarLook() has to come through unchanged, counter and clip alike.
    QCOMPARE(look.reaction, (std::optional<PetReaction>(PetReaction { 2, "wave" })));
}

void PetVisitCardTest::entries_data()
{
    QTest::addColumn<QJsonValue>("guestbook");
    QTest::addColumn<QStringList>("shown"); // author|text
    QTest::newRow("empty") << QJsonValue(QJsonArray {}) << QStringList {};
    // A default QJsonValue is null, so the answer holds the key with a null value and still gives
    // an empty list.
    QTest::newRow("missing") << QJsonValue() << QStringList {};
    QTest::newRow("not a list") << QJsonValue("hi") << QStringList {};
    // Elements that are not maps (a text, a number, a null) are skipped without disturbing the
    // order of the others: five elements give two entries.
    QTest::newRow("in order, others skipped")
        << QJsonValue(QJsonArray { guestEntry("Sara", "Süß!"), "loose text", 7, QJsonValue(), guestEntry("Ali", "سلام") })
        << QStringList { "Sara|Süß!", "Ali|سلام" };
    // A map is kept even when a field is absent or of another type: no author reads as empty text,
    // and the number 5 as "5".
    QTest::newRow("missing and odd values") << QJsonValue(QJsonArray { QJsonObject { { "text", "x" } }, QJsonObject { { "author_name", 5 } } })
                                            << QStringList { "|x", "5|" };
    // Tags and the entity have to come out letter for letter, so neither the reader nor the label
    // may interpret or decode them.
    QTest::newRow("markup as typed") << QJsonValue(QJsonArray { guestEntry("<b>Eve</b>", "<img src=x> &amp; <i>hi</i>") })
                                     << QStringList { "<b>Eve</b>|<img src=x> &amp; <i>hi</i>" };
}

void PetVisitCardTest::entries()
{
    QFETCH(QJsonValue, guestbook);
    QFETCH(QStringList, shown);
    QStringList read;
    for (const PetGuestbookEntry &e : petvisit::entries(QJsonObject { { "guestbook", guestbook } }))
        read << e.author + "|" + e.text;
    QCOMPARE(read, shown);

    // The card draws the same, as plain text, or the empty note.
    VisitCardFixture f;
    // This answer has no pet and no owner, so the row also shows that the card opens with nothing
    // but a guest book.
    QVERIFY(f.open(QJsonObject { { "guestbook", guestbook } }));
    QStringList drawn;
    const QStringList authors = f.texts("petGuestbookAuthor");
    const QStringList texts = f.texts("petGuestbookText");
    // The loop below indexes both lists with the length of the first, so unequal lengths must stop
    // the test here.
    QCOMPARE(authors.size(), texts.size());
    for (int i = 0; i < authors.size(); ++i)
        drawn << authors[i] + "|" + texts[i];
    QCOMPARE(drawn, shown);
    auto *empty = f.card->findChild<QLabel *>("petGuestbookEmpty");
    // The note is checked by existence, not by visibility: it is there exactly when no entry is
    // drawn.
    QCOMPARE(empty != nullptr, shown.isEmpty());
    if (empty)
        QCOMPARE(empty->text(), textFor("pet_guestbook_empty"));
}

void PetVisitCardTest::sendRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: nothing sent
    QTest::newRow("spaces only") << "    " << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("tabs and spaces") << " \t " << "";
    QTest::newRow("trimmed") << "  Hallo Mochi!  " << "Hallo Mochi!";
    // The text is given straight to the state and not through a line edit, so the state itself has
    // to turn the line break into a space.
    QTest::newRow("line break pasted") << "Hallo\nMochi" << "Hallo Mochi";
    QTest::newRow("markup sent as typed") << "<b>hi</b>" << "<b>hi</b>";
}

void PetVisitCardTest::sendRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Fixture f;
    QWidget card;
    PetVisitCardState state(9, &card);
    // A good reply is set up even for the blank rows, so a count of zero there means that no
    // request was made and not that one failed.
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject {}, { guestEntry("Ada", sent) })));
    state.setInput(typed);
    qvtest::awaitTask(state.send());
    // Blank input is left as typed instead of being cleared. The zero count also shows that the
    // state alone, unlike the card, does not load when it is built.
    if (sent.isEmpty()) {
        QCOMPARE(f.server.count("pet_visit"), 0);
        QCOMPARE(state.input(), typed);
        return;
    }
    QCOMPARE(f.server.count("pet_visit"), 1);
    QCOMPARE(f.server.last("pet_visit").json().value("text").toString(), sent);
    QCOMPARE(state.input(), QString());
}

void PetVisitCardTest::secondSendWhilePostingDoesNothing()
{
    Fixture f;
    QWidget card;
    PetVisitCardState state(9, &card);
    // Holding the answer back keeps the state in its posting phase until releaseHeld(), so the
    // sends in between are certain to fall inside it.
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject {})).heldBack());
    state.setInput("Hallo");
    auto first = state.send();
    QTRY_COMPARE(f.server.count("pet_visit"), 1);
    QVERIFY(state.isPosting());
    // A send during posting has to finish at once without a request; otherwise this wait would
    // hang on the held answer. The third send uses another text, so the refusal does not depend on
    // sending the same words twice.
    qvtest::awaitTask(state.send());
    state.setInput("Noch mal");
    qvtest::awaitTask(state.send());
    QCOMPARE(f.server.count("pet_visit"), 1);
    // releaseHeld() gives the number of answers it let go, so 1 confirms that just one request was
    // waiting.
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(first));
    QVERIFY(!state.isPosting());
    QCOMPARE(f.server.count("pet_visit"), 1);
    // The request still carries the first text; what was entered during posting neither replaced
    // it nor followed it.
    QCOMPARE(f.server.last("pet_visit").json().value("text").toString(), QString("Hallo"));
}

void PetVisitCardTest::refusedEntryStaysInTheField_data()
{
    QTest::addColumn<Reply>("reply");
    // An empty text means that the wording is not compared; an error toast is expected in each
    // row.
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused") << Reply::fail("Zu lang", 400, "too_long") << "Zu lang";
    QTest::newRow("server error") << Reply::withStatus(500) << "";
    QTest::newRow("unreachable") << Reply::drop() << "";
}

void PetVisitCardTest::refusedEntryStaysInTheField()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    VisitCardFixture f;
    QVERIFY(f.open(petVisitAnswerOf(QJsonObject { { "name", "Mochi" } }, { guestEntry("Sara", "Hallo") })));
    // Opening the card has already caused one reaction, so the counter is compared with its value
    // before the refusal and not with zero.
    const int counter = f.card->state()->reaction().counter;
    // Set only after open() has returned, so the load got its good answer and this reply meets the
    // signing.
    f.server.on("pet_visit", reply);
    QTest::keyClicks(f.card->field(), "Viele Gruesse");
    // send() is called on the state and not through the button, because the returned task can be
    // awaited to its end.
    qvtest::awaitTask(f.card->state()->send());
    QCOMPARE(f.card->field()->text(), QString("Viele Gruesse"));
    QCOMPARE(f.card->state()->input(), QString("Viele Gruesse"));
    QVERIFY(!f.card->state()->isPosting());
    QVERIFY(f.card->sendButton()->isEnabled());
    QCOMPARE(f.card->state()->reaction().counter, counter);
    // The old entry is still there, so a refusal leaves the guest book alone.
    QCOMPARE(f.texts("petGuestbookText"), QStringList { "Hallo" });
    // Shown as an error, in the words the server or the app has for it; nothing queued.
    QTRY_COMPARE(f.errorToasts().size(), 1);
    if (!toast.isEmpty())
        QCOMPARE(f.errorToasts().first(), toast);
    // A pet note that cannot reach the server is queued for later; a guest book entry is not,
    // since its text stays in the field for another try.
    QVERIFY(PetService::loadQueue(7).isEmpty());
}

void PetVisitCardTest::signingReplacesTheGuestbook()
{
    VisitCardFixture f;
    QVERIFY(f.open(petVisitAnswerOf(QJsonObject { { "name", "Mochi" } }, {})));
    QCOMPARE(f.card->state()->reaction(), (PetReaction { 1, "wave" }));
    // The list shown afterwards comes from this answer: the author "Ada" is never typed, so a card
    // that only added its own text would fail.
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject { { "name", "Mochi" } }, { guestEntry("Ada", "Hallo Mochi!") })));
    QTest::keyClicks(f.card->field(), " Hallo Mochi! ");
    QTest::mouseClick(f.card->sendButton(), Qt::LeftButton);
    // The click returns before the answer is in, so the first check polls; the ones after it rely
    // on the answer having been handled.
    QTRY_COMPARE(f.texts("petGuestbookText"), QStringList { "Hallo Mochi!" });
    QCOMPARE(f.texts("petGuestbookAuthor"), QStringList { "Ada" });
    QVERIFY(!f.card->findChild<QLabel *>("petGuestbookEmpty"));
    QCOMPARE(f.card->field()->text(), QString());
    // The wave on opening was reaction 1, and signing moves the counter to 2 with another clip.
    // The avatar must receive the same pair.
    QCOMPARE(f.card->state()->reaction(), (PetReaction { 2, "blowKiss" }));
    QCOMPARE(f.card->avatar()->look().reaction, (std::optional<PetReaction>(PetReaction { 2, "blowKiss" })));
    QVERIFY(f.errorToasts().isEmpty());
}

void PetVisitCardTest::failedLoadKeepsTheCardHidden()
{
    VisitCardFixture f;
    f.server.on("pet_visit", Reply::withStatus(500));
    // open() cannot be used here, as it waits for a visit that never arrives.
    f.card = new PetVisitCard(9, &f.host);
    QTRY_COMPARE(f.server.count("pet_visit"), 1);
    // Its own load and one more, both failing: still no data, no space, no message.
    qvtest::awaitTask(f.card->state()->load());
    QCOMPARE(f.server.count("pet_visit"), 2);
    QVERIFY(!f.card->state()->visit().has_value());
    QVERIFY(!f.card->isVisible());
    // A failed load stays silent, unlike a refused entry, which raises an error toast.
    QVERIFY(f.errorToasts().isEmpty());
}

void PetVisitCardTest::answerAfterTheCardIsGoneIsDropped()
{
    VisitCardFixture f;
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject {})).heldBack());
    // Kept in a local and not in f.card, because it is deleted by hand below and the fixture's
    // destructor would delete it a second time.
    auto *card = new PetVisitCard(9, &f.host);
    QTRY_COMPARE(f.server.count("pet_visit"), 1);
    delete card;
    // The request outlives its card on the server's side; its answer now arrives with no card left
    // to take it and must do no harm.
    QCOMPARE(f.server.releaseHeld(), 1);
    // A second card's load goes through once the dropped answer is in.
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject { { "name", "Mochi" } })));
    QVERIFY(f.open(petVisitAnswerOf(QJsonObject { { "name", "Mochi" } })));
    QCOMPARE(f.texts("petVisitName"), QStringList { "Mochi" });
}

void PetVisitCardTest::cardShowsThePet_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("pet");
    QTest::addColumn<QString>("stageKey");
    QTest::addColumn<QString>("mood"); // empty: no mood line
    QTest::newRow("en 72.6") << "en" << QJsonObject { { "name", "Mochi" }, { "stage", 3 }, { "mood_pct", 72.6 } } << "pet_stage_3"
                             << "💗 73%";
    // The same 72.6 is rounded to 73 and then written with Persian digits and the Persian percent
    // sign.
    QTest::newRow("fa 72.6") << "fa" << QJsonObject { { "name", "Mochi" }, { "stage", 3 }, { "mood_pct", 72.6 } } << "pet_stage_3"
                             << "💗 ۷۳٪";
    QTest::newRow("stage 9, no mood") << "en" << QJsonObject { { "stage", 9 } } << "pet_stage_6" << "";
    QTest::newRow("stage 0") << "de" << QJsonObject { { "stage", 0 }, { "mood_pct", 100 } } << "pet_stage_1" << "💗 100%";
}

void PetVisitCardTest::cardShowsThePet()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, pet);
    QFETCH(QString, stageKey);
    QFETCH(QString, mood);
    VisitCardFixture f(lang);
    QVERIFY(f.open(petVisitAnswerOf(pet, {}, "Sara")));
    QVERIFY(f.card->isVisible());
    QVERIFY(f.texts("petVisitTitle").first().contains("Sara"));
    QCOMPARE(f.texts("petVisitName"), QStringList { petvisit::petName(petVisitAnswerOf(pet)) });
    QCOMPARE(f.card->findChild<ClampedText *>("petVisitStage")->text(), textFor(stageKey));
    auto *moodLabel = f.card->findChild<ClampedText *>("petVisitMood");
    // The mood label exists even without a mood and is only hidden, so it is looked up without a
    // null check. isVisibleTo() asks about the label within the card, whatever the state of the
    // window.
    QCOMPARE(moodLabel->isVisibleTo(f.card), !mood.isEmpty());
    if (!mood.isEmpty()) {
        QCOMPARE(moodLabel->text(), mood);
        // The heart and the digits read in the page's direction, from its start.
        QCOMPARE(moodLabel->textDirection(), lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // The expected stage goes through the same reader the card relies on, so a stage of 9 is
    // compared as 6.
    QCOMPARE(f.card->avatar()->look().stage, petvisit::stage(petVisitAnswerOf(pet)));
    QCOMPARE(f.card->avatar()->look().reaction, (std::optional<PetReaction>(PetReaction { 1, "wave" })));
    QCOMPARE(f.card->sendButton()->toolTip(), textFor("pet_guestbook_send"));
    QCOMPARE(f.card->field()->placeholderText(), textFor("pet_guestbook_ph"));
}

void PetVisitCardTest::fieldTakesOneLineOf120()
{
    VisitCardFixture f;
    QVERIFY(f.open(petVisitAnswerOf(QJsonObject {})));
    // 119 letters and a closing "z" make exactly 120. The different last letter shows that the
    // text is cut at its end and that "xyz" is dropped.
    const QString full = QString(119, QChar('a')) + QStringLiteral("z");
    f.card->field()->setFocus();
    QTest::keyClicks(f.card->field(), full + QStringLiteral("xyz"));
    QCOMPARE(f.card->field()->text(), full);
    QCOMPARE(f.card->state()->input(), full);
    // A longer paste is cut to the limit too, counted in characters.
    f.card->field()->clear();
    // insert() puts the text in as one piece, like a paste. This letter takes two bytes in UTF-8,
    // so a limit counted in bytes would keep 60 of them and not 120.
    f.card->field()->insert(QString(130, QChar(0x0628)));
    QCOMPARE(f.card->state()->input(), QString(120, QChar(0x0628)));
}

void PetVisitCardTest::enterSendsAndButtonWaits()
{
    VisitCardFixture f;
    QVERIFY(f.open(petVisitAnswerOf(QJsonObject {})));
    // The load has been answered by now, so only the entry is held back.
    f.server.on("pet_visit", Reply::ok(petVisitAnswerOf(QJsonObject {}, { guestEntry("Ada", "Hi") })).heldBack());
    QTest::keyClicks(f.card->field(), "Hi");
    QTest::keyClick(f.card->field(), Qt::Key_Return);
    QTRY_VERIFY(f.card->state()->isPosting());
    QVERIFY(!f.card->sendButton()->isEnabled());
    // Two more tries while the entry is on its way, one on the disabled button and one with Return
    // in the field; neither may add a request.
    QTest::mouseClick(f.card->sendButton(), Qt::LeftButton);
    QTest::keyClick(f.card->field(), Qt::Key_Return);
    QTRY_COMPARE(f.server.count("pet_visit"), 2); // the load and one entry
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!f.card->state()->isPosting());
    QVERIFY(f.card->sendButton()->isEnabled());
    // Counted again after the release, so a try that was merely postponed would show up here.
    QCOMPARE(f.server.count("pet_visit"), 2);
    QCOMPARE(f.texts("petGuestbookText"), QStringList { "Hi" });
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, in the same file.
QV_TEST(PetVisitCardTest)
#include "pet_visit_card_test.moc"
