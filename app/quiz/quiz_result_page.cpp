/*
 * Shows the outcome of a finished session and a review of its answers. The column under the app
 * bar is disposable: rebuild drops it and has buildContent make a new one from the stored outcome
 * and answers whenever the sign-in, the connection or the language changes, while the bar and the
 * scroll area stay. The static text functions pick the wording for the current language, with
 * fallbacks, and supply the review cards. The page owns the source it is given, takes the title
 * from it, and asks it for another round in startAgain, which puts a new QuizPage in this page's
 * place.
 */
#include "quiz/quiz_result_page.h"

#include "ui/learning/course_home/share_result_card.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "quiz/practice/missed_practice_button.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_pages.h"
#include "quiz/srs_grade_panel.h"
#include "quiz/start_practice.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kResultMaxWidth = 680;
constexpr int kResultRingSide = 132;
// The Unicode invisible separator. It marks where the spoken part of a prompt begins; reviewPrompt
// cuts there and puts quotation marks round that part.
const QChar kResultSpokenSeparator(0x2063);

bool resultBlank(const std::optional<QString> &text)
{
    // A missing text and one made of spaces alone are treated alike, so that a fallback is used in
    // both cases.
    return !text || text->trimmed().isEmpty();
}

ClampedText *resultText(const QString &text, qreal size, int weight, const QColor &colour, const QString &name,
    Qt::Alignment align = Qt::AlignHCenter, int maxLines = 0)
{
    auto *t = new ClampedText(text, kit::font(size, weight), colour, maxLines, 1.25, align);
    t->setObjectName(name);
    return t;
}

QWidget *resultRow(const QList<QWidget *> &items, int spacing, const QList<int> &stretches = {})
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // The list of stretches may be shorter than the list of items; value(i, 0) gives the remaining
    // ones a stretch of 0.
    for (int i = 0; i < items.size(); ++i)
        row->addWidget(items.at(i), stretches.value(i, 0));
    return w;
}

// The stat tile with its value in a colour of its own.
StatTile *resultTile(const QString &icon, const QColor &iconColour, const QString &value, const QColor &valueColour,
    const QString &label, const QString &name)
{
    auto *tile = new StatTile(icon, value, label, iconColour);
    tile->setObjectName(name);
    // The tile is built without a colour for its value, so the label is found by its object name
    // and coloured afterwards. If no child has that name, the tile keeps its own colour.
    if (auto *v = tile->findChild<ClampedText *>(QStringLiteral("value")))
        v->setColor(valueColour);
    return tile;
}

// The scrolled column. Its texts wrap to the width, so it asks the scroll area for its height at
// the width it gets (heightForWidth) instead of a minimum made of every text wrapped narrow.
class ResultContent : public QWidget {
public:
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// A review card's frame: the surface with a border in the verdict's colour.
class ResultReviewFrame : public QWidget {
public:
    ResultReviewFrame(QColor border, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_border(border)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset is half the pen's width. A pen of 1.3 centred on a path 0.65 inside the edge
        // covers 0 to 1.3, so the border is not cut off at the widget's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.65, 0.65, -0.65, -0.65), 16, 16);
        p.fillPath(path, appPalette().surface);
        p.strokePath(path, QPen(m_border, 1.3));
    }

private:
    QColor m_border;
};

// "Label: value", the value in its colour, wrapping under itself.
QWidget *resultAnswerLine(const QString &labelKey, const QString &value, const QColor &colour, const QString &name)
{
    const Palette &pal = appPalette();
    auto *label = resultText(textFor(labelKey) + QStringLiteral(": "), 13, 700, pal.textSecondary,
        name + QStringLiteral("Label"), Qt::AlignLeading, 1);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *shown = resultText(value, 13, 700, colour, name, Qt::AlignLeading);
    // Shrink-wrapped, so a value in the other script still sits right after its label.
    shown->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *row = resultRow({ label, shown }, 0, { 0, 1 });
    auto *h = static_cast<QHBoxLayout *>(row->layout());
    // When a long value wraps to several lines, its label stays level with the first one.
    h->setAlignment(label, Qt::AlignTop);
    // The value may not grow beyond its own width, so this spacer takes what is left of the row
    // and keeps label and value together.
    h->addStretch(0);
    return row;
}

QWidget *resultReviewCard(const QuizAnswer &answer)
{
    const Palette &pal = appPalette();
    const bool right = answer.check.correct;
    const QColor colour = right ? pal.success : pal.wrong;
    auto *frame = new ResultReviewFrame(kit::alpha(colour, 0.35));
    frame->setObjectName(QStringLiteral("reviewCard"));
    auto *outer = new QHBoxLayout(frame);
    outer->setContentsMargins(14, 14, 14, 14);
    outer->setSpacing(12);
    auto *icon = new IconView(right ? QStringLiteral("check_circle") : QStringLiteral("cancel"), colour, 22);
    icon->setObjectName(right ? QStringLiteral("reviewRight") : QStringLiteral("reviewWrong"));
    outer->addWidget(icon, 0, Qt::AlignTop);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *prompt = resultText(QuizResultPage::reviewPrompt(answer.question), 15, 700, pal.text,
        QStringLiteral("reviewPrompt"), Qt::AlignLeading);
    // The prompt is set left to right even when the interface runs the other way.
    prompt->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(prompt);
    if (const std::optional<QString> translation = QuizResultPage::reviewTranslation(answer.question))
        col->addWidget(new TranslationToggle(*translation));
    // A right answer needs no comparison, so the two answer lines appear on wrong cards alone.
    if (!right) {
        col->addWidget(resultAnswerLine(QStringLiteral("result_your_answer"), QuizResultPage::learnerAnswerText(answer),
            pal.wrong, QStringLiteral("reviewYourAnswer")));
        col->addWidget(resultAnswerLine(QStringLiteral("quiz_correct_answer"),
            QuizResultPage::correctAnswerText(answer), pal.success, QStringLiteral("reviewCorrectAnswer")));
    }
    if (const std::optional<QString> explanation = QuizResultPage::explanationText(answer))
        col->addWidget(new ExplanationToggle(*explanation));
    outer->addWidget(body, 1);
    return frame;
}

} // namespace

QuizResultPage::QuizResultPage(QuizSource *source, QList<QuizAnswer> answers, QuizOutcome outcome, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_answers(std::move(answers))
    , m_outcome(std::move(outcome))
{
    setObjectName(QStringLiteral("quizResultPage"));
    // The page becomes the owner. A null source is allowed: the title line and the button for
    // another round are then left out.
    if (m_source)
        m_source->setParent(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *bar = new AppBar(textFor(QStringLiteral("result_title")), this);
    bar->setObjectName(QStringLiteral("resultBar"));
    col->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    col->addWidget(m_scroll, 1);

    appStateOf(this, [this] {
        const AppState &st = readAppState();
        // The app state holds more than this page shows. Comparing with the values noted by the
        // last rebuild avoids building the column again for unrelated changes.
        if (m_builtSignedIn != st.isSignedIn() || m_builtOnline != st.online())
            rebuild();
    });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this, bar] {
        // The bar lies outside the rebuilt column, so its title has to be renewed here.
        bar->setTitle(textFor(QStringLiteral("result_title")));
        rebuild();
    });
    rebuild();
}

int QuizResultPage::percentOf(int correct, int total)
{
    // An empty session gives 0 instead of a division by zero.
    if (total <= 0)
        return 0;
    const qint64 c = qMax(0, correct);
    // Rounds to the nearest whole number, halves up, without floating point: 2 of 3 is (400 + 3) /
    // 6 = 67, and 1 of 8, which is 12.5, is (200 + 8) / 16 = 13. The 64 bit type keeps the
    // multiplication from overflowing. The result stays within 100 as long as correct is not above
    // total.
    return int((c * 200 + total) / (qint64(total) * 2));
}

QString QuizResultPage::verdictKey(int percent)
{
    // Each limit belongs to the higher band: 39 still gets the first text, 40 and 69 the second,
    // 70 the third. buildContent picks the score's colour by the same two limits, so text and
    // colour change together.
    if (percent < 40)
        return QStringLiteral("result_keep");
    if (percent < 70)
        return QStringLiteral("result_good");
    return QStringLiteral("result_great");
}

QStringList QuizResultPage::optionsShown(const Question &question)
{
    // A translated list of another length cannot be matched to the stored indexes.
    const Lang lang = uiLang();
    // The last branch makes a new empty optional, so the whole expression is a temporary; binding
    // it to a const reference keeps it alive to the end of the function. Languages other than
    // English and German end there and get the stored options.
    const std::optional<QStringList> &localised = lang == Lang::en ? question.optionsEn
        : lang == Lang::de                                         ? question.optionsDe
                                                                   : std::optional<QStringList>();
    // For example, four stored options with three translated ones fall back to the stored four, as
    // index 3 would otherwise have no text and the others might name the wrong option.
    if (localised && localised->size() == question.options.size())
        return *localised;
    return question.options;
}

QString QuizResultPage::learnerAnswerText(const QuizAnswer &answer)
{
    // A typed answer goes before a chosen index. An index outside the list, such as the -1 the
    // skip button submits, ends at the text for a skipped question.
    if (!resultBlank(answer.text))
        return *answer.text;
    const QStringList options = optionsShown(answer.question);
    if (answer.chosen >= 0 && answer.chosen < options.size())
        return options.at(answer.chosen);
    return textFor(QStringLiteral("result_skipped"));
}

QString QuizResultPage::correctAnswerText(const QuizAnswer &answer)
{
    if (answer.check.correctText && !answer.check.correctText->isEmpty())
        return *answer.check.correctText;
    // Taken from the same list as the learner's answer, so both lines of a card are in the same
    // language. With neither a text nor a valid index the result is an empty string.
    const QStringList options = optionsShown(answer.question);
    const int i = answer.check.correctIndex;
    return i >= 0 && i < options.size() ? options.at(i) : QString();
}

std::optional<QString> QuizResultPage::explanationText(const QuizAnswer &answer)
{
    const AnswerCheck &c = answer.check;
    // Holds pointers to the texts inside the answer, which saves copying them; they are used
    // within this call, while the answer is sure to exist.
    QList<const std::optional<QString> *> order;
    switch (uiLang()) {
    case Lang::fa:
        order = { &c.explanationFa };
        break;
    case Lang::en:
        order = { &c.explanationEn, &c.explanationFa };
        break;
    case Lang::de:
        order = { &c.explanationDe, &c.explanationEn, &c.explanationFa };
        break;
    }
    // The first text with content wins. In German, a check with a blank German text and a filled
    // English one shows the English one. The question's own explanation is used when the check
    // offers none of these.
    for (const std::optional<QString> *text : order)
        if (!resultBlank(*text))
            return **text;
    return answer.question.explanationFor(langName(uiLang()));
}

QString QuizResultPage::reviewPrompt(const Question &question)
{
    if (question.qType == QLatin1String("order")) {
        // An order question shows its task in the interface language and falls back to the German
        // prompt when that text is blank or the interface is neither Persian nor English.
        const Lang lang = uiLang();
        const std::optional<QString> own = lang == Lang::fa ? question.promptFa
            : lang == Lang::en                              ? question.promptEn
                                                            : std::optional<QString>();
        return resultBlank(own) ? question.promptDe : *own;
    }
    // The first separator alone counts. In a prompt made of "Hör zu", the separator and "Hallo",
    // the cut is at 6: the left part is the first 6 characters, the right part starts at 7, and
    // the card reads Hör zu “Hallo”. Without a separator the prompt is shown as it is.
    const qsizetype cut = question.promptDe.indexOf(kResultSpokenSeparator);
    if (cut < 0)
        return question.promptDe;
    return question.promptDe.left(cut) + QStringLiteral(" \u201C") + question.promptDe.mid(cut + 1)
        + QStringLiteral("\u201D");
}

std::optional<QString> QuizResultPage::reviewTranslation(const Question &question)
{
    // reviewPrompt already shows such a question in the interface language, so a translation would
    // repeat it.
    if (question.qType == QLatin1String("order"))
        return std::nullopt;
    const Lang lang = uiLang();
    // A German interface gets no translation, since the prompt on the card is the German text
    // itself.
    const std::optional<QString> text = lang == Lang::fa ? question.promptFa
        : lang == Lang::en                               ? question.promptEn
                                                         : std::optional<QString>();
    if (resultBlank(text))
        return std::nullopt;
    return text;
}

void QuizResultPage::rebuild()
{
    const AppState &st = readAppState();
    // Noted before building, for the comparison the constructor's app state callback makes.
    m_builtSignedIn = st.isSignedIn();
    m_builtOnline = st.online();
    // Read before the old column is taken out, because without a widget the scroll bar loses its
    // range and with it the position.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old column may hold the control whose signal led here: it goes once that has returned.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    QWidget *content = buildContent();
    m_scroll->setWidget(content);
    // setWidget turns the background fill on; the page's own background shows through instead.
    content->setAutoFillBackground(false);
    if (scrolled > 0) {
        QPointer<QScrollArea> scroll = m_scroll;
        // The new column has not been laid out yet and the scroll bar has no range for it, so a
        // value set now would be cut down. The timer restores it after control returns to the
        // event loop; if the new column is shorter, the bar limits the value to its end.
        QTimer::singleShot(0, this, [scroll, scrolled] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(scrolled);
        });
    }
}

QWidget *QuizResultPage::buildContent()
{
    const Palette &pal = appPalette();
    const AppState &st = readAppState();
    const bool online = st.online();
    // The figures on this page come from the outcome. The answers feed the list of missed
    // questions, the grade summary and the review.
    const int correct = m_outcome.correct;
    const int total = m_outcome.total;
    const int p = percentOf(correct, total);
    const QColor score = p < 40 ? pal.danger2 : p < 70 ? pal.gold : pal.success;

    auto *content = new ResultContent;
    content->setObjectName(QStringLiteral("resultContent"));
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(16, 12, 16, 32);
    auto *box = new QWidget(content);
    box->setMaximumWidth(kResultMaxWidth);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    centre->addStretch(1);
    centre->addWidget(box, 100);
    centre->addStretch(1);

    if (st.isSignedIn()) {
        // The mascot has limits of its own, 50 and 80, apart from those of the verdict: at 75
        // percent the text is the best one while the mascot is still calm.
        const QuoriReaction reaction = p >= 80 ? QuoriReaction::cheer
            : p >= 50                          ? QuoriReaction::calm
                                               : QuoriReaction::sorry;
        auto *mascot = new PetMascot(reaction, 120);
        mascot->setObjectName(QStringLiteral("resultMascot"));
        col->addWidget(mascot, 0, Qt::AlignHCenter);
        col->addSpacing(8);
    }

    // The ring with the percentage and the count.
    auto *inside = new QWidget;
    auto *insideCol = new QVBoxLayout(inside);
    insideCol->setContentsMargins(0, 0, 0, 0);
    insideCol->setSpacing(0);
    // The variable hides the function of the same name from its own initializer on, so the call
    // needs the leading colons.
    const QString percentText
        = ::percentText(p);
    auto *percent = resultText(percentText, 28, 900, score, QStringLiteral("resultPercent"), Qt::AlignHCenter, 1);
    insideCol->addWidget(percent);
    auto *count = resultText(countOfTotal(correct, total), 13,
        600, pal.textMuted, QStringLiteral("resultCount"), Qt::AlignHCenter, 1);
    insideCol->addWidget(count);
    // The ring uses the exact share, not the rounded percentage: 2 of 3 fills two thirds while the
    // text says 67. The limits keep it between empty and full.
    const qreal filled = total > 0 ? qBound(0.0, qreal(correct) / total, 1.0) : 0.0;
    auto *ring = new ProgressRing(filled, score, kResultRingSide, 11, inside);
    ring->setObjectName(QStringLiteral("resultRing"));
    col->addWidget(ring, 0, Qt::AlignHCenter);
    col->addSpacing(14);

    col->addWidget(resultText(textFor(verdictKey(p)), 20, 900, pal.text, QStringLiteral("resultVerdict")));
    col->addSpacing(4);
    if (m_source && !m_source->title().trimmed().isEmpty()) {
        col->addWidget(resultText(m_source->title(), 13.5, 500, pal.textMuted, QStringLiteral("resultSessionTitle")));
    }
    col->addSpacing(16);

    // Correct, wrong and points.
    QString pointsIcon, pointsValue;
    QColor pointsColour = pal.gold;
    // Known points go before the queued state. A queued result shows an ellipsis, with an icon
    // that tells whether the connection is there.
    if (m_outcome.points) {
        pointsIcon = QStringLiteral("emoji_events");
        pointsValue = localizeDigits(*m_outcome.points);
    } else if (m_outcome.queued) {
        pointsIcon = online ? QStringLiteral("cloud_upload") : QStringLiteral("cloud_off");
        pointsValue = QStringLiteral("\u2026");
        pointsColour = pal.accent;
    } else {
        // Nothing is waiting to be booked, so there is nothing to come either.
        pointsValue = QStringLiteral("\u2014");
        pointsColour = pal.textMuted;
    }
    // Whatever is not correct counts as wrong: a total of 10 with 7 correct shows 3. qMax keeps
    // the number from going below 0.
    auto *tiles = resultRow(
        {
            resultTile(QStringLiteral("check_circle"), pal.success, localizeDigits(correct), pal.text,
                textFor(QStringLiteral("result_stat_correct")), QStringLiteral("resultCorrectTile")),
            resultTile(QStringLiteral("cancel"), pal.danger2, localizeDigits(qMax(0, total - correct)), pal.text,
                textFor(QStringLiteral("result_stat_wrong")), QStringLiteral("resultWrongTile")),
            resultTile(pointsIcon, pointsColour, pointsValue, pointsColour, textFor(QStringLiteral("stat_points")),
                QStringLiteral("resultPointsTile")),
        },
        10, { 1, 1, 1 });
    col->addWidget(tiles);

    // The streak line and the note about a waiting result exclude each other. The note needs a
    // queued outcome with neither streak nor points.
    if (m_outcome.streak) {
        col->addSpacing(12);
        auto *flame = new IconView(QStringLiteral("local_fire_department"), pal.streak, 20);
        auto *line
            = resultText(textFor(QStringLiteral("result_streak"), { { QStringLiteral("n"), *m_outcome.streak } }), 14,
                800, pal.streak, QStringLiteral("resultStreak"), Qt::AlignLeading, 1);
        line->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addStretch(1);
        h->addWidget(flame);
        h->addWidget(line);
        h->addStretch(1);
        col->addWidget(row);
    } else if (!m_outcome.points && m_outcome.queued) {
        col->addSpacing(12);
        col->addWidget(resultText(textFor(online ? QStringLiteral("result_syncing") : QStringLiteral("result_queued")),
            13, 500, pal.textSecondary, QStringLiteral("resultQueuedNote")));
    }

    col->addSpacing(18);
    if (m_source && m_source->offersNextRound()) {
        auto *again = new AppButton(
            textFor(QStringLiteral("result_again")), [this] { auto run = startAgain(); }, BtnKind::primary);
        again->setObjectName(QStringLiteral("resultAgain"));
        again->setIconName(QStringLiteral("replay"));
        again->setExpand(true);
        // A rebuild can happen while the next round is being fetched; the new button then takes
        // over the loading look from the flag.
        again->setLoading(m_againBusy);
        m_again = again;
        col->addWidget(again);
    }
    // Collected in the order of answering, without removing repeats. The button below is added
    // with an empty list too.
    QList<qint64> missed;
    for (const QuizAnswer &a : m_answers)
        if (!a.check.correct)
            missed << a.question.id;
    col->addWidget(new MissedPracticeButton(missed));
    col->addSpacing(10);
    auto *done = new AppButton(
        textFor(QStringLiteral("done")),
        [this] {
            // Looked up at the press, since the column is first built inside the constructor,
            // before the page has been put into a stack.
            if (PageStack *stack = PageStack::of(this))
                stack->closePage(this);
        },
        BtnKind::secondary);
    done->setObjectName(QStringLiteral("resultDone"));
    done->setExpand(true);
    col->addWidget(done);
    col->addSpacing(14);
    col->addWidget(new ShareResultCard(m_source ? m_source->title() : QString(), correct, total), 0, Qt::AlignHCenter);

    // One graded answer is enough for the summary, which then receives all the answers.
    const bool graded
        = std::any_of(m_answers.cbegin(), m_answers.cend(), [](const QuizAnswer &a) { return bool(a.grade); });
    if (graded)
        col->addWidget(new SessionSummary(m_answers, m_source && m_source->isLocal()));

    if (!m_answers.isEmpty()) {
        col->addSpacing(22);
        col->addWidget(new SectionHeader(textFor(QStringLiteral("result_review"))));
        col->addSpacing(10);
        // Right and wrong answers are listed alike, in the order they were given.
        for (const QuizAnswer &a : m_answers) {
            col->addWidget(resultReviewCard(a));
            col->addSpacing(10);
        }
    }
    col->addStretch(1);
    return content;
}

QCoro::Task<void> QuizResultPage::startAgain()
{
    // The flag stops a second press from asking for two rounds at once.
    if (m_againBusy || !m_source)
        co_return;
    // The page can be closed while the source is working, so self is tested before any member is
    // used again.
    QPointer<QuizResultPage> self(this);
    m_againBusy = true;
    if (m_again)
        m_again->setLoading(true);
    std::unique_ptr<QuizSource> next;
    try {
        next = co_await m_source->nextRound();
    } catch (...) {
        // A failed request is handled like a source with nothing more to give, and goes on to the
        // messages below.
        next.reset();
    }
    if (!self)
        co_return;
    m_againBusy = false;
    // Read again after the wait, because a rebuild in the meantime may have put another button in
    // place of the one set to loading above.
    if (m_again)
        m_again->setLoading(false);
    if (next) {
        // release() gives up ownership just as the new page's constructor takes the source as its
        // child.
        replacePageWith(this, new QuizPage(next.release()));
        co_return;
    }
    const std::optional<int> left = ContentRepository::instance().practiceLeftToday();
    // An unknown allowance counts as not used up. With no value, or for example 3 left, the
    // learner is told that no questions remain; at 0 the limit is the reason, and its own flow
    // opens.
    if (!left || *left > 0) {
        showToast(this, textFor(QStringLiteral("quiz_none_left")));
        co_return;
    }
    co_await onPracticeLimitReached(this);
}
