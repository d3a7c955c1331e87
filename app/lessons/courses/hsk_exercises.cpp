/*
 * Runs the three kinds of lesson exercise: choosing an option, filling gaps from a word bank and
 * revealing model answers. The rules sit in plain state objects that know nothing of widgets. Each
 * exercise widget passes a tap to its state and, if something changed, builds its whole content
 * anew from the state and the lesson's JSON, so no chip or label is updated in place. Items are
 * known by their position, and gaps by one running number across all items, which ties the blanks
 * on screen, the placed words and the answer key together.
 */
#include "lessons/courses/hsk_exercises.h"

#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The marker of a gap in a sentence. Counting the blanks and cutting the sentence into pieces both
// use this one string, so they have to agree on it.
const QString &fillGap()
{
    static const QString gap = QStringLiteral("____");
    return gap;
}

// Turns a JSON array into texts, with numbers written out: 3 becomes "3" and 2.5 becomes "2.5". No
// element is skipped, because the answer key is read by position. A value that is not an array
// gives an empty list.
QStringList exerciseTexts(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << (v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : asText(v));
    return out;
}

// Writes a number the same way as exerciseTexts(), so that an answer given as the number 3 equals
// the option 3 when the two are compared as text.
QString exerciseValueText(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toDouble()) : asText(v);
}

// Content of the exercises reads left to right in every UI language.
QWidget *exerciseLtrBox(QLayout *layout)
{
    auto *w = new QWidget;
    w->setLayoutDirection(Qt::LeftToRight);
    w->setLayout(layout);
    return w;
}

// Exercise content starts at the left in every UI language, like the sentences around it.
QLabel *exerciseLtrLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = courseLabel(text, size, weight, color, true);
    // Without AlignAbsolute Qt would mirror AlignLeft to the right under a right-to-left layout.
    l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// Replaces the content and updates the caller's pointer through the reference. next may have no
// parent yet; the layout adopts it before show(), as showing it parentless would open a window of
// its own.
void swapContent(QVBoxLayout *box, QWidget *&content, QWidget *next)
{
    if (content) {
        box->removeWidget(content);
        content->hide();
        // Deleted later, not now: the rebuild is often started by a click on a button inside this
        // very content, and that button is still handling its signal. hide() takes the old content
        // off the screen until then.
        content->deleteLater();
    }
    content = next;
    box->addWidget(content);
    content->show();
}

QWidget *exerciseResetButton(std::function<void()> onTap)
{
    auto *b = new CourseTextButton(
        hskText(QStringLiteral("reset")), QStringLiteral("refresh"), appPalette().accent, std::move(onTap));
    b->setObjectName(QStringLiteral("exerciseReset"));
    return b;
}

// A blank of a gap-fill sentence: the word placed in it or nothing, underlined.
class FillBlankChip : public QAbstractButton {
public:
    // An empty onTap makes a blank that cannot be clicked, the form used once the exercise is
    // marked.
    FillBlankChip(QString word, QColor line, bool tinted, std::function<void()> onTap)
        : m_line(line)
        , m_tinted(tinted)
    {
        setText(word);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (onTap) {
            setCursor(Qt::PointingHandCursor);
            connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
        } else {
            setEnabled(false);
        }
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(kit::font(15, 700));
        // At least 52 wide, so an empty blank stays visible and easy to hit; a word 60 wide gives
        // 76. The font must be the one used in paintEvent(), or words would be cut off.
        return QSize(qMax(52, fm.horizontalAdvance(text()) + 16), fm.height() + 10);
    }
    QColor lineColor() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_tinted)
            p.fillRect(rect().adjusted(0, 0, 0, -2), kit::alpha(m_line, 0.12));
        // The lowest two pixels belong to the line; tint and text both stop above it.
        p.fillRect(QRect(0, height() - 2, width(), 2), m_line);
        p.setFont(kit::font(15, 700));
        p.setPen(appPalette().text);
        p.drawText(rect().adjusted(4, 0, -4, -2), Qt::AlignCenter, text());
    }

private:
    QColor m_line;
    bool m_tinted;
};

} // namespace

QString exerciseScoreText(int right, int total)
{
    QString text = localizeDigits(right) + QLatin1Char(' ') + hskText(QStringLiteral("of")) + QLatin1Char(' ')
        + localizeDigits(total) + QLatin1Char(' ') + hskText(QStringLiteral("correct"));
    // Zero of zero would count as perfect too, but neither caller gets that far: a score needs at
    // least one answered item or filled blank.
    if (right == total)
        text += QStringLiteral(" · ") + hskText(QStringLiteral("perfect"));
    return text;
}

QLabel *exerciseScoreLine(int right, int total)
{
    // Same condition as for the word of praise: 5 of 5 is green, 4 of 5 amber.
    const QColor c = QColor::fromRgba(right == total ? courseGreen : courseAmber);
    QLabel *l = courseLabel(exerciseScoreText(right, total), 14, 800, c);
    l->setObjectName(QStringLiteral("exerciseScore"));
    l->setProperty("scoreColor", c);
    return l;
}

// Adds up the gaps of all items: "A ____ B ____" and "C ____" make three blanks, numbered 0 to 2
// in reading order.
int fillBlankCount(const QJsonObject &interactive)
{
    int n = 0;
    for (const QJsonObject &item : asMapList(interactive.value(QStringLiteral("items"))))
        n += int(asText(item.value(QStringLiteral("text"))).count(fillGap()));
    return n;
}

// Joins the answers of all items into one list indexed by blank number. With the answers [a, b]
// and [c], blank 2 is the first gap of the second item. Each item must therefore list as many
// answers as it has gaps, as a shorter list would shift the key of the items after it.
QStringList fillAnswerKey(const QJsonObject &interactive)
{
    QStringList key;
    for (const QJsonObject &item : asMapList(interactive.value(QStringLiteral("items"))))
        key += exerciseTexts(item.value(QStringLiteral("answers")));
    return key;
}

bool hskExerciseIsPlayable(const QJsonObject &interactive)
{
    const QString type = asText(interactive.value(QStringLiteral("type")));
    const bool hasItems = !asMapList(interactive.value(QStringLiteral("items"))).isEmpty();
    if (type == QLatin1String("choice") || type == QLatin1String("model"))
        return hasItems;
    // Items alone are not enough here: with no gap in their texts allFilled() stays false and the
    // exercise could never be checked.
    if (type == QLatin1String("fill"))
        return fillBlankCount(interactive) > 0;
    return false;
}

// The first answer to an item stands until a reset; false tells the widget that nothing changed
// and no rebuild is needed.
bool HskChoiceExerciseState::choose(int item, const QString &option)
{
    if (chosen.contains(item))
        return false;
    chosen.insert(item, option);
    return true;
}

HskFillExerciseState::HskFillExerciseState(QStringList bankWords, int blanks)
    : bank(std::move(bankWords))
{
    // Fixes the number of blanks for good. Later calls fill and empty the entries but never resize
    // the list, so a blank's number stays valid.
    placed.resize(qMax(0, blanks));
}

bool HskFillExerciseState::isUsable(const QString &word) const
{
    if (marked)
        return false;
    // Equal words are used up together once as many blanks hold them as the bank lists them.
    const qsizetype listed = bank.count(word);
    // With a bank of [x, x, y], one placed x gives held 1 against listed 2 and x can still be
    // used; a second one uses it up. A word that is not in the bank has listed 0 and is refused.
    qsizetype held = 0;
    for (const auto &p : placed)
        held += p && *p == word;
    return held < listed;
}

// Empties the blank and selects it for the next word. The removed word becomes usable again by
// itself, since isUsable() counts what the blanks hold.
void HskFillExerciseState::tapBlank(int blank)
{
    if (marked || blank < 0 || blank >= placed.size())
        return;
    placed[blank].reset();
    selectedBlank = blank;
}

// Puts the word into the selected blank or, with none selected, the first empty one. It returns
// false and changes nothing if the word is used up, the exercise is marked or no blank is free. A
// selected blank has been emptied by tapBlank() or was found empty below, so a placed word is not
// overwritten.
bool HskFillExerciseState::placeWord(const QString &word)
{
    if (!isUsable(word))
        return false;
    std::optional<int> target = selectedBlank;
    if (!target) {
        for (int i = 0; i < placed.size(); ++i)
            if (!placed[i]) {
                target = i;
                break;
            }
    }
    if (!target || *target < 0 || *target >= placed.size())
        return false;
    placed[*target] = word;
    selectedBlank.reset();
    // The selection goes to the first empty blank from the start, not to the next one: after
    // filling blank 2 of three empty ones, blank 0 is selected. When all are full nothing is
    // selected, and a further word finds no target.
    for (int i = 0; i < placed.size(); ++i)
        if (!placed[i]) {
            selectedBlank = i;
            break;
        }
    return true;
}

bool HskFillExerciseState::allFilled() const
{
    for (const auto &p : placed)
        if (!p)
            return false;
    // With no blanks the answer is false, so an empty exercise cannot be marked.
    return !placed.isEmpty();
}

bool HskFillExerciseState::anyPlaced() const
{
    for (const auto &p : placed)
        if (p)
            return true;
    return false;
}

bool HskFillExerciseState::isRight(int blank, const QStringList &key) const
{
    // A key shorter than the list of blanks makes the extra blanks wrong instead of reading past
    // its end. Words must match exactly.
    return blank >= 0 && blank < placed.size() && blank < key.size() && placed[blank] && *placed[blank] == key[blank];
}

int HskFillExerciseState::rightCount(const QStringList &key) const
{
    int n = 0;
    for (int i = 0; i < placed.size(); ++i)
        n += isRight(i, key);
    return n;
}

// The bank needs no restoring, as words are never taken out of it, just counted against the
// blanks.
void HskFillExerciseState::reset()
{
    for (auto &p : placed)
        p.reset();
    selectedBlank.reset();
    marked = false;
}

// ---------------------------------------------------------------- choice

HskChoiceExercise::HskChoiceExercise(QJsonObject interactive, QWidget *parent)
    : QWidget(parent)
    , m_map(std::move(interactive))
    , m_items(asMapList(m_map.value(QStringLiteral("items"))))
{
    setObjectName(QStringLiteral("hskChoiceExercise"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void HskChoiceExercise::choose(int item, const QString &option)
{
    if (m_state.choose(item, option))
        rebuild();
}

void HskChoiceExercise::reset()
{
    m_state.reset();
    rebuild();
}

void HskChoiceExercise::rebuild()
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    int right = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QJsonObject &item = m_items[i];
        const QString answer = exerciseValueText(item.value(QStringLiteral("answer")));
        const bool answered = m_state.isAnswered(i);
        // The score is counted during the same pass that builds the chips, so it cannot differ
        // from the colours shown.
        if (answered && m_state.chosen.value(i) == answer)
            ++right;
        auto *flow = new FlowLayout(nullptr, 6, 6);
        flow->setLeftToRight(true);
        const QString before = exerciseValueText(item.value(QStringLiteral("before")));
        if (!before.isEmpty())
            flow->addWidget(kit::label(before, 15, 500, pal.text));
        for (const QString &option : exerciseTexts(item.value(QStringLiteral("options")))) {
            CourseChip::Look look = CourseChip::Look::neutral;
            // The right option lights up once the item is answered, whatever was picked. With the
            // answer 4 and a tap on 3, 4 is shown right and 3 wrong; a tap on 4 ends in this first
            // branch and nothing is shown wrong.
            if (answered && option == answer)
                look = CourseChip::Look::right;
            else if (answered && option == m_state.chosen.value(i))
                look = CourseChip::Look::wrong;
            std::function<void()> onTap;
            if (!answered)
                onTap = [this, i, option] { choose(i, option); };
            auto *chip = new CourseChip(option, look, false, std::move(onTap));
            chip->setProperty("choiceItem", i);
            flow->addWidget(chip);
        }
        const QString after = exerciseValueText(item.value(QStringLiteral("after")));
        if (!after.isEmpty())
            flow->addWidget(kit::label(after, 15, 500, pal.text));
        col->addWidget(exerciseLtrBox(flow));
    }
    if (!m_state.chosen.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 0);
        // chosen holds one entry per answered item, so equal sizes mean that all are answered.
        // Until then the row offers the reset without a score.
        if (m_state.chosen.size() == m_items.size())
            row->addWidget(exerciseScoreLine(right, int(m_items.size())), 1);
        else
            row->addStretch();
        row->addWidget(exerciseResetButton([this] { reset(); }));
        col->addLayout(row);
    }
    swapContent(m_box, m_content, content);
}

// ---------------------------------------------------------------- gap-fill

HskFillExercise::HskFillExercise(QJsonObject interactive, QWidget *parent)
    : QWidget(parent)
    , m_map(std::move(interactive))
    , m_items(asMapList(m_map.value(QStringLiteral("items"))))
    , m_key(fillAnswerKey(m_map))
    , m_state(exerciseTexts(m_map.value(QStringLiteral("bank"))), fillBlankCount(m_map))
{
    setObjectName(QStringLiteral("hskFillExercise"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Tested here as well as in the state, whose tapBlank() returns nothing, to spare a rebuild that
// would change nothing.
void HskFillExercise::tapBlank(int blank)
{
    if (m_state.marked)
        return;
    m_state.tapBlank(blank);
    rebuild();
}

void HskFillExercise::tapWord(const QString &word)
{
    if (m_state.placeWord(word))
        rebuild();
}

void HskFillExercise::check()
{
    // Marking needs all blanks filled and happens once; after it the state refuses taps and words
    // until reset().
    if (m_state.marked || !m_state.allFilled())
        return;
    m_state.mark();
    rebuild();
}

void HskFillExercise::reset()
{
    m_state.reset();
    rebuild();
}

void HskFillExercise::rebuild()
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *bank = new FlowLayout(nullptr, 6, 6);
    bank->setLeftToRight(true);
    bank->addWidget(kit::label(hskText(QStringLiteral("bank")) + QLatin1Char(':'), 13, 700, pal.textMuted));
    for (const QString &word : m_state.bank) {
        // Equal words share one fate: if the bank lists a word twice and one is placed, both chips
        // stay active, and both go dim with the second.
        const bool usable = m_state.isUsable(word);
        auto *chip = new CourseChip(word, CourseChip::Look::neutral, !usable,
            usable ? std::function<void()>([this, word] { tapWord(word); }) : std::function<void()>());
        chip->setProperty("bankWord", word);
        bank->addWidget(chip);
    }
    col->addWidget(exerciseLtrBox(bank));

    // Runs on across the items, not from 0 for each, to match the order of fillAnswerKey() and of
    // placed.
    int blank = 0;
    for (const QJsonObject &item : m_items) {
        auto *flow = new FlowLayout(nullptr, 4, 6);
        flow->setLeftToRight(true);
        const QStringList pieces = asText(item.value(QStringLiteral("text"))).split(fillGap());
        for (int p = 0; p < pieces.size(); ++p) {
            if (!pieces[p].isEmpty())
                flow->addWidget(kit::label(pieces[p], 15, 500, pal.text));
            // Gaps lie between pieces, so the last piece has none after it: "A ____ B" gives two
            // pieces and one blank. The second test keeps the index inside placed.
            if (p + 1 == pieces.size() || blank >= m_state.placed.size())
                continue;
            // A copy for the tap handler and the lookups below, as blank moves on with the next
            // gap.
            const int b = blank++;
            QColor line = pal.border;
            bool tinted = false;
            if (m_state.marked) {
                line = QColor::fromRgba(m_state.isRight(b, m_key) ? courseGreen : hskCourseRed);
                tinted = true;
            } else if (m_state.selectedBlank == b) {
                line = pal.accent;
            }
            std::function<void()> onTap;
            if (!m_state.marked)
                onTap = [this, b] { tapBlank(b); };
            auto *chip = new FillBlankChip(m_state.placed[b].value_or(QString()), line, tinted, std::move(onTap));
            chip->setProperty("fillBlank", b);
            // Marking hides the selection, even if the state still had one.
            chip->setProperty("selected", !m_state.marked && m_state.selectedBlank == b);
            chip->setProperty("lineColor", line);
            flow->addWidget(chip);
        }
        col->addWidget(exerciseLtrBox(flow));
    }

    QLabel *hint = courseLabel(hskText(QStringLiteral("pickHint")), 12.5, 500, pal.textMuted);
    col->addWidget(hint);
    auto *row = new QHBoxLayout;
    if (!m_state.marked) {
        // Without an action until all blanks are filled. this-> is needed because the local button
        // has the same name as the method.
        auto *check = new AppButton(hskText(QStringLiteral("check")),
            m_state.allFilled() ? std::function<void()>([this] { this->check(); }) : std::function<void()>());
        check->setSmall(true);
        check->setObjectName(QStringLiteral("fillCheck"));
        row->addWidget(check);
        row->addStretch();
    } else {
        row->addWidget(exerciseScoreLine(m_state.rightCount(m_key), int(m_state.placed.size())), 1);
    }
    if (m_state.anyPlaced() || m_state.marked)
        row->addWidget(exerciseResetButton([this] { reset(); }));
    col->addLayout(row);
    swapContent(m_box, m_content, content);
}

// ---------------------------------------------------------------- model answers

HskModelExercise::HskModelExercise(QJsonObject interactive, bool showPinyin, QWidget *parent)
    : QWidget(parent)
    , m_items(asMapList(interactive.value(QStringLiteral("items"))))
    , m_showPinyin(showPinyin)
{
    setObjectName(QStringLiteral("hskModelExercise"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Switches the reading lines on or off without touching the state, so answers already revealed
// stay open.
void HskModelExercise::setShowPinyin(bool on)
{
    if (on == m_showPinyin)
        return;
    m_showPinyin = on;
    rebuild();
}

void HskModelExercise::reveal(int item)
{
    // A position outside the list or an answer already open is ignored. There is no way back to
    // hidden in this class.
    if (item < 0 || item >= m_items.size() || m_state.revealed.contains(item))
        return;
    m_state.revealed.insert(item);
    rebuild();
}

void HskModelExercise::rebuild()
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    for (int i = 0; i < m_items.size(); ++i) {
        const QJsonObject &item = m_items[i];
        const QString q = exerciseValueText(item.value(QStringLiteral("q")));
        // The text is captured by value, because the handler runs long after this loop has ended.
        auto *question = new CourseTapArea([q] { speakCourseText(q); });
        question->setProperty("modelQuestion", i);
        auto *qcol = new QVBoxLayout(question);
        qcol->setContentsMargins(0, 4, 0, 0);
        qcol->setSpacing(2);
        qcol->addWidget(exerciseLtrLabel(q, 16, 600, pal.text));
        if (m_showPinyin) {
            QLabel *py
                = exerciseLtrLabel(exerciseValueText(item.value(QStringLiteral("q_py"))), 12.5, 500, pal.textMuted);
            py->setProperty("modelPinyin", true);
            qcol->addWidget(py);
        }
        col->addWidget(question);
        // A hidden answer gets no widget at all, just the button that reveals it; the next rebuild
        // puts the answer box in the button's place.
        if (!m_state.revealed.contains(i)) {
            auto *show = new CourseTextButton(
                hskText(QStringLiteral("show")), QStringLiteral("visibility"), pal.accent, [this, i] { reveal(i); });
            show->setProperty("modelShow", i);
            auto *row = new QHBoxLayout;
            row->addWidget(show);
            row->addStretch();
            col->addLayout(row);
            continue;
        }
        const QString a = exerciseValueText(item.value(QStringLiteral("a")));
        auto *answer = new CourseTapArea([a] { speakCourseText(a); });
        answer->setProperty("modelAnswer", i);
        auto *acol = new QVBoxLayout(answer);
        acol->setContentsMargins(12, 10, 12, 10);
        acol->addWidget(exerciseLtrLabel(a, 15, 600, pal.text));
        if (m_showPinyin) {
            QLabel *py
                = exerciseLtrLabel(exerciseValueText(item.value(QStringLiteral("a_py"))), 12.5, 500, pal.textMuted);
            py->setProperty("modelPinyin", true);
            acol->addWidget(py);
        }
        const QColor green = QColor::fromRgba(courseGreen);
        answer->setBox(kit::alpha(green, 0.10), kit::alpha(green, 0.4));
        col->addWidget(answer);
    }
    swapContent(m_box, m_content, content);
}
