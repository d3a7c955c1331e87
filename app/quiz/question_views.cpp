/*
 * Shows the current quiz question as three widgets, for the prompt, the answer controls and the
 * verdict, all fed by one QuizPageState. Each listens to the changed signals of that state and of
 * the interface language, condenses what it shows into a signature string and rebuilds its content
 * only when the string differs. Input goes the other way: taps, keys and callbacks call the state
 * and leave the redrawing to refresh. Parts that carry their own progress, such as the text field
 * or the writing pad, are held by pointer and moved from the old content into the new while the
 * question stays the same.
 */
#include "quiz/question_views.h"

#include "core/ui_language_state.h"
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_page_state.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/status_panel.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Counted in code points. A prompt of exactly 120 still gets the large bold font; from 121 on it
// drops from size 22 to 18.
constexpr int kLongPromptChars = 120;

bool viewsPageRtl()
{
    // Arabic is recognised by the overlay code and not by uiLang(), so a test for Lang::fa alone
    // would miss it.
    return uiLang() == Lang::fa || UiLanguageState::instance().overlayCode() == QLatin1String("ar");
}

// Part of every signature below, so after a switch between light and dark the next refresh
// rebuilds with the new colours.
QString viewsThemeKey()
{
    return appPalette().isDark ? QStringLiteral("d") : QStringLiteral("l");
}

// Joins the interface language and the learning language, because a change of either one alters
// texts or badges in the content.
QString viewsLanguageKey()
{
    return uiLanguageCode() + QLatin1Char('/') + UiLanguageState::instance().learnLangCode();
}

int codePointCount(const QString &text)
{
    // QString::size() counts UTF-16 units, so a rare Han character outside the basic plane would
    // count as 2; here it counts as 1.
    return int(text.toUcs4().size());
}

QVBoxLayout *viewsColumn(QWidget *owner, int spacing = 0)
{
    auto *col = new QVBoxLayout(owner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

// Puts new content in place of the old one. The old content goes later: a tap handler that
// changed the state may still be running inside it.
void swapContent(QVBoxLayout *outer, QPointer<QWidget> &current, QWidget *next)
{
    if (current) {
        // Without a parent the old widget would count as a window of its own, so it is hidden
        // before it is detached. Whatever is still inside it is destroyed with it once control
        // returns to the event loop.
        current->hide();
        outer->removeWidget(current);
        current->setParent(nullptr);
        current->deleteLater();
    }
    current = next;
    outer->addWidget(next);
    next->show();
}

// Takes a kept part out of the content that is about to go, so it lives on in the next one.
void rescue(QWidget *owner, QWidget *part)
{
    if (part && part->parentWidget() != owner)
        part->setParent(owner);
}

// A round speaker button that reads a text with the narrator.
class QuizListenButton : public QWidget {
public:
    QuizListenButton(QString text, int side, int iconSide, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_iconSide(iconSide)
    {
        setObjectName(QStringLiteral("quizListen"));
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(textFor(QStringLiteral("quiz_listen")));
        setAccessibleName(toolTip());
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = appPalette().accent;
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(accent, underMouse() ? 0.22 : 0.14));
        p.drawEllipse(QRectF(rect()));
        QRectF icon(0, 0, m_iconSide, m_iconSide);
        icon.moveCenter(QRectF(rect()).center());
        kit::paintIcon(p, icon, QStringLiteral("volume"), accent);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Releasing outside the circle's rectangle does nothing, so a press can be called off by
        // dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            speak();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return)
            speak();
        else
            QWidget::keyPressEvent(e);
    }

private:
    // Starts the speech and returns at once; nothing here waits for the task to end.
    void speak() { auto run = TtsService::instance().speak(m_text); }
    QString m_text;
    int m_iconSide;
};

// A rounded tinted box around one child.
class QuizTintBox : public QWidget {
public:
    QuizTintBox(QWidget *child, QColor fill, QColor border, qreal radius, QMargins padding, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_border(std::move(border))
        , m_radius(radius)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(padding);
        if (child)
            box->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A border colour with alpha 0 means no outline at all, as the quoted passage uses it.
        p.setPen(m_border.alpha() > 0 ? QPen(m_border, 2) : QPen(Qt::NoPen));
        p.setBrush(m_fill);
        // The 2 pixel pen is centred on the path, so the rectangle is drawn in by 1 on each side;
        // otherwise the outer half of the outline would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    }

private:
    QColor m_fill, m_border;
    qreal m_radius;
};

// Gives a bare layout a widget of its own, so that the row can have its own layout direction. The
// result has no parent yet: the caller must put it into a layout, which then takes ownership.
QWidget *wrapRow(QLayout *row)
{
    auto *w = new QWidget;
    w->setLayout(row);
    return w;
}

// Only German and English have their own name fields, and a blank one counts as missing. With an
// English interface and a subcategoryEn of two spaces, the plain subcategory is returned, as it is
// for the other languages.
QString subcategoryName(const Question &q)
{
    if (!q.subcategory)
        return QString();
    if (uiLang() == Lang::de && q.subcategoryDe && !q.subcategoryDe->trimmed().isEmpty())
        return *q.subcategoryDe;
    if (uiLang() == Lang::en && q.subcategoryEn && !q.subcategoryEn->trimmed().isEmpty())
        return *q.subcategoryEn;
    return *q.subcategory;
}

// The fill field's and answer box's colours: open, right, wrong.
struct AnswerBoxColors {
    QColor fill;
    QColor border;
};
// No verdict yet gives the neutral surface with an accent border. The fill field and the order box
// both take their colours here, so they change alike.
AnswerBoxColors answerBoxColors(const std::optional<AnswerCheck> &check)
{
    const Palette &pal = appPalette();
    if (!check)
        return { pal.surface, pal.accent };
    return check->correct ? AnswerBoxColors { pal.successTint, pal.success }
                          : AnswerBoxColors { pal.wrongTint, pal.wrong };
}

QIcon editIcon(const QColor &color)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    kit::paintIcon(p, QRectF(2, 2, 44, 44), QStringLiteral("edit"), color);
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

// Keeps the nesting of characters and strokes but flattens the points of each stroke into x, y
// pairs: a stroke through (3,4) and (5,6) becomes 3, 4, 5, 6.
WritingStrokes padStrokes(const QList<QList<HanziStroke>> &strokes)
{
    WritingStrokes out;
    for (const QList<HanziStroke> &character : strokes) {
        QList<QList<int>> list;
        for (const HanziStroke &stroke : character) {
            QList<int> points;
            for (const QPoint &pt : stroke)
                points << pt.x() << pt.y();
            list << points;
        }
        out << list;
    }
    return out;
}

// Missing and blank text both come back as an empty string. Other text is returned untrimmed, so
// callers that want it without outer spaces trim it themselves.
QString blankToNone(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty() ? *text : QString();
}

} // namespace

// Needs at least one vowel with a tone mark and no Han character anywhere. "nǐ hǎo" passes, "ni
// hao" fails for want of a mark, and "你 nǐ" fails because of the Han character, whatever else
// stands in the text.
bool isPinyinText(const QString &text)
{
    static const QString toneMarked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    bool marked = false;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::script(c) == QChar::Script_Han)
            return false;
        // The range test comes first because the cast to 16 bits would cut a larger code point
        // down to an unrelated character, which might then match.
        if (c <= 0xFFFF && toneMarked.contains(QChar(char16_t(c))))
            marked = true;
    }
    return marked;
}

std::optional<QString> promptTranslation(const Question &question)
{
    return question.promptTranslation(uiLanguageCode());
}

// ---------------------------------------------------------------- QuestionCard

QuestionCard::QuestionCard(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("questionCard"));
    m_outer = viewsColumn(this);
    if (m_state)
        connect(m_state, &QuizPageState::changed, this, &QuestionCard::refresh);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &QuestionCard::refresh);
    // Fills the card at once, without waiting for a signal. With a null state the signature is
    // "none" and the content stays empty.
    refresh();
}

// Null for question types that get no pinyin row, so callers must test it.
PinyinRow *QuestionCard::pinyinRow() const
{
    return m_pinyin;
}

// Points into the current content and is replaced at each rebuild; don't hold on to it across a
// change of the state.
QWidget *QuestionCard::promptLine() const
{
    return m_promptLine;
}

// Whatever rebuild reads from the state has to be reflected here, or a change of it would not
// reach the screen. The third question with id 57, judged, with translation and hint closed,
// starts with "2|57|1|0|0" followed by the language and theme keys.
QString QuestionCard::signature() const
{
    const std::optional<Question> q = m_state ? m_state->current() : std::nullopt;
    if (!q)
        return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(m_state->index())
        .arg(q->id)
        .arg(m_state->check() ? 1 : 0)
        .arg(m_state->translationShown() ? 1 : 0)
        .arg(m_state->hintShown() ? 1 : 0)
        .arg(viewsLanguageKey(), viewsThemeKey());
}

void QuestionCard::refresh()
{
    const QString sig = signature();
    if (sig == m_signature)
        return;
    // Stored before rebuilding, so a refresh that arrives while rebuild is running finds the same
    // signature and stops.
    m_signature = sig;
    rebuild();
}

void QuestionCard::rebuild()
{
    const std::optional<Question> current = m_state ? m_state->current() : std::nullopt;
    // Both id and index must match, because one question can come up twice in a round: question 7
    // at index 3 and again at index 9 counts as new and gets fresh parts. A current question also
    // implies that m_state is not null, which the lines below rely on.
    const bool sameQuestion = current && current->id == m_keptFor && m_state->index() == m_keptIndex;
    if (!sameQuestion) {
        if (m_pinyin)
            m_pinyin->deleteLater();
        if (m_image)
            m_image->deleteLater();
        // deleteLater leaves the pointers set until the event loop runs, so they are cleared by
        // hand; the null tests further down then create new widgets.
        m_pinyin.clear();
        m_image.clear();
    }
    rescue(this, m_pinyin);
    rescue(this, m_image);
    m_promptLine.clear();
    if (!current) {
        // -1 stands for "nothing kept", so the next question is treated as new.
        m_keptFor = -1;
        m_keptIndex = -1;
        swapContent(m_outer, m_content, new QWidget);
        return;
    }
    m_keptFor = current->id;
    m_keptIndex = m_state->index();
    const Question &q = *current;
    const Palette &pal = appPalette();
    const bool judged = m_state->check().has_value();
    const bool isOrder = q.qType == QLatin1String("order");
    const PromptParts prompt = promptParts(q.promptDe);
    const std::optional<QString> translation = promptTranslation(q);

    auto *body = new QWidget;
    auto *col = viewsColumn(body);

    // 1. Level, subcategory, listen.
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 6);
    flow->addWidget(new LevelBadge(q.level, UiLanguageState::instance().learnLangCode()));
    const QString sub = subcategoryName(q);
    if (!sub.trimmed().isEmpty())
        flow->addWidget(new StatPill(sub));
    // An order question doesn't display its prompt, and a prompt with a spoken part gets the
    // larger button further down.
    if (!isOrder && !prompt.spoken)
        flow->addWidget(new QuizListenButton(q.promptDe, 38, 20));
    col->addWidget(chips);

    // 2. Picture.
    if (q.imageUrl && !q.imageUrl->trimmed().isEmpty()) {
        // Created once per question and then reused, so opening the hint or getting the verdict
        // doesn't build the picture again.
        if (!m_image)
            m_image = new QuestionImage(*q.imageUrl);
        col->addSpacing(10);
        col->addWidget(m_image);
    }
    // 3. Clock.
    if (q.clockHour) {
        col->addSpacing(10);
        // A missing minute counts as 0: hour 3 alone shows three o'clock.
        col->addWidget(new ClockFace(*q.clockHour, q.clockMinute.value_or(0), 170), 0, Qt::AlignHCenter);
    }
    // 4. The spoken part, again.
    if (prompt.spoken) {
        col->addSpacing(10);
        col->addWidget(new QuizListenButton(*prompt.spoken, 72, 34), 0, Qt::AlignHCenter);
    }
    col->addSpacing(14);

    // 6. Order title.
    if (isOrder) {
        auto *title = kit::label(textFor(QStringLiteral("quiz_order_title")), 12, 800, pal.accent);
        title->setObjectName(QStringLiteral("orderTitle"));
        col->addWidget(title);
        col->addSpacing(6);
    }

    // 7. The prompt line.
    std::optional<QuotedSpan> quoted;
    QString line;
    if (isOrder) {
        // An order question shows the translation of the sentence to build, or a general
        // instruction when there is none, and never the prompt itself.
        line = translation.value_or(textFor(QStringLiteral("quiz_order_hint")));
    } else {
        quoted = quotedRtlSpan(prompt.shown);
        // When a quoted right to left passage is found, the line holds only the prompt part, and
        // the passage follows in a box of its own.
        line = quoted ? quoted->prompt : prompt.shown;
    }
    // Measured on the line as displayed, so a quoted passage that was split off doesn't push the
    // prompt into the small font.
    const bool longLine = codePointCount(line) > kLongPromptChars;
    const QFont font = kit::spacedFont(kit::font(longLine ? 18 : 22, longLine ? 700 : 800), -0.2, line);
    QWidget *promptLine = nullptr;
    if (isOrder) {
        // This line is in the interface's language, so it follows the direction of the page,
        // unlike the other prompts, whose direction comes from the text itself.
        const Qt::LayoutDirection dir = uiLang() == Lang::fa ? Qt::RightToLeft
            : viewsPageRtl()                                 ? Qt::RightToLeft
                                                             : Qt::LeftToRight;
        promptLine = quizTextLabel(line, font, pal.text, 1.5, dir, Qt::AlignLeading | Qt::AlignTop);
    } else {
        const Qt::LayoutDirection dir = optionTextDirection(line);
        // Left to right text stands at the left; right to left text at the page's start.
        const Qt::Alignment align = dir == Qt::LeftToRight ? (Qt::AlignAbsolute | Qt::AlignLeft)
            : viewsPageRtl()                               ? (Qt::AlignAbsolute | Qt::AlignRight)
                                                           : (Qt::AlignAbsolute | Qt::AlignLeft);
        promptLine = new TappableText(line, font, pal.text, align | Qt::AlignTop, judged, dir, std::nullopt, 1.5);
    }
    promptLine->setObjectName(QStringLiteral("quizPrompt"));
    m_promptLine = promptLine;
    col->addWidget(promptLine);

    // 8. The quoted Persian passage.
    if (quoted) {
        QFont passageFont = kit::font(20, 800);
        auto *passage = quizTextLabel(quoted->passage, passageFont, pal.text, 1.6, Qt::RightToLeft, Qt::AlignCenter);
        passage->setObjectName(QStringLiteral("quotedPassage"));
        col->addSpacing(10);
        col->addWidget(new QuizTintBox(passage, pal.accentTint, QColor(Qt::transparent), 16, QMargins(14, 12, 14, 12)));
    }

    // 9. Pinyin of a Chinese prompt.
    if (!isOrder && !prompt.spoken && q.qType != QLatin1String("write")) {
        bool optionsArePinyin = false;
        // A single pinyin option is enough to set the flag. It is handed over only when the row is
        // created; later rebuilds of the same question replace just the text.
        for (const QString &o : q.options)
            optionsArePinyin = optionsArePinyin || isPinyinText(o);
        if (!m_pinyin)
            m_pinyin = new PinyinRow(line, optionsArePinyin);
        else
            m_pinyin->setText(line);
        col->addSpacing(8);
        col->addWidget(m_pinyin);
    }

    // 10. The sentence heard, once answered.
    if (prompt.spoken && judged) {
        auto *heard = new QHBoxLayout;
        heard->setContentsMargins(0, 0, 0, 0);
        heard->setSpacing(6);
        heard->addWidget(new IconView(QStringLiteral("volume"), pal.textSecondary, 18));
        auto *said = kit::label(*prompt.spoken, 16, 600, pal.textSecondary);
        said->setObjectName(QStringLiteral("spokenReveal"));
        said->setWordWrap(true);
        said->setTextInteractionFlags(Qt::TextSelectableByMouse);
        heard->addWidget(said, 1);
        auto *row = wrapRow(heard);
        // Fixed left to right, so the icon stays to the left of the sentence on a right to left
        // page too.
        row->setLayoutDirection(Qt::LeftToRight);
        col->addSpacing(8);
        col->addWidget(row);
    }

    // 11. Translation.
    if (!isOrder && translation) {
        const bool shown = m_state->translationShown();
        if (shown) {
            auto *t = quizTextLabel(isolateLatinRuns(*translation), kit::font(15, 500), pal.textSecondary, 1.5,
                optionTextDirection(*translation), Qt::AlignLeading | Qt::AlignTop);
            t->setObjectName(QStringLiteral("promptTranslation"));
            col->addSpacing(10);
            col->addWidget(t);
        }
        // The handler may outlive the page state, so it holds a guarded pointer and tests it. It
        // also keeps the value of shown from this build, so a click asks for the opposite of what
        // the button offered when it was made.
        QPointer<QuizPageState> state = m_state;
        auto *toggle = new AppButton(
            textFor(shown ? QStringLiteral("quiz_translate_hide") : QStringLiteral("quiz_translate")),
            [state, shown] {
                if (state)
                    state->setTranslationShown(!shown);
            },
            BtnKind::ghost);
        toggle->setIconName(shown ? QStringLiteral("visibility_off") : QStringLiteral("translate"));
        toggle->setSmall(true);
        toggle->setObjectName(QStringLiteral("translationButton"));
        col->addSpacing(8);
        col->addWidget(toggle, 0, Qt::AlignLeading);
    }

    // 12. Hint, until the verdict.
    const QString hint = blankToNone(q.hintFa).trimmed();
    // The verdict removes both the hint and its button, even if the hint was open.
    if (!hint.isEmpty() && !judged) {
        col->addSpacing(8);
        if (m_state->hintShown()) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addWidget(new IconView(QStringLiteral("lightbulb"), pal.gold, 18), 0, Qt::AlignTop);
            auto *text = quizTextLabel(
                hint, kit::font(14, 600), pal.gold, 1.5, Qt::RightToLeft, Qt::AlignLeading | Qt::AlignTop);
            text->setObjectName(QStringLiteral("hintText"));
            row->addWidget(text, 1);
            auto *hintRow = wrapRow(row);
            // Hints are Persian text, so the row runs right to left on every page and the lamp
            // stands at the right.
            hintRow->setLayoutDirection(Qt::RightToLeft);
            col->addWidget(hintRow);
        } else {
            QPointer<QuizPageState> state = m_state;
            auto *button = new AppButton(
                textFor(QStringLiteral("quiz_hint")),
                [state] {
                    if (state)
                        state->showHint();
                },
                BtnKind::ghost);
            button->setIconName(QStringLiteral("lightbulb"));
            button->setSmall(true);
            button->setObjectName(QStringLiteral("hintButton"));
            col->addWidget(button, 0, Qt::AlignLeading);
        }
    }

    auto *card = new AppCard(body, QMargins(18, 18, 18, 18), 24);
    swapContent(m_outer, m_content, card);
    // Has to follow swapContent: the row was hidden when it changed parents, and showing it is
    // left to applies(), so a line without use for pinyin keeps it hidden.
    if (m_pinyin)
        m_pinyin->setVisible(m_pinyin->applies());
    if (m_image)
        m_image->show();
}

// ---------------------------------------------------------------- AnswerArea

AnswerArea::AnswerArea(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("answerArea"));
    m_outer = viewsColumn(this);
    if (m_state)
        connect(m_state, &QuizPageState::changed, this, &AnswerArea::refresh);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &AnswerArea::refresh);
    refresh();
}

// Null unless the current question is a fill question. The two getters below work the same way for
// speak and write questions.
QLineEdit *AnswerArea::fillField() const
{
    return m_fill;
}

PronunciationCheck *AnswerArea::pronunciationCheck() const
{
    return m_speak;
}

HanziWritingPad *AnswerArea::writingPad() const
{
    return m_pad;
}

// Typed text is left out, so typing doesn't rebuild the content around the cursor. The verdict
// enters as "v1:2" for a right answer with correct index 2, and as "open" before that.
QString AnswerArea::signature() const
{
    const std::optional<Question> q = m_state ? m_state->current() : std::nullopt;
    if (!q)
        return QStringLiteral("none");
    QStringList parts;
    parts << QString::number(m_state->index()) << QString::number(q->id) << q->qType;
    if (const auto &c = m_state->check())
        parts << QStringLiteral("v%1:%2").arg(c->correct ? 1 : 0).arg(c->correctIndex);
    else
        parts << QStringLiteral("open");
    parts << QString::number(m_state->chosen()) << QString::number(m_state->busy() ? 1 : 0);
    QStringList picked, order;
    for (int i : m_state->pickedTiles())
        picked << QString::number(i);
    for (int i : m_state->optionOrder())
        order << QString::number(i);
    // Words and options are joined with control characters, so commas or spaces inside a tile
    // can't make two different lists look the same.
    parts << picked.join(QLatin1Char(',')) << order.join(QLatin1Char(',')) << m_state->wordTiles().join(QChar(0x1F))
          << m_state->shownOptions().join(QChar(0x1F)) << viewsLanguageKey() << viewsThemeKey();
    return parts.join(QChar(0x1E));
}

// The field is handled before the signatures are compared, because typed text is not part of them
// and an emptied text alone would otherwise go unnoticed. Only the emptied case is copied back;
// other differences leave the field alone. Clearing it doesn't emit textEdited, so nothing is sent
// back to the state.
void AnswerArea::refresh()
{
    // The typed text flows from the field into the state; a state that cleared it shows empty.
    if (m_fill && m_state && m_fill->text() != m_state->typedText() && m_state->typedText().isEmpty())
        m_fill->clear();
    const QString sig = signature();
    if (sig == m_signature)
        return;
    m_signature = sig;
    rebuild();
}

// Deletion is deferred because the change of question may have been set off from inside one of
// these widgets, such as by its key press or callback. Clearing the pointers right away lets
// rebuild see that it must create new ones.
void AnswerArea::dropKept()
{
    for (QWidget *w :
        { static_cast<QWidget *>(m_fill), static_cast<QWidget *>(m_speak), static_cast<QWidget *>(m_pad) })
        if (w)
            w->deleteLater();
    m_fill.clear();
    m_speak.clear();
    m_pad.clear();
}

// The field outlives single rebuilds, so its colours are set again each time; the verdict also
// disables it.
void AnswerArea::styleFillField()
{
    if (!m_fill)
        return;
    const Palette &pal = appPalette();
    const AnswerBoxColors colors = answerBoxColors(m_state ? m_state->check() : std::nullopt);
    // The fill and border are written with their alpha part, since a plain name() would drop it
    // and turn a translucent tint solid.
    m_fill->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3; border-radius: 16px;"
                       " padding: 10px 12px; }")
            .arg(colors.fill.name(QColor::HexArgb), pal.text.name(), colors.border.name(QColor::HexArgb)));
    m_fill->setEnabled(!(m_state && m_state->check()));
}

bool AnswerArea::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the field checks the answer and goes no further: the page's own Enter would
    // otherwise move on past a verdict that came back at once.
    if (watched == m_fill && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_state && m_state->check()) {
                // The verdict is shown already: Enter goes on, as it does on the page.
                m_state->onKey(key->key());
            } else if (m_state) {
                // Copies the field's present content into the state first, so that checkTyped
                // judges exactly what is on the screen.
                m_state->setTypedText(m_fill->text());
                auto run = m_state->checkTyped();
            }
            // Swallows the key even without a state. Other keys go on to the field as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Same scheme as the card: drop the kept input when the question changed, rescue it otherwise,
// then build the controls that fit qType. Types not named here are treated as multiple choice.
void AnswerArea::rebuild()
{
    const std::optional<Question> current = m_state ? m_state->current() : std::nullopt;
    const bool sameQuestion = current && current->id == m_keptFor && m_state->index() == m_keptIndex;
    if (!sameQuestion)
        dropKept();
    rescue(this, m_fill);
    rescue(this, m_speak);
    rescue(this, m_pad);
    if (!current) {
        m_keptFor = -1;
        m_keptIndex = -1;
        swapContent(m_outer, m_content, new QWidget);
        return;
    }
    m_keptFor = current->id;
    m_keptIndex = m_state->index();
    const Question &q = *current;
    const Palette &pal = appPalette();
    const std::optional<AnswerCheck> check = m_state->check();
    const bool open = !check;
    QPointer<QuizPageState> state = m_state;

    auto *body = new QWidget;
    auto *col = viewsColumn(body, 10);

    if (q.qType == QLatin1String("fill")) {
        if (!m_fill) {
            m_fill = new QLineEdit;
            m_fill->setObjectName(QStringLiteral("fillField"));
            m_fill->setPlaceholderText(textFor(QStringLiteral("quiz_type_answer")));
            m_fill->setFont(kit::font(20, 800));
            // The answer is laid out left to right and pinned to the left edge; the absolute flag
            // keeps Qt from mirroring it on a right to left page.
            m_fill->setLayoutDirection(Qt::LeftToRight);
            m_fill->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft);
            m_fill->addAction(editIcon(pal.textMuted), QLineEdit::LeadingPosition);
            // Restores what the state already holds, since the field may be created after text was
            // typed, such as when the widget is built anew.
            m_fill->setText(m_state->typedText());
            m_fill->installEventFilter(this);
            // textEdited fires only for the user's own edits, so setText and clear don't loop back
            // through the state.
            connect(m_fill, &QLineEdit::textEdited, this, [state](const QString &text) {
                if (state)
                    state->setTypedText(text);
            });
        }
        styleFillField();
        col->addWidget(m_fill);
    } else if (q.qType == QLatin1String("order")) {
        const QStringList &tiles = m_state->wordTiles();
        const QList<int> &picked = m_state->pickedTiles();
        // Decided once from all tiles together, so the box and the remaining tiles run the same
        // way; a single tile, such as a punctuation mark, may not show a direction.
        const bool wordsLtr = optionTextDirection(tiles.join(QLatin1Char(' '))) == Qt::LeftToRight;
        const AnswerBoxColors colors = answerBoxColors(check);
        auto *inBox = new QWidget;
        auto *boxFlow = new FlowLayout(inBox, 8, 8);
        boxFlow->setLeftToRight(wordsLtr);
        // The box works with positions, the rest with tile indexes. With tiles a, b, c and picked
        // 2, 0 the box shows c, a and the rest shows b: tapping a calls unpickAt(1), tapping b
        // calls pickTile(1). After the verdict tap stays an empty function in both loops.
        for (int pos = 0; pos < picked.size(); ++pos) {
            std::function<void()> tap;
            if (open)
                tap = [state, pos] {
                    if (state)
                        state->unpickAt(pos);
                };
            boxFlow->addWidget(new WordChip(tiles.value(picked.at(pos)), tap, true));
        }
        auto *box = new QuizTintBox(inBox, colors.fill, colors.border, 16, QMargins(10, 10, 10, 10));
        box->setObjectName(QStringLiteral("orderAnswerBox"));
        // Keeps the box at a usable height while no word has been picked.
        box->setMinimumHeight(70);
        col->addWidget(box);
        auto *rest = new QWidget;
        rest->setObjectName(QStringLiteral("orderTiles"));
        auto *restFlow = new FlowLayout(rest, 8, 8);
        restFlow->setLeftToRight(wordsLtr);
        restFlow->setCentered(true);
        for (int i = 0; i < tiles.size(); ++i) {
            // Tested by index and not by word, so of two tiles with the same word only the picked
            // one disappears.
            if (picked.contains(i))
                continue;
            std::function<void()> tap;
            if (open)
                tap = [state, i] {
                    if (state)
                        state->pickTile(i);
                };
            restFlow->addWidget(new WordChip(tiles.at(i), tap, false));
        }
        col->addSpacing(2);
        col->addWidget(rest);
    } else if (q.qType == QLatin1String("speak")) {
        if (!m_speak) {
            const QString target = promptParts(q.promptDe).shown;
            // If no speech language can be told from the text and the learning language, German is
            // used.
            const QString lang
                = speechLangFor(target, UiLanguageState::instance().learnLangCode()).value_or(QStringLiteral("de"));
            m_speak = new PronunciationCheck(target, lang, false, [state](bool passed) {
                // A result that arrives after the verdict, such as one given by skipping, is
                // dropped.
                if (state && !state->check())
                    state->setSpokenResult(passed);
            });
        }
        col->addWidget(m_speak);
    } else if (q.qType == QLatin1String("write")) {
        if (!m_pad) {
            // Only the first accepted answer is practised: "你|您" gives "你". Without an accepted
            // answer the pad gets an empty text.
            const QString text = q.acceptAnswer ? q.acceptAnswer->section(QLatin1Char('|'), 0, 0).trimmed() : QString();
            m_pad = new HanziWritingPad(text, isEarlyA1Lesson(q.level, q.subcategory), check.has_value(),
                [state](bool passed, const QList<QList<HanziStroke>> &strokes) {
                    // A passed drawing is submitted as choice 0 and a failed one as 1, together
                    // with the strokes. The busy test stops a second submission while the first is
                    // still being checked.
                    if (state && !state->check() && !state->busy())
                        auto run = state->submitAnswer(passed ? 0 : 1, std::nullopt, padStrokes(strokes));
                });
        }
        // Judged another way (skipped, timed out): the pad locks and shows the answer.
        if (check && !m_pad->state()->isLocked())
            m_pad->state()->showAnswer();
        col->addWidget(m_pad);
    } else {
        const QStringList shown = m_state->shownOptions();
        for (int i = 0; i < shown.size(); ++i) {
            // i is the place on the screen and gives the tile its number; k is the stored index
            // that the verdict, the choice and submitAnswer use. If storedIndexAt(0) is 2, the
            // first tile is labelled 1 and a tap on it submits 2. A negative k means no option for
            // that place, and the tile is left out.
            const int k = m_state->storedIndexAt(i);
            if (k < 0)
                continue;
            OptionTileState tileState = OptionTileState::Idle;
            if (check)
                tileState = k == check->correctIndex ? OptionTileState::Correct
                    : k == m_state->chosen()         ? OptionTileState::Wrong
                                                     : OptionTileState::Dim;
            else if (m_state->busy())
                tileState = k == m_state->chosen() ? OptionTileState::Pending : OptionTileState::Idle;
            std::function<void()> tap;
            if (open && !m_state->busy())
                tap = [state, k] {
                    // Tested again at the moment of the tap, because the state may have moved on
                    // since this tile was built, for example after a quick second tap.
                    if (state && !state->check() && !state->busy())
                        auto run = state->submitAnswer(k);
                };
            col->addWidget(new OptionTile(i + 1, shown.value(k), tileState, tap));
        }
    }

    swapContent(m_outer, m_content, body);
    for (QWidget *kept :
        { static_cast<QWidget *>(m_fill), static_cast<QWidget *>(m_speak), static_cast<QWidget *>(m_pad) })
        if (kept)
            kept->show();
}

// ---------------------------------------------------------------- FeedbackCard

FeedbackCard::FeedbackCard(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("feedbackCard"));
    m_outer = viewsColumn(this);
    if (m_state)
        connect(m_state, &QuizPageState::changed, this, &FeedbackCard::refresh);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &FeedbackCard::refresh);
    refresh();
}

// Null until there is a verdict and a non-blank explanation in the chosen language.
ExplanationPanel *FeedbackCard::explanation() const
{
    return m_explanation;
}

QString FeedbackCard::signature() const
{
    const std::optional<Question> q = m_state ? m_state->current() : std::nullopt;
    // The conditional yields a temporary copy, which the const reference keeps alive until the end
    // of the method.
    const std::optional<AnswerCheck> &c = m_state ? m_state->check() : std::nullopt;
    if (!q || !c)
        return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(m_state->index())
        .arg(q->id)
        .arg(c->correct ? 1 : 0)
        .arg(c->correctText.value_or(QString()), viewsLanguageKey(), viewsThemeKey());
}

void FeedbackCard::refresh()
{
    const QString sig = signature();
    if (sig == m_signature)
        return;
    m_signature = sig;
    rebuild();
}

void FeedbackCard::rebuild()
{
    const std::optional<Question> current = m_state ? m_state->current() : std::nullopt;
    const std::optional<AnswerCheck> check = m_state ? m_state->check() : std::nullopt;
    // The panel depends on the language as well as the question, since its text is chosen by
    // language. A change of theme alone keeps it.
    if (!current || !check || m_state->index() != m_keptIndex || viewsLanguageKey() != m_keptLanguage) {
        if (m_explanation)
            m_explanation->deleteLater();
        m_explanation.clear();
    }
    rescue(this, m_explanation);
    if (!current || !check) {
        m_keptIndex = -1;
        swapContent(m_outer, m_content, new QWidget);
        // swapContent has just shown the empty widget, so it is hidden again; hiding the whole
        // card as well frees its space in the surrounding layout.
        m_content->hide();
        setVisible(false);
        return;
    }
    m_keptIndex = m_state->index();
    m_keptLanguage = viewsLanguageKey();
    const Palette &pal = appPalette();
    const bool right = check->correct;
    const QColor ink = right ? pal.success : pal.danger2;

    auto *body = new QWidget;
    auto *col = viewsColumn(body);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(10);
    head->addWidget(new IconCircle(right ? QStringLiteral("check") : QStringLiteral("close"), ink, 36, 22));
    auto *title
        = kit::label(textFor(right ? QStringLiteral("quiz_correct") : QStringLiteral("quiz_wrong")), 16, 900, ink);
    title->setObjectName(QStringLiteral("verdictTitle"));
    head->addWidget(title, 1);
    col->addWidget(wrapRow(head));

    const QString correctText = blankToNone(check->correctText).trimmed();
    // The right answer is spelled out only after a mistake, and only if the verdict carries one.
    if (!right && !correctText.isEmpty()) {
        col->addSpacing(10);
        col->addWidget(kit::label(textFor(QStringLiteral("quiz_correct_answer")), 12.5, 600, pal.textMuted));
        col->addSpacing(4);
        auto *answer = kit::label(correctText, 16, 800, pal.success);
        answer->setObjectName(QStringLiteral("correctAnswer"));
        answer->setWordWrap(true);
        answer->setLayoutDirection(Qt::LeftToRight);
        answer->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft);
        answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
        col->addWidget(answer);
    }

    // The verdict's own explanations first (a server check sends them), else the question's.
    Question merged = *current;
    // Works on a copy and language by language, with blank fields ignored. If the verdict brings
    // only a Persian text, that one replaces the question's, while the question's German and
    // English texts remain available.
    if (!blankToNone(check->explanationFa).isEmpty())
        merged.explanationFa = check->explanationFa;
    if (!blankToNone(check->explanationEn).isEmpty())
        merged.explanationEn = check->explanationEn;
    if (!blankToNone(check->explanationDe).isEmpty())
        merged.explanationDe = check->explanationDe;
    // Interface languages other than German and Persian ask for the English explanation.
    const QString lang = uiLang() == Lang::de ? QStringLiteral("de")
        : uiLang() == Lang::fa                ? QStringLiteral("fa")
                                              : QStringLiteral("en");
    const std::optional<QString> explanation = merged.explanationFor(lang);
    if (explanation && !explanation->trimmed().isEmpty()) {
        if (!m_explanation) {
            bool arabicScript = false;
            // One character from the Arabic block is enough. On a right to left page such a text
            // runs right to left even if it opens with Latin words; in other cases the text's own
            // direction decides.
            for (const QChar c : *explanation)
                arabicScript = arabicScript || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF);
            const Qt::LayoutDirection dir
                = arabicScript && viewsPageRtl() ? Qt::RightToLeft : optionTextDirection(*explanation);
            m_explanation = new ExplanationPanel(explanation->trimmed(), dir);
        }
        col->addSpacing(12);
        col->addWidget(m_explanation);
    }

    auto *card = new AppCard(body, QMargins(16, 16, 16, 16), 20);
    card->setColor(right ? pal.successTint : pal.wrongTint);
    card->setBorderColor(kit::alpha(ink, 0.35));
    // Comes after the panel has been placed in the new body, so deleting the old content can't
    // take it along.
    swapContent(m_outer, m_content, card);
    if (m_explanation)
        m_explanation->show();
    // Undoes the hiding done while there was no verdict.
    setVisible(true);
}
