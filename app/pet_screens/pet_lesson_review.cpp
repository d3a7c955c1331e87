/*
 * Runs the review of wrong answers as a small state object and a widget that redraws from it. A
 * button or tile calls startRetry(), choose() or next(); the state checks that the step is
 * allowed, changes its two optional indexes and emits changed(), and the widget then replaces its
 * whole body. The body is chosen from view(), which is worked out from the retry index rather than
 * stored, so the two can't disagree. Calls that come out of order are ignored without a signal.
 */
#include "pet_screens/pet_lesson_review.h"

#include "pet_screens/pet_lesson_parts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/line_direction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// ---------------------------------------------------------------- state

PetLessonReviewState::PetLessonReviewState(QList<PetReviewItem> items, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
{
}

PetLessonReviewState::View PetLessonReviewState::view() const
{
    // With two items, no index gives the overview, 0 and 1 give the retry, and 2 gives the end.
    // With an empty list the first index, 0, already equals the size, so starting the retry goes
    // straight to the end.
    if (!m_retryIndex)
        return View::overview;
    return *m_retryIndex < m_items.size() ? View::retry : View::finished;
}

const PetReviewItem *PetLessonReviewState::current() const
{
    if (view() != View::retry)
        return nullptr;
    // The pointer leads into m_items, which is filled once by the constructor and not changed
    // later, so it holds as long as this object lives.
    return &m_items[*m_retryIndex];
}

QString PetLessonReviewState::questionText(const PetReviewItem &item)
{
    const QString prompt = item.question.prompt();
    return prompt.isEmpty() ? item.question.word() : prompt;
}

QString PetLessonReviewState::rightAnswer(const PetReviewItem &item)
{
    return item.question.optionText(item.rightIndex);
}

bool PetLessonReviewState::hasListenButton(const PetReviewItem &item)
{
    // An index outside the options has no answer to read. It is checked first, so the text below
    // belongs to a real option.
    if (item.rightIndex < 0 || item.rightIndex >= item.question.optionTexts().size())
        return false;
    if (item.question.lang() != QLatin1String("de"))
        return false;
    const QString answer = rightAnswer(item);
    // Arabic script (Persian included) is never read with the German voice.
    for (const QChar c : answer) {
        // One character of this block is enough to refuse the whole answer, even when the rest is
        // in Latin letters.
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return false;
    }
    return true;
}

PetTileTone PetLessonReviewState::tileTone(int index) const
{
    const PetReviewItem *item = current();
    if (!item || !m_chosen)
        return PetTileTone::neutral;
    // The right option is tested before the chosen one, so a correct choice turns only green. With
    // right index 0 and choice 2, tile 0 is right, tile 2 is wrong and the others stay neutral.
    if (index == item->rightIndex)
        return PetTileTone::right;
    if (index == *m_chosen)
        return PetTileTone::wrong;
    return PetTileTone::neutral;
}

bool PetLessonReviewState::chosenIsRight() const
{
    const PetReviewItem *item = current();
    return item && m_chosen && *m_chosen == item->rightIndex;
}

void PetLessonReviewState::startRetry()
{
    // The index is never cleared again, so the retry starts once for each review object and a
    // second call can't throw the user back to the first item.
    if (m_retryIndex)
        return;
    m_retryIndex = 0;
    m_chosen.reset();
    Q_EMIT changed();
}

void PetLessonReviewState::choose(int index)
{
    // The first choice counts; a later tap on the same item changes nothing.
    if (view() != View::retry || m_chosen)
        return;
    m_chosen = index;
    Q_EMIT changed();
}

void PetLessonReviewState::next()
{
    if (view() != View::retry || !m_chosen)
        return;
    // Going one past the last item is intended, as view() reads that as finished. The check above
    // stops any further step from there, so the index never exceeds the item count.
    m_retryIndex = *m_retryIndex + 1;
    m_chosen.reset();
    Q_EMIT changed();
}

// ---------------------------------------------------------------- view

PetLessonReview::PetLessonReview(QList<PetReviewItem> items, QWidget *parent)
    : QWidget(parent)
    , m_state(new PetLessonReviewState(std::move(items), this))
{
    setObjectName(QStringLiteral("petLessonReview"));
    // The heading goes into this column once and stays; only the body below it is replaced by
    // rebuild().
    m_column = petlesson::column(this, 10);
    QLabel *heading = petlesson::text(textFor(QStringLiteral("pet_lesson_review")), 13, 800, appPalette().textMuted);
    heading->setObjectName(QStringLiteral("reviewHeading"));
    m_column->addWidget(heading);
    connect(m_state, &PetLessonReviewState::changed, this, &PetLessonReview::rebuild);
    rebuild();
}

void PetLessonReview::rebuild()
{
    // A tap rebuilds the review from inside the tapped tile: the old body goes once that returns.
    if (m_body) {
        // deleteLater() waits for the event loop, and a hidden widget takes no room in the layout,
        // so the old body doesn't show beside the new one meanwhile.
        m_body->hide();
        m_body->deleteLater();
    }
    switch (m_state->view()) {
    case PetLessonReviewState::View::overview:
        m_body = buildOverview();
        break;
    case PetLessonReviewState::View::retry:
        m_body = buildRetry();
        break;
    case PetLessonReviewState::View::finished:
        m_body = buildFinished();
        break;
    }
    m_column->addWidget(m_body);
}

QWidget *PetLessonReview::buildOverview()
{
    const Palette &pal = appPalette();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("reviewOverview"));
    auto *col = petlesson::column(body, 10);
    for (const PetReviewItem &item : m_state->items()) {
        auto *inner = new QWidget;
        auto *cardCol = petlesson::column(inner, 6);
        QLabel *question = petlesson::text(PetLessonReviewState::questionText(item), 15, 800, pal.text);
        question->setObjectName(QStringLiteral("reviewQuestion"));
        cardCol->addWidget(question);
        // The answer's row reads in the answer's own direction, as the question above it does.
        auto *answerBox = new QWidget;
        answerBox->setLayoutDirection(lineDirectionOf(PetLessonReviewState::rightAnswer(item)));
        auto *answerRow = new QHBoxLayout(answerBox);
        answerRow->setContentsMargins(0, 0, 0, 0);
        answerRow->setSpacing(8);
        QLabel *answer = petlesson::text(PetLessonReviewState::rightAnswer(item), 15, 800, petlesson::rightTextColor());
        answer->setObjectName(QStringLiteral("reviewAnswer"));
        const bool listen = PetLessonReviewState::hasListenButton(item);
        // The speaker sits right beside the answer it reads.
        if (listen)
            answer->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        // Without a speaker the answer takes the full width. With one it keeps to its text's
        // width, and the stretch added after the button fills the rest of the row.
        answerRow->addWidget(answer, listen ? 0 : 1);
        if (listen) {
            auto *button = new ListenButton(PetLessonReviewState::rightAnswer(item), true);
            button->setObjectName(QStringLiteral("reviewListen"));
            answerRow->addWidget(button, 0, Qt::AlignVCenter);
            answerRow->addStretch(1);
        }
        cardCol->addWidget(answerBox);
        if (item.explanation && !item.explanation->isEmpty()) {
            QLabel *why = petlesson::text(*item.explanation, 12.5, 500, pal.textSecondary);
            why->setObjectName(QStringLiteral("reviewExplanation"));
            cardCol->addWidget(why);
        }
        auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
        card->setObjectName(QStringLiteral("reviewCard"));
        col->addWidget(card);
    }
    auto *retry = new AppButton(textFor(QStringLiteral("pet_lesson_retry")), [this] { m_state->startRetry(); },
        BtnKind::secondary);
    retry->setObjectName(QStringLiteral("reviewRetry"));
    retry->setIconName(QStringLiteral("refresh"));
    col->addWidget(retry, 0, Qt::AlignLeading);
    return body;
}

QWidget *PetLessonReview::buildRetry()
{
    const Palette &pal = appPalette();
    // current() is null outside the retry, so this may be called only while view() is retry, as
    // rebuild() does.
    const PetReviewItem &item = *m_state->current();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("reviewRetryItem"));
    auto *col = petlesson::column(body, 10);
    QLabel *question = petlesson::text(PetLessonReviewState::questionText(item), 19, 900, pal.text);
    question->setObjectName(QStringLiteral("reviewQuestion"));
    col->addWidget(question);
    const QStringList options = item.question.optionTexts();
    const bool open = !m_state->chosen();
    for (int i = 0; i < options.size(); ++i) {
        std::function<void()> onTap;
        // Once an option is chosen the tiles get an empty function, so they show their tones and
        // no longer take taps.
        if (open)
            onTap = [this, i] { m_state->choose(i); };
        col->addWidget(petlesson::optionTile(options[i], m_state->tileTone(i), onTap));
    }
    // The verdict and the next button appear only after a choice, in step with next(), which
    // refuses to move on without one.
    if (!open) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        const bool ok = m_state->chosenIsRight();
        QLabel *verdict = petlesson::text(textFor(ok ? QStringLiteral("pet_lesson_retry_ok") : QStringLiteral("pet_lesson_retry_no")),
            15, 800, ok ? petlesson::rightTextColor() : petlesson::wrongTextColor());
        verdict->setObjectName(QStringLiteral("reviewVerdict"));
        row->addWidget(verdict, 1);
        auto *next = new AppButton(textFor(QStringLiteral("pet_q_next")), [this] { m_state->next(); }, BtnKind::primary);
        next->setObjectName(QStringLiteral("reviewNext"));
        row->addWidget(next);
        col->addLayout(row);
    }
    return body;
}

QWidget *PetLessonReview::buildFinished()
{
    // The end offers no button, and none of the state's methods leads out of it.
    QLabel *done = petlesson::text(textFor(QStringLiteral("pet_lesson_retry_done")), 15, 800, appPalette().text);
    QWidget *box = petlesson::tintBox(done, petlesson::kRightGreen, true);
    box->setObjectName(QStringLiteral("reviewFinished"));
    return box;
}
