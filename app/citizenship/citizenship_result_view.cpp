/*
 * Builds the widgets that show a graded mock exam: the verdict card on top, then a filter switch
 * and the reviewed questions. buildResultView() reads the result, questions and answers from the
 * exam state, filters the review items and has reviewCard() join each one with its question by id.
 * The switch only writes the filter back to the state; nothing here rebuilds the list, so a
 * changed filter shows after a new call of buildResultView(). Widgets are created without a parent
 * and get one from the layout or container they are put in.
 */
#include "citizenship/citizenship_result_view.h"

#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/citizenship_view_parts.h"
#include "citizenship/exam_option_tile.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/localized_field.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The review filter's switch: a track with a knob, on in the accent colour.
class ReviewFilterSwitch : public QAbstractButton {
public:
    // The checked state is set before the signal is connected, so building the switch reports no
    // toggle. Later changes reach onToggled with the new value.
    ReviewFilterSwitch(bool on, std::function<void(bool)> onToggled)
    {
        setObjectName(QStringLiteral("examOnlyWrong"));
        setCheckable(true);
        setChecked(on);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(46, 26);
        // The switch paints no text, so this name is what a screen reader has to announce.
        setAccessibleName(textFor(QStringLiteral("einb_only_wrong")));
        connect(this, &QAbstractButton::toggled, this, [onToggled](bool checked) { onToggled(checked); });
    }

protected:
    // Draws everything from the fixed 46 x 26 size: the track is inset by 1 to 44 x 24, and the
    // knob is 24 - 6 = 18 wide with a gap of 3 around it. Its left edge is at 4 on the left side
    // and at 45 - 3 - 18 = 24 on the right.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(track, track.height() / 2, track.height() / 2);
        p.fillPath(path, isChecked() ? pal.accent : pal.borderStrong);
        const qreal d = track.height() - 6;
        // "On" lies at the end of the reading direction: right in a left-to-right layout, left in
        // a right-to-left one. Comparing the two flags with != covers all four cases.
        const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
        const qreal x = atEnd ? track.right() - 3 - d : track.left() + 3;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    }
};

// AlignLeading follows the layout direction, so a label given it starts at the right edge in a
// right-to-left layout. Word wrap lets long translations grow downwards instead of widening the
// page.
QLabel *wrappedLabel(const QString &text, qreal size, int weight, const QColor &color, Qt::Alignment align)
{
    auto *label = kit::label(text, size, weight, color);
    label->setWordWrap(true);
    label->setAlignment(align);
    return label;
}

} // namespace

QWidget *reviewCard(const QJsonObject &item, const QHash<qint64, QJsonObject> &questions, const ChosenAnswers &answers)
{
    // An unreadable id becomes 0, the same fallback examQuestionId() uses for the keys of the
    // hash, so both sides of the join are read alike.
    const qint64 id = asInt(item.value(QStringLiteral("question_id")), 0);
    const auto found = questions.constFind(id);
    // Checked before any widget is created, so the null return leaves nothing behind to delete.
    if (found == questions.constEnd())
        return nullptr;
    // Refers into the caller's hash, which must stay alive and unchanged while the card is built.
    const QJsonObject &question = *found;
    const Palette &pal = appPalette();
    // Only a JSON true counts as right; a missing value, 1 or "true" gives the wrong mark.
    // reviewItems() uses the same test, so filter and icon agree.
    const bool right = item.value(QStringLiteral("correct")) == QJsonValue(true);
    const QColor verdict = right ? pal.success : pal.wrong;

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *head = new QHBoxLayout;
    if (const auto tag = examQuestionTag(question))
        head->addWidget(new StatPill(*tag, citizenshipAmber()));
    // Added with or without a tag, so the verdict icon stays at the far end of the row.
    head->addStretch(1);
    auto *mark = new IconView(right ? QStringLiteral("check_circle") : QStringLiteral("cancel"), verdict, 20);
    mark->setObjectName(right ? QStringLiteral("reviewRight") : QStringLiteral("reviewWrong"));
    mark->setFixedSize(20, 20);
    head->addWidget(mark);
    col->addLayout(head);

    const QString image = asText(question.value(QStringLiteral("image_url"))).trimmed();
    // A missing or blank address adds no picture and so leaves no gap in the column.
    if (!image.isEmpty()) {
        auto *picture = new QuestionImage(image);
        picture->setMaximumHeight(180);
        col->addWidget(picture);
    }
    // The prompt is German in every UI language, so its lookup language, alignment and direction
    // are fixed here and do not follow the UI.
    TappableTextOptions promptOptions;
    promptOptions.lookupLanguage = QStringLiteral("de");
    promptOptions.alignment = Qt::AlignLeft;
    auto *prompt = new TappableText(
        asText(question.value(QStringLiteral("prompt_de"))), kit::font(16, 800), pal.text, promptOptions);
    prompt->setObjectName(QStringLiteral("reviewPrompt"));
    prompt->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(prompt);
    if (const auto translation = examPromptTranslation(question)) {
        auto *line = wrappedLabel(*translation, 13.5, 500, pal.textMuted, Qt::AlignLeading);
        line->setObjectName(QStringLiteral("reviewTranslation"));
        kit::markContent(line);
        // Set on the label itself because the translation's direction follows its language: right
        // to left for Persian, left to right otherwise.
        line->setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
        col->addWidget(line);
    }

    const std::optional<int> correctIndex = reviewCorrectIndex(item);
    const std::optional<int> chosen = answers.chosenFor(id);
    const QStringList options = examOptions(question);
    for (int i = 0; i < options.size(); ++i) {
        // With correct index 2 and choice 0, tile 0 is wrong and gets the "your answer" note, tile
        // 2 is right and the others are idle. With choice 2, tile 2 is right and no tile gets the
        // note.
        const ExamOptionState state = reviewOptionState(i, correctIndex, chosen);
        std::optional<QString> note;
        if (state == ExamOptionState::wrong)
            note = textFor(QStringLiteral("einb_your_answer"));
        col->addWidget(new ExamOptionTile(i, options[i], state, {}, true, note));
    }
    // Position 0 is a real choice, so this tests for a missing value and not for zero.
    if (!chosen) {
        auto *skipped = wrappedLabel(textFor(QStringLiteral("einb_not_answered")), 13, 700, pal.warning, Qt::AlignLeading);
        skipped->setObjectName(QStringLiteral("reviewNotAnswered"));
        col->addWidget(skipped);
    }
    if (const auto explanation = reviewExplanation(item)) {
        auto *text = wrappedLabel(*explanation, 13.5, 500, pal.textSecondary, Qt::AlignLeading);
        text->setObjectName(QStringLiteral("reviewExplanation"));
        col->addWidget(text);
    }
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    card->setBorderColor(kit::alpha(verdict, 0.40));
    card->setObjectName(QStringLiteral("reviewCard"));
    card->setProperty("questionId", id);
    return card;
}

QWidget *buildResultView(CitizenshipMockExamState *state, std::function<void()> onClose)
{
    const Palette &pal = appPalette();
    // Without a result the figures fall back to not passed, 0 of 0 and the default marks 17 and
    // 15, and there are no review items.
    const QJsonObject result = state->result().value_or(QJsonObject());
    const ExamResultFigures figures = examResultFigures(result);
    const QColor colour = figures.passed ? pal.success : pal.wrong;

    QList<QWidget *> items;

    if (state->timeUp()) {
        auto *up = wrappedLabel(textFor(QStringLiteral("einb_time_up")), 14, 800, pal.warning, Qt::AlignCenter);
        up->setObjectName(QStringLiteral("examTimeUp"));
        items << up;
    }

    auto *cardInner = new QWidget;
    auto *cc = new QVBoxLayout(cardInner);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(8);
    auto *icon = new IconView(figures.passed ? QStringLiteral("check_circle") : QStringLiteral("cancel"), colour, 64);
    icon->setObjectName(figures.passed ? QStringLiteral("resultPassedIcon") : QStringLiteral("resultFailedIcon"));
    icon->setFixedSize(64, 64);
    cc->addWidget(icon, 0, Qt::AlignHCenter);
    auto *verdict = wrappedLabel(
        textFor(figures.passed ? QStringLiteral("einb_result_pass") : QStringLiteral("einb_result_fail")), 22, 900,
        colour, Qt::AlignCenter);
    verdict->setObjectName(QStringLiteral("resultVerdict"));
    cc->addWidget(verdict);
    auto *score = kit::label(countOfTotal(figures.correct, figures.total),
        40, 900, pal.text);
    score->setObjectName(QStringLiteral("resultScore"));
    score->setAlignment(Qt::AlignCenter);
    // The score reads "17/33" in every language.
    score->setLayoutDirection(Qt::LeftToRight);
    cc->addWidget(score);
    // The certificate's German name keeps its place in a Persian line (isolated Latin runs).
    auto *rule = wrappedLabel(
        isolateLatinRuns(textFor(QStringLiteral("einb_result_rule"), { { QStringLiteral("p"), figures.passMark } })),
        13.5, 600, pal.textMuted, Qt::AlignCenter);
    rule->setObjectName(QStringLiteral("resultRule"));
    cc->addWidget(rule);
    auto *lid = wrappedLabel(
        isolateLatinRuns(textFor(QStringLiteral("einb_result_lid"), { { QStringLiteral("l"), figures.lidPassMark } })),
        13.5, 600, pal.textMuted, Qt::AlignCenter);
    lid->setObjectName(QStringLiteral("resultLid"));
    cc->addWidget(lid);
    cc->addSpacing(6);
    // Runs the same onClose as the button at the bottom; no exam is started from here.
    auto *again = new AppButton(textFor(QStringLiteral("einb_new_exam")), onClose, BtnKind::primary);
    again->setObjectName(QStringLiteral("resultNewExam"));
    again->setIconName(QStringLiteral("replay"));
    cc->addWidget(again, 0, Qt::AlignHCenter);
    auto *card = makeTintCard(cardInner, QMargins(20, 22, 20, 22), colour);
    card->setBorderColor(kit::alpha(colour, 0.45));
    card->setObjectName(QStringLiteral("resultCard"));
    card->setProperty("passed", figures.passed);
    items << card;

    // The switch's callback runs later, when the state may be gone, so it holds a guarded pointer.
    // The rest of this function uses state directly and needs it to be non-null.
    QPointer<CitizenshipMockExamState> guard(state);
    auto *trailing = new QWidget;
    auto *tr = new QHBoxLayout(trailing);
    tr->setContentsMargins(0, 0, 0, 0);
    tr->setSpacing(8);
    tr->addWidget(kit::label(textFor(QStringLiteral("einb_only_wrong")), 13, 600, pal.textMuted));
    // Starts from the state's filter, so a view built again after a toggle shows the switch as the
    // learner left it.
    tr->addWidget(new ReviewFilterSwitch(state->onlyWrong(), [guard](bool on) {
        if (guard)
            guard->setOnlyWrong(on);
    }));
    items << new SectionHeader(textFor(QStringLiteral("einb_result_review")), QString(), trailing);

    // Filtered before the join, so no cards are built for items that the filter hides.
    const QList<QJsonObject> reviewed = reviewItems(result, state->onlyWrong());
    const QHash<qint64, QJsonObject> byId = questionsById(state->questions());
    for (const QJsonObject &item : reviewed) {
        // An item whose question is not in the exam gives no card and is passed over.
        if (QWidget *one = reviewCard(item, byId, state->answers()))
            items << one;
    }
    // Tests the filtered items, not the cards built, so items passed over above do not bring up
    // this panel.
    if (reviewed.isEmpty()) {
        auto *panel = new MessagePanel(
            QStringLiteral("celebration"), textFor(QStringLiteral("einb_all_right")), QString(), nullptr, pal.success);
        panel->setObjectName(QStringLiteral("reviewAllRight"));
        items << panel;
    }
    auto *back = new AppButton(textFor(QStringLiteral("einb_back_hub")), onClose, BtnKind::secondary);
    back->setObjectName(QStringLiteral("resultBackHub"));
    back->setExpand(true);
    items << back;
    return citizenshipScrollColumn(items, 14, QStringLiteral("examScroll"));
}
