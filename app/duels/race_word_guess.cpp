/*
 * Runs the board where a hidden word is guessed letter by letter: a state object holds the game's
 * data and talks to the server, and a page draws it. A tapped key goes to the state as a
 * coroutine, which sends the letter and replaces its pattern, guesses and mistake count with those
 * in the reply. The state calls rebuild() after a change, and the page redraws itself whole on the
 * changed signal, so the widgets hold no game data of their own. A reply marked done also goes
 * through finishFromReply(), which stores the solution and then hands the result on.
 */
#include "duels/race_word_guess.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "duels/race_board_parts.h"
#include "duels/race_protocol.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

// The language code is compared exactly; a code other than "tr" and "de" gets the plain 26
// letters. "de" appends three keys and so has 29.
QStringList raceGuessKeyboard(const QString &lang)
{
    QStringList keys;
    if (lang == QLatin1String("tr")) {
        // The letters are UTF-8 literals because Ç, Ğ, İ and the like take more than one byte and
        // could not go through the Latin-1 path used for A–Z below.
        for (const char *k : {"A", "B", "C", "Ç", "D", "E", "F", "G", "Ğ", "H", "I", "İ", "J", "K", "L", "M", "N", "O", "Ö", "P",
                 "R", "S", "Ş", "T", "U", "Ü", "V", "Y", "Z"})
            keys << QString::fromUtf8(k);
        return keys;
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        keys << QString(QLatin1Char(c));
    if (lang == QLatin1String("de"))
        keys << QString::fromUtf8("Ä") << QString::fromUtf8("Ö") << QString::fromUtf8("Ü");
    return keys;
}

// Takes the starting position from the game record, so a game with guesses already in it opens
// with its slots, used keys and mistakes in place. Pattern entries stay raw JSON values, which
// lets the page tell an open letter (a non-empty string) from a hidden one.
RaceWordGuessPageState::RaceWordGuessPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent)
    : RaceBoardState(matchId, std::move(onResult), true, screen, parent)
    , m_game(std::move(game))
{
    for (const QJsonValue &v : m_game.value(QStringLiteral("pattern")).toArray())
        m_pattern << v;
    m_guessed = asMapList(m_game.value(QStringLiteral("guessed")));
    m_mistakes = asInt(m_game.value(QStringLiteral("mistakes")));
}

// Held to 0–30 because the page draws this many dots: a record saying 100 gives 30, and one saying
// -1 gives 0.
qint64 RaceWordGuessPageState::maxMistakes() const
{
    return std::clamp<qint64>(asInt(m_game.value(QStringLiteral("max_mistakes"))), 0, 30);
}

QStringList RaceWordGuessPageState::keyboard() const
{
    return raceGuessKeyboard(asText(m_game.value(QStringLiteral("lang"))));
}

// The scan runs to the end without a break, which is what lets a later record of the same letter
// win. Letters are compared exactly, so a record "a" does not mark the key "A".
std::optional<bool> RaceWordGuessPageState::keyState(const QString &letter) const
{
    std::optional<bool> state;
    for (const QJsonObject &g : m_guessed)
        if (asText(g.value(QStringLiteral("letter"))) == letter)
            state = g.value(QStringLiteral("correct")).toBool(false);
    return state;
}

// Sends one letter and takes over the server's view of the game. The letter is passed by value
// because the coroutine is suspended during the request, when a reference to the caller's string
// could already dangle.
QCoro::Task<void> RaceWordGuessPageState::onLetter(QString letter)
{
    // keyState() is tested for having a value, not for being true: a letter guessed wrongly holds
    // false and still stops here, so a letter is not sent twice.
    if (m_busy || m_finished || !live() || keyState(letter))
        co_return;
    hapticFeedback(HapticKind::selection);
    // The page may be destroyed while the request is pending, taking this object with it. After
    // the co_await members are reached only through this pointer, which turns null in that case.
    QPointer<RaceWordGuessPageState> self(this);
    const std::optional<QJsonObject> reply
        = co_await request(QStringLiteral("letter"), QJsonObject {{QStringLiteral("letter"), letter}}, true);
    if (!self || !self->live())
        co_return;
    // Without a reply the pattern, guesses and mistakes stay as they were, and only endRequest()
    // below still runs.
    if (reply) {
        // The pattern is replaced, not merged, so one letter can open several slots at once. It
        // must be cleared first, or the new slots would be appended to the old ones.
        self->m_pattern.clear();
        for (const QJsonValue &v : reply->value(QStringLiteral("pattern")).toArray())
            self->m_pattern << v;
        self->m_guessed = asMapList(reply->value(QStringLiteral("guessed")));
        self->m_mistakes = asInt(reply->value(QStringLiteral("mistakes")));
        self->rebuild();
        hapticFeedback(reply->value(QStringLiteral("correct")).toBool(false) ? HapticKind::success : HapticKind::miss);
        if (reply->value(QStringLiteral("done")).toBool(false))
            self->finishFromReply(*reply);
    }
    // Checked a second time because rebuild() and finishFromReply() run other code in between,
    // which may have closed or deleted this object.
    if (self && self->live())
        self->endRequest();
}

// Ends the game from a reply. The solution and the finished flag are set before rebuild(), so the
// redraw already shows the solution card and drops the keyboard; the result is handed on last.
void RaceWordGuessPageState::finishFromReply(const QJsonObject &reply)
{
    const QJsonValue reveal = reply.value(QStringLiteral("reveal"));
    // A missing or null solution leaves m_reveal empty, and the page then shows no solution card.
    if (!reveal.isUndefined() && !reveal.isNull())
        m_reveal = asJsonMap(reveal);
    m_finished = true;
    rebuild();
    handOnResult(reply);
}

// ---------------------------------------------------------------- page

namespace {

// The clue card and the solution card.
QWidget *guessCard(const QString &name, const QString &heading, const QStringList &lines, bool ltrLines)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    QLabel *head = kit::label(heading, 12, 700, pal.textSecondary);
    head->setAlignment(Qt::AlignCenter);
    col->addWidget(head);
    bool first = true;
    for (const QString &line : lines) {
        QLabel *l = kit::label(line, first ? 18 : 13.5, first ? 900 : 600, pal.text);
        l->setObjectName(first ? QStringLiteral("main") : QStringLiteral("second"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        if (ltrLines && first)
            l->setLayoutDirection(Qt::LeftToRight);
        col->addWidget(l);
        first = false;
    }
    auto *card = new WordGameCard(inner, QColor(0xF59E0B));
    card->setObjectName(name);
    return card;
}

} // namespace

// The page is both the screen and the QObject parent of its state, so the state is deleted with
// it. The first rebuild() is called by hand because the state was filled before the signal was
// connected.
RaceWordGuessPage::RaceWordGuessPage(QJsonObject game, int matchId, std::function<double()> raceTime,
                                     RaceWordGuessPageState::OnResult onResult, QWidget *parent)
    : RaceBoardPage(std::move(raceTime), parent)
    , m_state(new RaceWordGuessPageState(std::move(game), matchId, std::move(onResult), this, this))
{
    setObjectName(QStringLiteral("raceWordGuessPage"));
    connect(m_state, &RaceWordGuessPageState::changed, this, &RaceWordGuessPage::rebuild);
    rebuild();
}

// The state is a child object and is deleted only after this body, so the pointer is still valid
// here. Closing it first makes a pending request drop its reply.
RaceWordGuessPage::~RaceWordGuessPage()
{
    m_state->close();
}

// Draws the whole board from the state; called once by the constructor and then on each changed
// signal.
void RaceWordGuessPage::rebuild()
{
    QVBoxLayout *col = newBody();
    const bool dark = themeBrightness() == ThemeBrightness::dark;

    auto *header = new QHBoxLayout;
    header->addWidget(timePill(QStringLiteral("guessTimePill")));
    header->addStretch();
    const int total = int(m_state->maxMistakes());
    // The second number is the mistakes still allowed, held at zero: with 6 allowed and 8 counted
    // it is 0, not -2.
    header->addWidget(new RaceAllowanceDots(total, int(qMax<qint64>(0, total - m_state->mistakes()))));
    col->addLayout(header);

    col->addWidget(guessCard(QStringLiteral("guessClue"), textFor(QStringLiteral("match_race_clue")),
        {asText(m_state->game().value(QStringLiteral("clue")))}, false));

    auto *slotHost = new QWidget;
    slotHost->setObjectName(QStringLiteral("guessSlots"));
    slotHost->setLayoutDirection(Qt::LeftToRight);
    auto *slotRow = new FlowLayout(slotHost, 6, 6);
    slotRow->setCentered(true);
    slotRow->setLeftToRight(true);
    int k = 0;
    for (const QJsonValue &v : m_state->pattern()) {
        // A null, an empty string or a value that is no string counts as a hidden letter and gives
        // a blank slot.
        const bool shown = v.isString() && !v.toString().isEmpty();
        RaceTapTile::Look look;
        look.fill = shown ? QColor(0xF59E0B) : (dark ? QColor(255, 255, 255, 30) : QColor(0xE2E8F0));
        look.ink = shown ? QColor(Qt::white) : QColor(0x111936);
        look.textSize = 17;
        look.textWeight = 900;
        look.radius = 8;
        // Slots use the key's tile class with an empty tap handler. Their object names count from
        // wod-slot-0.
        auto *slot = new RaceTapTile(QStringLiteral("wod-slot-") + QString::number(k++), shown ? v.toString() : QString(),
            QString(), look, {});
        slot->setFixedSize(36, 44);
        slotRow->addWidget(slot);
    }
    col->addWidget(slotHost);

    if (const auto &reveal = m_state->reveal()) {
        QString word = asText(reveal->value(QStringLiteral("word")));
        const QString sub = asText(reveal->value(QStringLiteral("sub")));
        if (!sub.isEmpty())
            word += QStringLiteral("  ") + sub;
        col->addWidget(guessCard(QStringLiteral("guessSolution"), textFor(QStringLiteral("match_race_word_was")),
            {word, asText(reveal->value(QStringLiteral("tr")))}, true));
    }

    if (!m_state->finished()) {
        auto *keys = new QWidget;
        keys->setObjectName(QStringLiteral("guessKeyboard"));
        keys->setLayoutDirection(Qt::LeftToRight);
        auto *keyRow = new FlowLayout(keys, 6, 6);
        keyRow->setCentered(true);
        keyRow->setLeftToRight(true);
        for (const QString &letter : m_state->keyboard()) {
            const std::optional<bool> state = m_state->keyState(letter);
            RaceTapTile::Look look;
            // Three looks: white for an unused letter, green for one in the word, grey for a wrong
            // one. The first test asks whether there is a record, the second reads its value.
            look.fill = !state ? QColor(Qt::white) : (*state ? QColor(0x22C55E) : QColor(0x94A3B8));
            look.ink = state ? QColor(Qt::white) : QColor(0x111936);
            look.border = state ? std::nullopt : std::optional<QColor>(QColor(0xCBD5E1));
            look.textSize = 14;
            look.textWeight = 900;
            look.radius = 8;
            // The letter is captured by value, since the loop's reference is gone by the time the
            // key is tapped.
            auto *key = new RaceTapTile(QStringLiteral("wod-key-") + letter, letter, QString(), look,
                [this, letter] { startDetached(m_state->onLetter(letter)); });
            key->setFixedSize(38, 44);
            // Used keys and keys drawn during a request take no taps; onLetter() checks the same
            // conditions again for a tap that still gets through.
            key->setTappable(!state && !m_state->busy());
            keyRow->addWidget(key);
        }
        col->addWidget(keys);
        auto *giveUp = new RaceGiveUpButton([this] { startDetached(m_state->giveUp()); });
        giveUp->setEnabled(!m_state->busy());
        col->addWidget(giveUp, 0, Qt::AlignHCenter);
    }
}
