/*
 * Shows the past rounds of a match as a grid of chips, with the details of one open round below
 * them. A tap on a chip goes to the state object, which notes the open round, fetches its detail
 * once and emits changed; the page answers by building its whole card anew. Since no widget
 * survives such a rebuild, whatever must last (open round, loading mark, fetched details, unfolded
 * explanations) lives in the state object. Race rounds show a winner and two outcomes, other
 * rounds show answer marks and one review card per question.
 */
#include "duels/match_history_page.h"

#include "duels/match_page_state.h"
#include "duels/match_json.h"
#include "duels/match_layout.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/text_direction.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/practice_category_rules.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {




// English is the result for Lang::en and for any value the switch does not name.
QString byLang(const QString &fa, const QString &en, const QString &de)
{
    switch (uiLang()) {
    case Lang::fa:
        return fa;
    case Lang::de:
        return de;
    case Lang::en:
        break;
    }
    return en;
}

// A value that is not an array becomes an empty one, so absent or null marks count as 0.
int trueMarks(const QJsonValue &marks)
{
    int n = 0;
    for (const QJsonValue &m : marks.toArray())
        n += matchIsTrue(m) ? 1 : 0;
    return n;
}

// Plain text format keeps markup characters in names, prompts and answers from being read as rich
// text. AlignLeading follows the direction passed in, so a left-to-right text starts on the left
// even when the interface runs right to left.
QLabel *plain(const QString &text, qreal size, int weight, const QColor &color, Qt::LayoutDirection dir)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setLayoutDirection(dir);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return l;
}

// One answer mark: a filled circle with a check or a cross, or an empty ring with dots.
class MarkCircle : public QWidget {
public:
    explicit MarkCircle(const QJsonValue &mark, QWidget *parent = nullptr)
        : QWidget(parent), m_mark(mark)
    {
        setFixedSize(24, 24);
        setObjectName(matchIsTrue(mark) ? QStringLiteral("markRight")
                      : mark.isBool() ? QStringLiteral("markWrong")
                                      : QStringLiteral("markOpen"));
    }

protected:
    // A JSON false is a wrong answer and gets the cross, while a value that is no boolean, such as
    // null, means there is no result yet and gets the ring. Testing toBool() alone would draw both
    // as wrong.
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_mark.isBool()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_mark.toBool() ? pal.success : pal.wrong);
            p.drawEllipse(r);
            kit::paintIcon(p, r.adjusted(4, 4, -4, -4), m_mark.toBool() ? QStringLiteral("check") : QStringLiteral("close"),
                           pal.onAccent);
        } else {
            p.setPen(QPen(pal.border, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
            p.setPen(pal.textMuted);
            p.drawText(r, Qt::AlignCenter, QStringLiteral("…"));
        }
    }

private:
    QJsonValue m_mark;
};

// The round-number box of a chip, tinted and outlined in the chip's colour.
class ChipBox : public QWidget {
public:
    // The colour and the open flag are fixed at construction; a change of either reaches the
    // screen through a new box made by the next rebuild.
    ChipBox(QString text, QColor colour, bool open, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_colour(colour), m_open(open)
    {
        setFixedSize(44, 44);
    }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kit::alpha(m_colour, m_open ? 1.0 : 0.55), m_open ? 2 : 1.2));
        p.setBrush(kit::alpha(m_colour, m_open ? 0.28 : 0.12));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        p.setPen(m_colour);
        p.setFont(kit::font(15, 800));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    bool m_open;
};

} // namespace

// Looks the category up by its exact Persian name, as the history entries carry that name and no
// id is used here. The first match wins, and a name that is not in the list is returned unchanged,
// so a chip still gets a label.
QString localizedCategoryName(const QString &persianName, const QList<QJsonObject> &categories)
{
    for (const QJsonObject &c : categories)
        if (c.value(QStringLiteral("name_fa")).toString() == persianName)
            return categoryName(c, uiLang());
    return persianName;
}

// ---------------------------------------------------------------- state

MatchHistoryPageState::MatchHistoryPageState(int matchId, QObject *parent)
    : QObject(parent), m_matchId(matchId)
{ }

MatchHistoryPageState::~MatchHistoryPageState()
{
    m_closed = true;
}

// A second tap on the open round closes it; a tap on another round replaces the open one, so two
// are never open together. Opening emits changed before the load starts, so the details area
// appears at once. Closing does not cancel a running request: its answer is still cached for the
// next opening.
void MatchHistoryPageState::toggleRound(int roundIndex)
{
    if (openRound == roundIndex) {
        openRound.reset();
        Q_EMIT changed();
        return;
    }
    openRound = roundIndex;
    Q_EMIT changed();
    loadRound(roundIndex);
}

// Does nothing without an open round, and sends no request when the open round is already cached.
void MatchHistoryPageState::loadSelectedRound()
{
    if (openRound)
        loadRound(*openRound);
}

// Fetches a round's detail unless it is cached. Both callers drop the returned task, so errors
// must end inside this coroutine, and the state object may be deleted while the request is under
// way.
QCoro::Task<void> MatchHistoryPageState::loadRound(int roundIndex)
{
    if (roundCache.contains(roundIndex) || m_closed)
        co_return;
    loadingRound = roundIndex;
    Q_EMIT changed();
    // After co_await the object may be gone. The QPointer turns null then, and it has to be tested
    // before m_closed, since reading a member of a deleted object is undefined behaviour.
    QPointer<MatchHistoryPageState> self(this);
    // The generation is taken before the request, so an answer that arrives after the app state
    // has moved on to another one is dropped instead of cached.
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(
            QStringLiteral("match_round_detail"),
            ApiQuery {{QStringLiteral("match_id"), m_matchId}, {QStringLiteral("round_index"), roundIndex}});
        if (self && !m_closed && AppState::instance().isCurrent(generation))
            storeRound(roundIndex, asJsonMapOrEmpty(answer));
    } catch (...) {
        // Silent: the round stays uncached, so opening it again asks again.
    }
    // Reached after success, failure and a dropped answer alike, so the loading mark does not stay
    // behind when a request fails. The test is repeated because the one inside the try block
    // guards just the storing.
    if (!self || m_closed)
        co_return;
    loadingRound.reset();
    Q_EMIT changed();
}

// Emits while loadingRound may still be set; loadRound clears it and emits again right afterwards.
// A successful answer therefore causes two rebuilds, and the second one removes the loading dots.
void MatchHistoryPageState::storeRound(int roundIndex, const QJsonObject &detail)
{
    roundCache.insert(roundIndex, detail);
    Q_EMIT changed();
}

// ---------------------------------------------------------------- panel

MatchHistoryPage::MatchHistoryPage(int matchId, QList<QJsonObject> history, std::optional<QString> opponentName,
                                   QList<QJsonObject> categories, QWidget *parent)
    : QWidget(parent)
    , m_matchId(matchId)
    , m_history(std::move(history))
    , m_opponentName(std::move(opponentName))
    , m_categories(std::move(categories))
    , m_state(new MatchHistoryPageState(matchId, this))
{
    setObjectName(QStringLiteral("matchHistory"));
    m_host = new QVBoxLayout(this);
    m_host->setContentsMargins(0, 0, 0, 0);
    // The signal covers later changes only, so the first build is called directly below.
    connect(m_state, &MatchHistoryPageState::changed, this, &MatchHistoryPage::rebuild);
    rebuild();
}

void MatchHistoryPage::setHistory(QList<QJsonObject> history, std::optional<QString> opponentName,
                                  QList<QJsonObject> categories)
{
    // Equal data leaves the widgets alone, so a caller may pass the same history repeatedly
    // without tearing down the card under the user's finger.
    if (history == m_history && opponentName == m_opponentName && categories == m_categories)
        return;
    // The state object is kept, so the open round, the cached details and the unfolded
    // explanations carry over to the new history.
    m_history = std::move(history);
    m_opponentName = std::move(opponentName);
    m_categories = std::move(categories);
    rebuild();
}

// An empty name is treated like a missing one, so labels and sentences built from it are not left
// without a subject.
QString MatchHistoryPage::opponentLabel() const
{
    return m_opponentName && !m_opponentName->isEmpty() ? *m_opponentName : textFor(QStringLiteral("match_opponent"));
}

// The open round takes the accent colour whatever its score. Otherwise the true marks are
// compared: 2 against 1 gives success, 1 against 2 gives wrong, and a tie gives the muted colour.
// An entry without mark arrays counts as 0 against 0 and is muted too.
QColor MatchHistoryPage::chipColour(const QJsonObject &entry) const
{
    const Palette &pal = appPalette();
    if (m_state->openRound == int(asInt(entry.value(QStringLiteral("round_index")))))
        return pal.accent;
    const int mine = trueMarks(entry.value(QStringLiteral("you")));
    const int theirs = trueMarks(entry.value(QStringLiteral("opponent")));
    return mine > theirs ? pal.success : theirs > mine ? pal.wrong : pal.textMuted;
}

// The order of the tests matters: a failed run is reported as failed whether or not it is also
// done, and a time is shown only for a done run. With ms = 12340 the text is "12.3 s"; a done run
// without a numeric ms falls through to the plain "Finished".
QString MatchHistoryPage::raceStatusText(const QJsonObject &outcome)
{
    if (matchIsTrue(outcome.value(QStringLiteral("failed"))))
        return byLang(QStringLiteral("ناموفق"), QStringLiteral("Failed"), QStringLiteral("Nicht geschafft"));
    if (!matchIsTrue(outcome.value(QStringLiteral("done"))))
        return byLang(QStringLiteral("هنوز بازی نکرده"), QStringLiteral("Has not played yet"),
                      QStringLiteral("Noch nicht gespielt"));
    const QJsonValue ms = outcome.value(QStringLiteral("ms"));
    if (ms.isDouble()) {
        const QString seconds = QString::number(ms.toDouble() / 1000.0, 'f', 1);
        if (uiLang() == Lang::fa)
            return toPersianDigits(seconds) + QStringLiteral(" ثانیه");
        return seconds + QStringLiteral(" s");
    }
    return byLang(QStringLiteral("تمام شد"), QStringLiteral("Finished"), QStringLiteral("Fertig"));
}

// A winner value other than the three known ones, including the empty text of an absent field,
// reads as still waiting for the result. The name passes through isolatedName because it is joined
// to words that may run in the other direction.
QString MatchHistoryPage::winnerText(const QString &winner, const QString &name)
{
    const QString opponentName = isolatedName(name);
    if (winner == QLatin1String("you"))
        return byLang(QStringLiteral("برنده این دور: تو"), QStringLiteral("You won this round"),
                      QStringLiteral("Du hast die Runde gewonnen"));
    if (winner == QLatin1String("opponent"))
        return byLang(QStringLiteral("برنده این دور: ") + opponentName, opponentName + QStringLiteral(" won this round"),
                      opponentName + QStringLiteral(" hat die Runde gewonnen"));
    if (winner == QLatin1String("none"))
        return byLang(QStringLiteral("کسی برنده نشد"), QStringLiteral("Nobody won this round"),
                      QStringLiteral("Niemand hat gewonnen"));
    return byLang(QStringLiteral("منتظر نتیجه"), QStringLiteral("Waiting for the result"),
                  QStringLiteral("Warten auf das Ergebnis"));
}

// Replaces the whole card from the history and the state. It runs on the changed signal, on new
// history and after an explanation is folded or unfolded.
void MatchHistoryPage::rebuild()
{
    if (m_content) {
        m_host->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        // The call often comes from a tap handler of a chip or toggle inside this very content, so
        // deleting it at once would destroy the widget whose handler is still running. It is
        // hidden and detached now and deleted when control is back in the event loop.
        m_content->deleteLater();
        m_content = nullptr;
    }
    // Without any rounds the panel hides itself entirely and m_content stays null, which the next
    // rebuild expects.
    setVisible(!m_history.isEmpty());
    if (m_history.isEmpty())
        return;
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconView(QStringLiteral("history"), pal.accent, 20));
    header->addWidget(kit::label(textFor(QStringLiteral("match_history_title")), 16, 800, pal.text), 1);
    col->addLayout(header);

    auto *chips = new QWidget;
    auto *grid = new QGridLayout(chips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // Three chips to a row: the fifth entry, i = 4, lands in row 1, column 1.
    for (int i = 0; i < m_history.size(); ++i)
        grid->addWidget(buildChip(m_history.at(i)), i / 3, i % 3);
    col->addWidget(chips);

    // The open round is matched by its round_index, not by its place in the list. If the history
    // no longer holds that round, the details are left out but openRound keeps its value, so they
    // return once the entry does.
    if (m_state->openRound) {
        std::optional<QJsonObject> entry;
        for (const QJsonObject &e : m_history)
            if (int(asInt(e.value(QStringLiteral("round_index")))) == *m_state->openRound)
                entry = e;
        if (entry) {
            auto *line = new QFrame;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:%1;").arg(pal.border.name()));
            col->addWidget(line);
            col->addWidget(buildDetails(*entry));
        }
    }
    m_content = new AppCard(inner);
    m_host->addWidget(m_content);
}

// round_index counts from 0 and the box shows it plus one, so index 0 reads as 1. The tap handler
// captures the index by value and sends it to the state object, with no pointer to the entry,
// which a later setHistory replaces.
QWidget *MatchHistoryPage::buildChip(const QJsonObject &entry)
{
    const Palette &pal = appPalette();
    const int index = int(asInt(entry.value(QStringLiteral("round_index"))));
    const QColor colour = chipColour(entry);
    auto *chip = new QWidget;
    auto *col = matchColumn(chip, 4);
    auto *box = new ChipBox(localizeDigits(index + 1), colour, m_state->openRound == index);
    col->addWidget(box, 0, Qt::AlignHCenter);
    const QJsonValue name = entry.value(QStringLiteral("category_name_fa"));
    const QString label = matchPresent(name) ? localizedCategoryName(asText(name), m_categories)
                                        : textFor(QStringLiteral("match_round_short"));
    col->addWidget(new ClampedText(label, kit::font(12, 600), pal.textSecondary, 2, 1.1, Qt::AlignHCenter));
    auto *tap = new PressScale(chip, [this, index] { m_state->toggleRound(index); });
    tap->setObjectName(QStringLiteral("roundChip_%1").arg(index));
    tap->setProperty("chipColour", colour);
    return tap;
}

QWidget *MatchHistoryPage::marksRow(const QString &label, const QJsonValue &marks)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    // The stretch gives the label all spare width, which lines the circles up at the end of the
    // row. Marks that are not an array leave the label alone in the row.
    h->addWidget(new ClampedText(label, kit::font(13, 700), pal.text, 2), 1);
    for (const QJsonValue &m : marks.toArray())
        h->addWidget(new MarkCircle(m));
    return row;
}

QWidget *MatchHistoryPage::outcomeRow(const QString &label, const QJsonObject &outcome, bool winnerSide)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("raceOutcome"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(new ClampedText(label, kit::font(13, 700), pal.text, 1));
    // Failure is tested before winning, so a failed side is never shown in the success colour.
    const QColor c = matchIsTrue(outcome.value(QStringLiteral("failed"))) ? pal.wrong
                     : winnerSide                                     ? pal.success
                                                                      : pal.textSecondary;
    auto *status = kit::label(raceStatusText(outcome), 13, 600, c);
    status->setObjectName(QStringLiteral("raceStatus"));
    h->addWidget(status, 1);
    // Points that are missing or not a whole number count as 0, and the pill appears for positive
    // values only, so "+0" is never shown.
    const qint64 points = asWhole(outcome.value(QStringLiteral("points"))).value_or(0);
    if (points > 0)
        h->addWidget(new StatPill(QStringLiteral("+") + localizeDigits(points), pal.success));
    return row;
}

// Builds the details of the open round from two sources: the history entry, which is there at
// once, and the cached detail, which may still be on its way or may have failed to load. A present
// "game" field selects the race layout.
QWidget *MatchHistoryPage::buildDetails(const QJsonObject &entry)
{
    const Palette &pal = appPalette();
    const int index = int(asInt(entry.value(QStringLiteral("round_index"))));
    const bool loadingThis = m_state->loadingRound == index;
    // The iterator points into the cache and is used further down, so nothing in this method may
    // insert into or remove from roundCache.
    const auto cached = m_state->roundCache.constFind(index);
    const bool haveDetail = cached != m_state->roundCache.constEnd();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("roundDetails"));
    auto *col = matchColumn(box, 10);
    const auto loadingDots = [&] {
        auto *dots = kit::label(QStringLiteral("…"), 14, 600, pal.textMuted);
        dots->setObjectName(QStringLiteral("roundLoading"));
        col->addWidget(dots);
    };
    if (matchPresent(entry.value(QStringLiteral("game")))) {
        const QJsonObject race = haveDetail ? asJsonMapOrEmpty(cached->value(QStringLiteral("race"))) : QJsonObject {};
        // An empty race stands for a detail that is not loaded and for one without race data. Both
        // leave the box empty, except for the dots while this round is loading.
        if (race.isEmpty()) {
            if (loadingThis)
                loadingDots();
            return box;
        }
        const QString winner = asText(race.value(QStringLiteral("winner")));
        const QColor wc = winner == QLatin1String("you")        ? pal.success
                          : winner == QLatin1String("opponent") ? pal.wrong
                                                                : pal.textMuted;
        auto *w = kit::label(winnerText(winner, opponentLabel()), 14, 800, wc);
        w->setTextFormat(Qt::PlainText);
        w->setObjectName(QStringLiteral("raceWinner"));
        col->addWidget(w);
        col->addWidget(outcomeRow(textFor(QStringLiteral("match_you")), asJsonMapOrEmpty(race.value(QStringLiteral("you"))),
                                  winner == QLatin1String("you")));
        col->addWidget(outcomeRow(opponentLabel(), asJsonMapOrEmpty(race.value(QStringLiteral("opponent"))),
                                  winner == QLatin1String("opponent")));
        return box;
    }
    // The marks come from the history entry, so they are visible before the questions arrive and
    // stay visible if the request fails.
    col->addWidget(marksRow(textFor(QStringLiteral("match_you")), entry.value(QStringLiteral("you"))));
    col->addWidget(marksRow(opponentLabel(), entry.value(QStringLiteral("opponent"))));
    if (loadingThis)
        loadingDots();
    if (haveDetail) {
        const QList<QJsonObject> questions = asMapItems(cached->value(QStringLiteral("questions")));
        for (int i = 0; i < questions.size(); ++i) {
            // The separator keeps keys apart: question 11 of round 1 is "1:11" and question 1 of
            // round 11 is "11:1", which would both be "111" without it.
            const QString key = QString::number(index) + QLatin1Char(':') + QString::number(i);
            col->addWidget(new RoundReviewPage(i, questions.at(i), opponentLabel(), uiLang(), m_state->expanded.contains(key),
                                               [this, key](bool open) {
                                                   if (open)
                                                       m_state->expanded.insert(key);
                                                   else
                                                       m_state->expanded.remove(key);
                                                   // Changing the expanded set emits no signal, so the
                                                   // rebuild is called here. It retires the review card
                                                   // that made this call, and the new card is built
                                                   // with the updated flag.
                                                   rebuild();
                                               }));
        }
    }
    return box;
}

// ---------------------------------------------------------------- review card

RoundReviewPage::RoundReviewPage(int position, QJsonObject record, std::optional<QString> opponentName, Lang lang,
                                 bool expanded, std::function<void(bool)> onExpand, QWidget *parent)
    : QWidget(parent)
    , m_position(position)
    , m_record(std::move(record))
    , m_opponent(opponentName.value_or(textFor(QStringLiteral("match_opponent"))))
    , m_lang(lang)
    , m_expanded(expanded)
{
    setObjectName(QStringLiteral("roundReview"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 8);
    auto *card = new AppCard(inner, QMargins(12, 12, 12, 12), 14);
    card->setColor(kit::blend(kit::alpha(pal.text, 0.03), pal.surface));
    card->setBorderColor(pal.border);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // An unanswered question shows just its number, with position 0 as 1, and stops here, so
    // neither the prompt nor the correct answer is revealed before the user has answered.
    if (!matchIsTrue(m_record.value(QStringLiteral("answered")))) {
        col->addWidget(plain(textFor(QStringLiteral("match_not_answered_yet"), {{QStringLiteral("n"), position + 1}}), 13, 600,
                             pal.textMuted, layoutDirection()));
        return;
    }
    const QString prompt = asText(m_record.value(QStringLiteral("prompt_de")));
    // Questions of type "order" leave the prompt out. The others lay it out left to right whatever
    // the direction of the interface.
    if (m_record.value(QStringLiteral("q_type")).toString() != QLatin1String("order") && !prompt.isEmpty())
        col->addWidget(plain(prompt, 14, 700, pal.text, Qt::LeftToRight));

    const auto colourOf = [&](const QJsonValue &v) { return matchIsTrue(v) ? pal.success : pal.wrong; };
    const auto orDash = [](const QJsonValue &v) {
        const QString t = asText(v);
        return t.isEmpty() ? QStringLiteral("—") : t;
    };
    // Without a correct_text the record is a choice question whose answers are positions in the
    // displayed options; with one, the answers are texts.
    if (!matchPresent(m_record.value(QStringLiteral("correct_text")))) {
        const QStringList options = MatchPageState::displayedOptions(m_record);
        // Missing positions become negative numbers. As k starts at 0, they match no row, so no
        // option is marked by mistake.
        const int correct = matchPresent(m_record.value(QStringLiteral("correct_index")))
            ? int(asInt(m_record.value(QStringLiteral("correct_index")), -1))
            : -1;
        const int mine = matchPresent(m_record.value(QStringLiteral("your_chosen")))
            ? int(asInt(m_record.value(QStringLiteral("your_chosen")), -2))
            : -2;
        const QJsonValue theirsValue = m_record.value(QStringLiteral("opponent_chosen"));
        // Kept optional because an absent choice also has to produce the "not answered" line below
        // the options.
        const std::optional<int> theirs = matchPresent(theirsValue) ? std::optional<int>(int(asInt(theirsValue, -3))) : std::nullopt;
        for (int k = 0; k < options.size(); ++k) {
            const bool isCorrect = k == correct;
            const bool isMine = k == mine;
            const bool isTheirs = theirs && k == *theirs;
            // Correctness goes first. With correct = 2, yours = 0 and the opponent's = 2, row 2 is
            // in the success colour with the opponent's pill, row 0 is in the wrong colour with
            // yours, and row 1 stays unmarked.
            const QColor tone = isCorrect ? pal.success : (isMine || isTheirs) ? pal.wrong : pal.textMuted;
            const bool marked = isCorrect || isMine || isTheirs;
            auto *rowInner = new QWidget;
            auto *h = new QHBoxLayout(rowInner);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(6);
            h->addWidget(plain(options.at(k), 13, 600, marked ? tone : pal.textSecondary, textDirectionFor(options.at(k))), 1);
            if (isMine)
                h->addWidget(new StatPill(textFor(QStringLiteral("match_you")), tone));
            if (isTheirs)
                h->addWidget(new StatPill(m_opponent, tone));
            auto *optionCard = new AppCard(rowInner, QMargins(10, 8, 10, 8), 10);
            optionCard->setObjectName(marked ? QStringLiteral("optionMarked") : QStringLiteral("option"));
            optionCard->setProperty("tone", tone);
            optionCard->setColor(marked ? kit::blend(kit::alpha(tone, 0.10), pal.surface) : pal.surface);
            optionCard->setBorderColor(marked ? tone : pal.border);
            col->addWidget(optionCard);
        }
        if (!theirs)
            col->addWidget(plain(isolatedName(m_opponent) + QLatin1Char(' ') + textFor(QStringLiteral("match_opp_not_answered")), 12, 600,
                                 pal.textMuted, layoutDirection()));
    } else {
        col->addWidget(plain(textFor(QStringLiteral("match_correct_answer"),
                                     {{QStringLiteral("a"), asText(m_record.value(QStringLiteral("correct_text")))}}),
                             13, 600, pal.textSecondary, Qt::LeftToRight));
        col->addWidget(plain(textFor(QStringLiteral("match_you_colon"), {{QStringLiteral("a"), orDash(m_record.value(QStringLiteral("your_text")))}}),
                             13, 700, colourOf(m_record.value(QStringLiteral("your_correct"))), Qt::LeftToRight));
        // Whether the opponent has answered is judged by this verdict, not by the text: a verdict
        // with an empty text shows a dash, and no verdict shows the "not answered" line.
        const QJsonValue theirCorrect = m_record.value(QStringLiteral("opponent_correct"));
        if (!matchPresent(theirCorrect))
            col->addWidget(plain(isolatedName(m_opponent) + QStringLiteral(": ") + textFor(QStringLiteral("match_opp_not_answered")), 13, 600,
                                 pal.textMuted, layoutDirection()));
        else
            col->addWidget(plain(m_opponent + QStringLiteral(": ") + orDash(m_record.value(QStringLiteral("opponent_text"))), 13, 700,
                                 colourOf(theirCorrect), Qt::LeftToRight));
    }
    if (const auto explanation = explanationText()) {
        auto *toggleInner = new QWidget;
        auto *h = new QHBoxLayout(toggleInner);
        h->setContentsMargins(0, 2, 0, 2);
        h->addWidget(kit::label(textFor(QStringLiteral("match_explanation")), 13, 700, pal.accent), 1);
        h->addWidget(new IconView(m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.accent, 18));
        // The card does not change m_expanded itself. It reports the wanted state to its owner,
        // which stores it and builds a new card; without a callback a tap has no effect. Capturing
        // this is sound because the toggle is a descendant of the card.
        auto *toggle = new PressScale(toggleInner, [onExpand, this] {
            if (onExpand)
                onExpand(!m_expanded);
        });
        toggle->setObjectName(QStringLiteral("reviewExplanationToggle"));
        col->addWidget(toggle);
        if (m_expanded) {
            // The direction is taken from the text itself, since the explanation may be the
            // Persian one in a German or English interface.
            auto *text = plain(*explanation, 13, 500, pal.textSecondary, textDirectionFor(*explanation));
            text->setObjectName(QStringLiteral("reviewExplanation"));
            col->addWidget(text);
        }
    }
}

// Falls back to the Persian explanation when the one in the chosen language is missing or empty.
// If that is empty too, the result is nullopt and the constructor adds no toggle.
std::optional<QString> RoundReviewPage::explanationText() const
{
    const QString key = m_lang == Lang::de   ? QStringLiteral("explanation_de")
                        : m_lang == Lang::en ? QStringLiteral("explanation_en")
                                             : QStringLiteral("explanation_fa");
    QString text = asText(m_record.value(key));
    if (text.isEmpty())
        text = asText(m_record.value(QStringLiteral("explanation_fa")));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
