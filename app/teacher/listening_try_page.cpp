/*
 * Lets a teacher answer a listening exam as a learner would and scores it on the spot; the answers
 * are compared in memory and never posted. Load fills data, taps store answers by position in the
 * list, and finish counts the hits into result. Each step signals changed, which is wired to
 * rebuild, so buildContent draws the page from the state every time. A set result is what locks
 * the answers and reveals the right ones, until reset clears it. An exam runs either as matching
 * rows or as choice questions, as matchingMode decides.
 */
#include "teacher/listening_try_page.h"

#include "api/api_client.h"
#include "teacher/mock_exam_parts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Shared by the banner at the top and the score at the end.
const QColor kTryColor(0xC0, 0x84, 0xFC);
} // namespace

ListeningTryPageState::ListeningTryPageState(qint64 examId, QObject *parent) : DashState(parent), m_examId(examId) {}

QList<QJsonObject> ListeningTryPageState::questions() const
{
    return data ? listeningexam::questions(*data) : QList<QJsonObject>();
}

QList<QJsonObject> ListeningTryPageState::pairs() const
{
    return data ? listeningexam::pairs(*data) : QList<QJsonObject>();
}

bool ListeningTryPageState::allAnswered() const
{
    // Only keys with text count, so a row stored with an empty key still counts as open: with five
    // pairs and four real keys the answer is no.
    if (matchingMode()) {
        int answered = 0;
        for (const QString &key : matchingAnswers)
            if (!key.isEmpty())
                ++answered;
        return answered >= pairs().size();
    }
    // Choosing again replaces a question's entry, so the size is the number of different questions
    // answered. With no questions at all, 0 >= 0 counts as complete.
    return choiceAnswers.size() >= questions().size();
}

QCoro::Task<void> ListeningTryPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // Guards against the page being closed during the request, in which case the answer is
    // dropped.
    QPointer<ListeningTryPageState> self(this);
    const quint64 generation = generationNow();
    const ExamFetch got = co_await fetchExamData(
        QStringLiteral("listening_admin_questions"), QStringLiteral("listening_id"), m_examId, false);
    if (!self || !self->isLive(generation))
        co_return;
    // Both are overwritten, so a failed load leaves the reason and no exam behind, unlike in the
    // editor, which keeps its old data.
    self->data = got.data;
    self->error = got.failure;
    Q_EMIT self->changed();
}

// row is the position in pairs(), not the pair's number, because finish looks the answer up by the
// same position. Tapping another chip replaces the earlier choice.
void ListeningTryPageState::chooseMatching(int row, const QString &key)
{
    // Once there is a score the answers are fixed, or the colours shown would no longer fit it.
    if (result)
        return;
    matchingAnswers.insert(row, key);
    Q_EMIT changed();
}

void ListeningTryPageState::chooseOption(int question, int option)
{
    if (result)
        return;
    choiceAnswers.insert(question, option);
    Q_EMIT changed();
}

// Counts right answers and freezes the attempt. Open rows or questions simply count as wrong, so
// the method doesn't depend on allAnswered having been checked. Four hits among five pairs give
// the result (4, 5).
void ListeningTryPageState::finish()
{
    int correct = 0;
    int total = 0;
    if (matchingMode()) {
        const QList<QJsonObject> rows = pairs();
        total = int(rows.size());
        for (int i = 0; i < total; ++i) {
            const QString answer = matchingAnswers.value(i);
            // A row without an answer reads as an empty string here. The isEmpty test keeps it
            // from matching a pair whose right_key is empty too.
            if (!answer.isEmpty() && answer == asText(rows.at(i).value(QStringLiteral("right_key"))))
                ++correct;
        }
    } else {
        const QList<QJsonObject> list = questions();
        total = int(list.size());
        // contains has to come first: value gives 0 for a question without an answer, which would
        // count as a hit wherever correct_index is 0.
        for (int i = 0; i < total; ++i)
            if (choiceAnswers.contains(i)
                && choiceAnswers.value(i) == asInt(list.at(i).value(QStringLiteral("correct_index"))))
                ++correct;
    }
    result = qMakePair(correct, total);
    Q_EMIT changed();
}

void ListeningTryPageState::reset()
{
    matchingAnswers.clear();
    choiceAnswers.clear();
    // Clearing the result unlocks the answers again; the loaded exam is kept, so a new attempt
    // needs no request.
    result.reset();
    Q_EMIT changed();
}

// Before finish only the chosen answer is coloured, with the accent, so nothing gives away the
// right one. Afterwards correct is tested ahead of chosen: a right answer turns green whether or
// not it was picked, a wrong pick gets the wrong colour and the rest stay plain.
std::optional<QColor> ListeningTryPageState::answerColor(bool correct, bool chosen) const
{
    const Palette &pal = appPalette();
    if (!result)
        return chosen ? std::optional<QColor>(pal.accent) : std::nullopt;
    if (correct)
        return pal.success;
    if (chosen)
        return pal.wrong;
    return std::nullopt;
}

// ---------------------------------------------------------------- page

ListeningTryPage::ListeningTryPage(qint64 examId, QWidget *parent)
    : DashPage(parent), m_state(new ListeningTryPageState(examId, this))
{
    setObjectName(QStringLiteral("listeningTryPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

// The state is a child of the page and is deleted after this body, so it can still be closed here.
ListeningTryPage::~ListeningTryPage() { m_state->close(); }

QString ListeningTryPage::pageTitle() const { return trWeb(QStringLiteral("teacher_mock_exams_try_as_student")); }

void ListeningTryPage::startLoads() { auto loading = m_state->load(); }

QWidget *ListeningTryPage::answerBox(
    const QString &text, bool correct, bool chosen, std::function<void()> onTap, const QString &name)
{
    const Palette &pal = appPalette();
    const std::optional<QColor> color = m_state->answerColor(correct, chosen);
    auto *label = germanLabel(text, 13, color ? 700 : 500, color ? *color : pal.textSecondary);
    auto *card = new AppCard(label, QMargins(12, 8, 12, 8), 12);
    card->setColor(color ? kit::blend(kit::alpha(*color, 0.12), pal.surface) : pal.surface);
    card->setBorderColor(color ? *color : pal.border);
    // With a result the bare card is used and onTap is dropped. The name and the properties go on
    // the outermost widget, whichever of the two that is.
    QWidget *box = m_state->result ? static_cast<QWidget *>(card) : tappableCard(card, std::move(onTap));
    box->setObjectName(name);
    box->setProperty("chosen", chosen);
    box->setProperty("correct", correct);
    return box;
}

QWidget *ListeningTryPage::buildContent()
{
    ListeningTryPageState *s = m_state;
    const Palette &pal = appPalette();
    // No callback for loading again is passed here, unlike in the editor.
    if (QWidget *pending = pendingView(s->data.has_value(), s->error, nullptr, QStringLiteral("listeningTry")))
        return pending;
    QList<QWidget *> items;
    items << tintedBanner(kTryColor, trWeb(QStringLiteral("teacher_mock_exams_try_banner")));
    if (QWidget *audio = examAudioChip(listeningexam::item(*s->data)))
        items << audio;
    if (s->matchingMode()) {
        const QList<QJsonObject> rows = s->pairs();
        // Each row offers the right sides of all pairs, so five pairs make five rows of five
        // chips.
        for (int row = 0; row < int(rows.size()); ++row) {
            const QJsonObject &pair = rows.at(row);
            auto *inner = new QWidget;
            auto *col = new QVBoxLayout(inner);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(8);
            auto *heading = germanLabel(localizeDigits(asInt(pair.value(QStringLiteral("number")))) + QStringLiteral(". ")
                    + asText(pair.value(QStringLiteral("left_text"))),
                14, 800, pal.text);
            heading->setObjectName(QStringLiteral("tryRowHeading"));
            col->addWidget(heading);
            auto *chips = new QWidget;
            chips->setLayoutDirection(Qt::LeftToRight);
            auto *flow = new FlowLayout(chips, 6, 6);
            flow->setContentsMargins(0, 0, 0, 0);
            const QString rowKey = asText(pair.value(QStringLiteral("right_key")));
            // Kept apart from an empty string, so that a row without an answer can't show a chip
            // with an empty key as chosen.
            const std::optional<QString> answer
                = s->matchingAnswers.contains(row) ? std::optional(s->matchingAnswers.value(row)) : std::nullopt;
            for (const QJsonObject &other : rows) {
                const QString key = asText(other.value(QStringLiteral("right_key")));
                // Chips are compared by right_key and not by text or position. Pairs that share a
                // key are therefore chosen together and are equally right.
                flow->addWidget(answerBox(asText(other.value(QStringLiteral("right_text"))), key == rowKey,
                    answer && *answer == key, [s, row, key] { s->chooseMatching(row, key); }, QStringLiteral("tryChip")));
            }
            col->addWidget(chips);
            auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 18);
            card->setObjectName(QStringLiteral("tryRowCard"));
            items << card;
        }
    } else {
        const QList<QJsonObject> list = s->questions();
        for (int q = 0; q < int(list.size()); ++q) {
            const QJsonObject &question = list.at(q);
            auto *inner = new QWidget;
            auto *col = new QVBoxLayout(inner);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(8);
            auto *prompt = germanLabel(asText(question.value(QStringLiteral("prompt_de"))), 14, 800, pal.text);
            prompt->setObjectName(QStringLiteral("tryPrompt"));
            col->addWidget(prompt);
            const QStringList options = listeningexam::options(question);
            const qint64 correct = asInt(question.value(QStringLiteral("correct_index")));
            for (int i = 0; i < int(options.size()); ++i) {
                // contains is needed here as well, or the first option of each unanswered question
                // would look chosen.
                const bool chosen = s->choiceAnswers.contains(q) && s->choiceAnswers.value(q) == i;
                col->addWidget(answerBox(options.at(i), i == correct, chosen, [s, q, i] { s->chooseOption(q, i); },
                    QStringLiteral("tryOption")));
            }
            auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 18);
            card->setObjectName(QStringLiteral("tryQuestionCard"));
            items << card;
        }
    }
    if (s->result) {
        auto *inner = new QWidget;
        auto *col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        auto *label = kit::label(trWeb(QStringLiteral("teacher_mock_exams_try_fake_result_label")), 12, 600, pal.textSecondary);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(label);
        auto *score = kit::label(localizeDigits(s->result->first) + QStringLiteral(" / ") + localizeDigits(s->result->second),
            26, 900, kTryColor);
        score->setAlignment(Qt::AlignCenter);
        score->setObjectName(QStringLiteral("tryScore"));
        col->addWidget(score);
        auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
        card->setObjectName(QStringLiteral("tryResult"));
        items << card;
        auto *again = new AppButton(trWeb(QStringLiteral("teacher_mock_exams_try_again")), [s] { s->reset(); },
            BtnKind::secondary);
        again->setIconName(QStringLiteral("restart_alt"));
        again->setExpand(true);
        again->setObjectName(QStringLiteral("tryAgain"));
        items << again;
    } else {
        // Until everything is answered the button gets an empty callback, so a press can't reach
        // finish. Each tap on an answer rebuilds the page, which brings in the real callback as
        // soon as the last answer is given.
        auto *finish = new AppButton(trWeb(QStringLiteral("teacher_mock_exams_try_finish")),
            s->allAnswered() ? std::function<void()>([s] { s->finish(); }) : std::function<void()>(), BtnKind::primary);
        finish->setExpand(true);
        finish->setObjectName(QStringLiteral("tryFinish"));
        items << finish;
    }
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("listeningTryList"));
    return column;
}
