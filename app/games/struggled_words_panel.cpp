/*
 * Shows a round's words on one card and sends the ones the learner picks to the review deck. The
 * constructor sorts the words into two lists; from then on the lists, the added ids and the folded
 * state are the only lasting data. A change to them is followed by changed(), and rebuild()
 * answers it by throwing the card away and building a new one, so pointers to rows or buttons must
 * not be kept. The add buttons start addWords() detached; it marks ids before the request and
 * unmarks them if it fails.
 */
#include "games/struggled_words_panel.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "games/game_widgets.h"
#include "games/word_games_engine.h"
#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Words are compared by this id alone, so entries sharing a vocab_id also share one added mark.
qint64 wordIdOf(const QJsonObject &word)
{
    return asInt(word.value(QStringLiteral("vocab_id")));
}

QLabel *wordLabel(const QString &text, Qt::LayoutDirection direction)
{
    auto *label = new QLabel(text);
    // Left to itself, QLabel guesses the format, and a word that looks like markup would be
    // rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setLayoutDirection(direction);
    // Qt mirrors AlignRight in a right-to-left label, which would put the text on the left;
    // AlignAbsolute switches that off.
    label->setAlignment(direction == Qt::LeftToRight ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

StruggledWordsPanel::StruggledWordsPanel(QList<QJsonObject> struggled, QList<QJsonObject> roundWords, QWidget *parent)
    : QWidget(parent), m_struggled(std::move(struggled)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    QSet<qint64> struggledIds;
    for (const QJsonObject &w : std::as_const(m_struggled))
        struggledIds.insert(wordIdOf(w));
    // Struggled ids 3 and 7 with round words 3, 5, 7, 9 leave 5 and 9 here, in round order.
    for (const QJsonObject &w : std::as_const(roundWords))
        if (!struggledIds.contains(wordIdOf(w)))
            m_others << w;
    connect(this, &StruggledWordsPanel::changed, this, &StruggledWordsPanel::rebuild);
    rebuild();
}

// Emits even when the value is unchanged, so each call costs a full rebuild.
void StruggledWordsPanel::setExpanded(bool expanded)
{
    m_expanded = expanded;
    Q_EMIT changed();
}

// The row is returned without a parent; the layout the caller adds it to takes it over. inReview
// outranks the added mark when the badge text is chosen.
QWidget *StruggledWordsPanel::wordRow(const QJsonObject &word, bool inReview)
{
    const qint64 id = wordIdOf(word);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("word_%1").arg(id));
    auto *v = new QVBoxLayout(row);
    v->setContentsMargins(0, 6, 0, 6);
    v->setSpacing(2);
    auto *line = new QHBoxLayout;
    auto *text = wordLabel(asText(word.value(QStringLiteral("word"))), Qt::LeftToRight);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    line->addWidget(text);
    const QString sub = asText(word.value(QStringLiteral("sub")));
    if (!sub.isEmpty()) {
        auto *subLabel = wordLabel(sub, Qt::LeftToRight);
        QFont small = subLabel->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        subLabel->setFont(small);
        line->addWidget(subLabel);
    }
    line->addWidget(new QLabel(QStringLiteral("  —  ")));
    auto *tr = wordLabel(asText(word.value(QStringLiteral("tr"))), layoutDirection());
    tr->setWordWrap(true);
    // Room for two lines and 2 pixels: a line spacing of 18 gives 38. A longer translation is cut
    // off rather than stretching the row.
    tr->setMaximumHeight(tr->fontMetrics().lineSpacing() * 2 + 2);
    line->addWidget(tr, 1);
    if (inReview || m_added.contains(id)) {
        auto *badge = new QLabel(QStringLiteral("✓ ")
            + textFor(inReview ? QStringLiteral("wg_in_review") : QStringLiteral("wg_added")));
        badge->setObjectName(QStringLiteral("badge_%1").arg(id));
        badge->setTextFormat(Qt::PlainText);
        line->addWidget(badge);
    } else {
        // rebuild() takes the old card out of the panel and deletes it later, so a button can
        // briefly outlive the panel; the guarded pointer covers that.
        QPointer<StruggledWordsPanel> self(this);
        auto *add = GameButton::amber(QStringLiteral("+ ") + textFor(QStringLiteral("wg_add_deck")),
            [self, id] {
                if (self)
                    startDetached(self->addWords({id}));
            },
            true);
        add->setObjectName(QStringLiteral("add_%1").arg(id));
        line->addWidget(add);
    }
    v->addLayout(line);
    const QString example = asText(word.value(QStringLiteral("example")));
    if (!example.isEmpty()) {
        auto *ex = wordLabel(example, Qt::LeftToRight);
        ex->setWordWrap(true);
        ex->setObjectName(QStringLiteral("example_%1").arg(id));
        v->addWidget(ex);
        const QString exampleTr = asText(word.value(QStringLiteral("example_tr")));
        if (!exampleTr.isEmpty()) {
            auto *exTr = wordLabel(exampleTr, layoutDirection());
            exTr->setWordWrap(true);
            exTr->setObjectName(QStringLiteral("example_tr_%1").arg(id));
            v->addWidget(exTr);
        }
    }
    return row;
}

// The ids come by value because the coroutine still needs its data after the caller has returned.
// Ids 5, 5, 9 with 9 already added come down to a single 5.
QCoro::Task<void> StruggledWordsPanel::addWords(QList<qint64> ids)
{
    QList<qint64> fresh;
    for (const qint64 id : std::as_const(ids))
        if (!m_added.contains(id) && !fresh.contains(id))
            fresh << id;
    // A second tap on a word already marked ends here, without another request or toast.
    if (fresh.isEmpty())
        co_return;
    if (!ApiClient::instance().hasToken()) {
        // A guest has no review on the server to add to: the way there is signing in.
        co_await showLoginPrompt(this);
        co_return;
    }
    // Marking comes before the await: the badge shows at once, and a tap made while the request
    // runs finds the id taken.
    for (const qint64 id : std::as_const(fresh))
        m_added.insert(id);
    Q_EMIT changed();
    // While the request is awaited the panel may be destroyed or the app state may move to another
    // generation. In either case the answer must touch neither members nor screen.
    QPointer<StruggledWordsPanel> self(this);
    const quint64 generation = AppState::instance().generation();
    std::exception_ptr failure;
    QString outcome;
    try {
        outcome = co_await WordGamesEngine::instance().addToDeck(fresh);
    } catch (...) {
        // Kept instead of handled on the spot, so that the check below comes first for failures
        // too.
        failure = std::current_exception();
    }
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    if (!failure) {
        // A queued outcome counts as success: the marks stay, and only the toast differs.
        showToast(this, textFor(outcome == QLatin1String("queued") ? QStringLiteral("wg_deck_queued") : QStringLiteral("wg_deck_added")));
        co_return;
    }
    // Takes back only the ids this call marked; those of other calls still running keep their
    // badge. The rebuild then brings the add buttons back, so the learner can try again.
    for (const qint64 id : std::as_const(fresh))
        m_added.remove(id);
    Q_EMIT changed();
    showApiError(this, failure);
}

void StruggledWordsPanel::rebuild()
{
    // Null only on the first build, which the constructor calls directly.
    if (m_body) {
        // Out of the tree at once, deleted later: a button of it may be the one being tapped.
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    auto *content = new QWidget;
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    if (!m_struggled.isEmpty()) {
        auto *title = new QLabel(textFor(QStringLiteral("wg_struggled")));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        v->addWidget(title);
        // Only the server puts a round's words into the review; a guest's words wait for a sign-in.
        const bool guest = !ApiClient::instance().hasToken();
        auto *note = new QLabel(guest ? uiText("برای این‌که این واژه‌ها در مرورت بمانند، وارد حسابت شو.",
                                            "Sign in to keep these words in your review.",
                                            "Melde dich an, damit diese Wörter in deiner Wiederholung bleiben.")
                                      : textFor(QStringLiteral("wg_struggled_note")));
        note->setObjectName(QStringLiteral("struggled_note"));
        note->setWordWrap(true);
        v->addWidget(note);
        // A signed-in learner sees the review badge here. A guest gets an add button instead, and
        // addWords() turns that tap into the login prompt.
        for (const QJsonObject &w : std::as_const(m_struggled))
            v->addWidget(wordRow(w, !guest));
    }
    if (!m_others.isEmpty()) {
        if (!m_struggled.isEmpty()) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            v->addWidget(line);
        }
        auto *header = new games::TapRow([this] { setExpanded(!m_expanded); });
        header->setObjectName(QStringLiteral("round_words_header"));
        auto *h = new QHBoxLayout(header);
        h->setContentsMargins(0, 4, 0, 4);
        // Counts the whole list, added words included: five words with two added still read 5.
        auto *label = new QLabel(textFor(QStringLiteral("wg_round_words")) + QStringLiteral(" (")
            + localizeDigits(int(m_others.size())) + QStringLiteral(")"));
        label->setObjectName(QStringLiteral("round_words_title"));
        h->addWidget(label, 1);
        h->addWidget(new QLabel(m_expanded ? QStringLiteral("▴") : QStringLiteral("▾")));
        v->addWidget(header);
        if (m_expanded) {
            // Words not added yet decide whether the add-all button appears; it goes away once the
            // last one is marked.
            QList<qint64> open;
            for (const QJsonObject &w : std::as_const(m_others))
                if (!m_added.contains(wordIdOf(w)))
                    open << wordIdOf(w);
            if (!open.isEmpty()) {
                QPointer<StruggledWordsPanel> self(this);
                auto *all = GameButton::amber(QStringLiteral("+ ") + textFor(QStringLiteral("wg_add_all")),
                    [self] {
                        if (!self)
                            return;
                        QList<qint64> ids;
                        // The list is read at the moment of the tap and passed on whole, since
                        // addWords() drops the ids already added.
                        for (const QJsonObject &w : self->otherWords())
                            ids << wordIdOf(w);
                        startDetached(self->addWords(ids));
                    },
                    true);
                all->setObjectName(QStringLiteral("add_all"));
                auto *allRow = new QHBoxLayout;
                allRow->addWidget(all);
                allRow->addStretch(1);
                v->addLayout(allRow);
            }
            for (const QJsonObject &w : std::as_const(m_others))
                v->addWidget(wordRow(w, false));
        }
    }
    m_body = new WordGameCard(content, wgAccentColor(themeBrightness()));
    m_layout->addWidget(m_body);
}
