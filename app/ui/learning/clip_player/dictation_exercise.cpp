/*
 * Compares what the learner types with the clip's script and turns it into coloured words, a
 * percentage and a verdict. Each text change goes through onAnswerChanged, which keeps the answer
 * to one paragraph and calls refresh; refresh recomputes the view from the whole text and passes
 * it to the player card, chips, hints, score bar and buttons. The highlighter colours the same
 * text separately, driven by Qt. Since refresh touches all those children, the constructor calls
 * it last.
 */
#include "ui/learning/clip_player/dictation_exercise.h"

#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/suggest_correction_dialog.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/report_dialog.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Return and Enter do not break the answer into paragraphs.
class OneParagraphFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key before the box sees it. Pasted breaks do not arrive as these
    // keys, so onAnswerChanged removes them.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

// --- DictationTextController ---

DictationTextController::DictationTextController(QString reference, QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_reference(std::move(reference))
{ }

// Only finished words are compared; the list is then padded with empty entries to the token count,
// so index k names the same word in both lists. With three tokens and two marks, one empty entry
// is added and the third word stays uncoloured.
QList<std::optional<DictationMark>> DictationTextController::colouredMarks(const QString &reference, const QString &text)
{
    const QStringList tokens = typedTokens(text);
    const QStringList finished = finishedTokens(text, tokens);
    QList<std::optional<DictationMark>> marks = compareDictation(reference, finished).marks;
    while (marks.size() < tokens.size())
        marks.append(std::nullopt);
    return marks;
}

// Walks words and spaces alike, because setFormat needs character offsets: pos grows with every
// run, k only with words. For the runs "the", " ", "cat", the last has k = 1 and pos = 4.
void DictationTextController::highlightBlock(const QString &text)
{
    const QList<std::optional<DictationMark>> marks = colouredMarks(m_reference, text);
    const Palette &pal = appPalette();
    int pos = 0;
    int k = 0;
    for (const TypedRun &run : typedRuns(text)) {
        if (!run.space) {
            if (k < marks.size() && marks.at(k)) {
                QTextCharFormat f;
                switch (*marks.at(k)) {
                case DictationMark::correct:
                    f.setForeground(pal.success);
                    break;
                case DictationMark::wrong:
                    f.setForeground(pal.wrong);
                    break;
                case DictationMark::misplaced:
                    f.setForeground(pal.warning);
                    f.setUnderlineStyle(QTextCharFormat::DotLine);
                    f.setUnderlineColor(pal.warning);
                    break;
                }
                setFormat(pos, int(run.text.size()), f);
            }
            ++k;
        }
        pos += int(run.text.size());
    }
}

// The score counts every token, even the one still being typed, while the yellow hint looks at
// finished words only, so a half-typed word cannot raise it. Without tokens percent stays unset
// and passed stays false, whatever the threshold.
DictationView dictationViewOf(const QString &reference, const QString &answer, double threshold)
{
    DictationView v;
    v.tokens = typedTokens(answer);
    v.full = compareDictation(reference, v.tokens);
    if (!v.tokens.isEmpty()) {
        // Rounds to the nearest whole percent, but passed uses the unrounded score: 0.796 shows as
        // 80 and still misses a threshold of 0.8.
        v.percent = int(std::floor(100.0 * v.full.score() + 0.5));
        v.passed = v.full.score() >= threshold;
        const DictationComparison finished = compareDictation(reference, finishedTokens(answer, v.tokens));
        for (const auto &m : finished.marks) {
            if (m == DictationMark::misplaced) {
                v.yellowHint = true;
                break;
            }
        }
    }
    return v;
}

// --- DictationExercise ---

DictationExercise::DictationExercise(QJsonObject clip, double threshold, std::function<void(bool)> onDone,
    QWidget *extraControl, bool isUserVideo, QWidget *parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_threshold(threshold)
    , m_isUserVideo(isUserVideo)
{
    setObjectName(QStringLiteral("dictationExercise"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    ClipPlayerInputs in;
    in.mediaAddress = asText(m_clip.value(QStringLiteral("video_url")));
    in.contributorName = asText(m_clip.value(QStringLiteral("contributor_name")));
    in.speed = m_speed;
    // The exercise keeps the speed itself; refresh then hands it back to the card with the other
    // inputs.
    in.onSpeedChanged = [this](double s) {
        m_speed = s;
        refresh();
    };
    in.extraControl = extraControl;
    m_card = new ClipPlayerCard(in);
    col->addWidget(m_card);

    ClipExerciseChips::Actions actions;
    actions.toggleScript = [this] { toggleScript(); };
    actions.toggleTranslation = [this] { toggleTranslation(); };
    // The task is started and let go; suggest itself copes with the exercise being destroyed while
    // the dialog is open.
    actions.suggest = [this] { auto s = suggest(); };
    actions.report = [this] { auto r = showReportDialog(this, clipIdOf(m_clip)); };
    m_chips = new ClipExerciseChips(actions);
    col->addWidget(m_chips);

    // A nested layout holds the place between the chips and the answer box, so rebuilt cards land
    // there although widgets follow below.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    col->addLayout(m_cards);

    m_answer = new QPlainTextEdit;
    m_answer->setObjectName(QStringLiteral("dictationAnswer"));
    m_answer->setPlaceholderText(textFor(QStringLiteral("einb_dict_placeholder")));
    m_answer->setLayoutDirection(Qt::LeftToRight);
    m_answer->setFont(kit::font(17, 700));
    m_answer->setTabChangesFocus(true);
    m_answer->installEventFilter(new OneParagraphFilter(m_answer));
    m_answer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Has to come after setFont, since the height is worked out from the box's font.
    fitAnswerHeight();
    m_answer->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid %1;border-radius:14px;padding:6px 8px;background:%2;color:%3;}")
            .arg(pal.border.name(), pal.surface.name(), pal.text.name()));
    QTextOption opt = m_answer->document()->defaultTextOption();
    opt.setTextDirection(Qt::LeftToRight);
    opt.setAlignment(Qt::AlignLeft);
    m_answer->document()->setDefaultTextOption(opt);
    // The document becomes the highlighter's parent and triggers highlightBlock on edits, so no
    // code here has to ask for the colouring.
    m_controller = new DictationTextController(referenceText(), m_answer->document());
    connect(m_answer, &QPlainTextEdit::textChanged, this, &DictationExercise::onAnswerChanged);
    col->addWidget(m_answer);

    m_hint = kit::label(textFor(QStringLiteral("einb_dict_hint")), 12.5, 500, pal.textMuted);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    col->addWidget(m_hint);
    m_yellow = kit::label(QStringLiteral("ⓘ  ") + textFor(QStringLiteral("einb_dict_yellow")), 12.5, 600, pal.warning);
    m_yellow->setAlignment(Qt::AlignCenter);
    m_yellow->setWordWrap(true);
    col->addWidget(m_yellow);

    m_score = new MatchScoreBar(0, m_threshold, false);
    col->addWidget(m_score);

    m_buttons = new ClipVerdictButtons(std::move(onDone));
    col->addWidget(m_buttons);
    refresh();
}

DictationExercise::~DictationExercise() = default;

QString DictationExercise::referenceText() const { return clipScript(m_clip); }

// A new threshold can change the verdict on text already typed, so the view is worked out again at
// once.
void DictationExercise::setThreshold(double threshold)
{
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    refresh();
}

void DictationExercise::toggleScript()
{
    m_scriptVisible = !m_scriptVisible;
    rebuildCards();
    refresh();
}

void DictationExercise::toggleTranslation()
{
    m_translationShown = !m_translationShown;
    rebuildCards();
    refresh();
}

// The constructor moved onDone into the buttons, so a verdict given from code has to go through
// them too.
void DictationExercise::finishExerciseLearned() { m_buttons->finishExerciseLearned(); }
void DictationExercise::finishExerciseNotLearned() { m_buttons->finishExerciseNotLearned(); }

QCoro::Task<void> DictationExercise::suggest()
{
    // The exercise may be gone when the dialog closes, so self is tested before any member is
    // touched. If nothing was sent, nothing changes.
    QPointer<DictationExercise> self(this);
    const bool sent = co_await showSuggestCorrectionDialog(this, referenceText(), clipIdOf(m_clip));
    if (sent && self) {
        self->m_suggestionSent = true;
        self->refresh();
    }
}

void DictationExercise::fitAnswerHeight()
{
    // Two to five visible lines, growing with the answer.
    const int line = QFontMetrics(m_answer->font()).lineSpacing();
    // The layout of a QPlainTextEdit reports its height in lines, not pixels, with wrapped lines
    // counted. At a line spacing of 20, three lines give 3 * 20 + 22 = 82 pixels, and nine are
    // held at five, giving 122.
    const int lines = qBound(2, int(std::ceil(m_answer->document()->documentLayout()->documentSize().height())), 5);
    m_answer->setFixedHeight(lines * line + 22);
}

void DictationExercise::onAnswerChanged()
{
    const QString text = m_answer->toPlainText();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // Pasted line breaks go; the answer stays one paragraph.
        QString clean = text;
        clean.remove(QLatin1Char('\r'));
        QTextCursor c = m_answer->textCursor();
        // setPlainText resets the cursor, so its new place is worked out first: the old position
        // less the breaks before it. In "ab\ncd" with the cursor at 5, one break goes and the
        // cursor returns to 4, the end of "abcd".
        const int before = int(text.left(c.position()).count(QLatin1Char('\n')) + text.left(c.position()).count(QLatin1Char('\r')));
        const int pos = c.position() - before;
        clean.remove(QLatin1Char('\n'));
        {
            // Keeps setPlainText from calling this method again through textChanged; height and
            // view are updated once, below. Only the box is silenced, so its document still
            // reaches the highlighter.
            QSignalBlocker block(m_answer);
            m_answer->setPlainText(clean);
        }
        c = m_answer->textCursor();
        c.setPosition(qBound(0, pos, int(clean.size())));
        m_answer->setTextCursor(c);
    }
    fitAnswerHeight();
    refresh();
}

// Both cards are dropped and built again from the two flags, script first, so their order does not
// depend on which was switched on first.
void DictationExercise::rebuildCards()
{
    if (m_scriptCard) {
        // deleteLater leaves the widget alive until the event loop runs, so it is hidden now. The
        // pointer must be nulled because showsScript and the next rebuild read it.
        m_scriptCard->hide();
        m_scriptCard->deleteLater();
        m_scriptCard = nullptr;
    }
    if (m_translationCard) {
        m_translationCard->hide();
        m_translationCard->deleteLater();
        m_translationCard = nullptr;
    }
    const Palette &pal = appPalette();
    if (m_scriptVisible) {
        m_scriptCard = clipTextCard(referenceText(), pal.warning, true);
        m_scriptCard->setObjectName(QStringLiteral("scriptCard"));
        m_cards->addWidget(m_scriptCard);
        m_scriptCard->show();
    }
    const std::optional<QString> translation = clipTranslation(m_clip);
    // The flag may be set for a clip that has no translation; then no card appears and
    // showsTranslation stays false.
    if (m_translationShown && translation) {
        m_translationCard = clipTextCard(*translation, pal.accent, false);
        m_translationCard->setObjectName(QStringLiteral("translationCard"));
        m_cards->addWidget(m_translationCard);
        m_translationCard->show();
    }
}

bool DictationExercise::showsScript() const { return m_scriptCard != nullptr; }
bool DictationExercise::showsTranslation() const { return m_translationCard != nullptr; }

QString DictationExercise::hintText() const
{
    // isVisibleTo tells whether the label would show along with the exercise, so the answer also
    // holds before the exercise is on screen. The yellow text is looked up afresh because its
    // label carries a sign in front.
    if (m_hint->isVisibleTo(this))
        return m_hint->text();
    if (m_yellow->isVisibleTo(this))
        return textFor(QStringLiteral("einb_dict_yellow"));
    return QString();
}

// Callers change their own field first and then call this, which rederives everything from the
// fields and the typed text.
void DictationExercise::refresh()
{
    m_view = dictationViewOf(referenceText(), m_answer->toPlainText(), m_threshold);

    // Starting from the card's present inputs keeps address and range as they are, so typing,
    // which comes through here on each change, does not restart the video.
    ClipPlayerInputs in = m_card->state()->inputs();
    in.speed = m_speed;
    in.extraControl = m_card->state()->inputs().extraControl;
    m_card->setInputs(in);

    ClipExerciseChips::Model model;
    model.scriptChip = true;
    model.scriptVisible = m_scriptVisible;
    model.translationChip = clipTranslation(m_clip).has_value();
    model.translationShown = m_translationShown;
    model.levelClip = !m_isUserVideo;
    model.suggestionSent = m_suggestionSent;
    m_chips->set(model);

    // The two hints exclude each other: the general one needs an empty answer, the yellow one at
    // least one token.
    m_hint->setVisible(m_view.tokens.isEmpty());
    m_yellow->setVisible(!m_view.tokens.isEmpty() && m_view.yellowHint);
    m_score->setVisible(m_view.percent.has_value());
    if (m_view.percent)
        m_score->set(*m_view.percent, m_threshold, m_view.passed);
    // Follows the current text both ways: deleting words after a pass can disable the button
    // again.
    m_buttons->setLearnedEnabled(m_view.passed);
}
