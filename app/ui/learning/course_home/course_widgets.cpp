/*
 * Supplies the self-painted buttons and the builder functions from which course lists and lesson
 * pages are put together. The builders read lesson records as JSON and take wording, red and
 * progress bar from a CourseLook, so one builder serves several courses. A tap travels from
 * QAbstractButton::clicked to the std::function handed over at construction. Lesson state is
 * worked out from the record while a widget is built, so a changed record shows only once the
 * widget is built again; swapCourseContent and restoreCourseScroll serve that rebuilding.
 */
#include "ui/learning/course_home/course_widgets.h"

#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Meant for right and wrong only: CourseChip::paintEvent handles neutral before calling it, and
// neutral would come out red here.
QColor courseChipColour(CourseChip::Look look)
{
    return look == CourseChip::Look::right ? QColor::fromRgba(courseGreen) : QColor::fromRgba(hskCourseRed);
}

// The 42-pixel square badge of a lesson card, tinted with the course red.
class CourseBadge : public QWidget {
public:
    explicit CourseBadge(QColor red)
        : m_red(red)
    {
        setFixedSize(42, 42);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset is half the 1-pixel pen, so the outline falls wholly inside the widget instead
        // of being clipped at its edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(path, kit::alpha(m_red, 0.10));
        p.strokePath(path, QPen(kit::alpha(m_red, 0.30), 1));
    }

private:
    QColor m_red;
};

// A wrapping label whose preferred width is its text on one line and whose height follows the
// width it gets.
class CourseWrapLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A wrapping label's height follows its width; QLabel does not say so to the layouts.
    bool hasHeightForWidth() const override { return wordWrap() || QLabel::hasHeightForWidth(); }
    // Measures the text at every hard line break and asks for the widest line, not the sum. With
    // no margins, lines of 80 and 120 pixels give a width of 122. The height is then taken for
    // that same width, so both halves of the hint agree.
    QSize sizeHint() const override
    {
        if (!wordWrap())
            return QLabel::sizeHint();
        const QMargins m = contentsMargins();
        int w = m.left() + m.right() + 2 * margin();
        // The 2 extra pixels are slack, so that a line given exactly its hinted width does not
        // wrap.
        for (const QString &line : text().split(QLatin1Char('\n')))
            w = qMax(w, fontMetrics().horizontalAdvance(line) + m.left() + m.right() + 2 * margin() + 2);
        return QSize(w, heightForWidth(w));
    }
};

} // namespace

// A chip takes taps only when it is not faded and has an action; otherwise it is disabled and
// emits no clicks. Fading alone changes the drawing, so a chip without an action is inert yet
// painted at full strength.
CourseChip::CourseChip(QString label, Look look, bool faded, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_faded(faded)
{
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const bool active = !faded && bool(onTap);
    setEnabled(active);
    if (active) {
        setCursor(Qt::PointingHandCursor);
        // The action is called without a test because this branch is reached only when it is set;
        // calling an empty std::function would throw.
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

// Uses the same font as paintEvent, and the two must change together or the label no longer fits.
// The padding is 12 pixels on each side: a label 40 pixels wide makes a chip 64 wide. The Fixed
// size policy makes layouts keep to this size.
QSize CourseChip::sizeHint() const
{
    const QFontMetrics fm(kit::font(14, 600));
    return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 14);
}

void CourseChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_faded)
        p.setOpacity(0.3);
    const Palette &pal = appPalette();
    // 0.75 is half the 1.5-pixel pen, which keeps the whole border inside the chip.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    // These are the neutral colours; a right or wrong look replaces all three with shades of one
    // colour.
    QColor fill = pal.surfaceAlt, edge = pal.border, ink = pal.text;
    if (m_look != Look::neutral) {
        const QColor c = courseChipColour(m_look);
        fill = kit::alpha(c, 0.13);
        edge = c;
        ink = c;
    }
    p.fillPath(path, fill);
    p.strokePath(path, QPen(edge, 1.5));
    p.setFont(kit::font(14, 600));
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// Unlike a chip, the area stays enabled without an action: the test inside the handler turns a tap
// on it into nothing.
CourseTapArea::CourseTapArea(std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

// The content is whatever layout the caller installs on the area. Until there is one, nothing can
// be measured and the hint is 0 by 0.
QSize CourseTapArea::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize CourseTapArea::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

// Passes on the layout's answer, so wrapping labels inside can make the row taller as it gets
// narrower. It works as a pair with heightForWidth, which asks the same layout.
bool CourseTapArea::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int CourseTapArea::heightForWidth(int w) const
{
    return layout() ? layout()->totalHeightForWidth(w) : 0;
}

// Until this is called the area paints nothing of its own and only its children show; calling it
// again replaces both colours.
void CourseTapArea::setBox(QColor fill, QColor border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void CourseTapArea::paintEvent(QPaintEvent *)
{
    if (!m_fill)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, *m_fill);
    p.strokePath(path, QPen(m_border.value_or(*m_fill), 1));
}

// iconAfter is kept as a reading-order choice and turned into left or right only in paintEvent, so
// a change of layout direction moves the icon without a new button. An empty action is allowed and
// makes a tap do nothing.
CourseTextButton::CourseTextButton(QString label, QString icon, QColor color, std::function<void()> onTap,
    bool iconAfter, bool mirrored, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_color(color)
    , m_iconAfter(iconAfter)
    , m_mirrored(mirrored)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

// Must agree with the insets in paintEvent. Without an icon the text has 8 pixels on each side.
// With one, 30 are set aside on the icon's side and 8 on the other, and 2 are spare: a 50-pixel
// label gives 90, of which the text gets 52. The height allows for the 18-pixel icon even when the
// font is lower.
QSize CourseTextButton::sizeHint() const
{
    const QFontMetrics fm(kit::font(13, 700));
    return QSize(fm.horizontalAdvance(text()) + (m_icon.isEmpty() ? 16 : 40), qMax(fm.height(), 18) + 14);
}

void CourseTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fainter colour while held down is the only press feedback, and it applies to icon and
    // text alike.
    const QColor c = isDown() ? kit::alpha(m_color, 0.7) : m_color;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect textRect = rect().adjusted(8, 0, -8, 0);
    if (!m_icon.isEmpty()) {
        // The icon sits at the start, or at the end when it points onwards.
        const bool iconLeft = rtl ? m_iconAfter : !m_iconAfter;
        // An icon on the right keeps the same 8-pixel margin: in a button 100 wide it covers 74 to
        // 92, and the text area below ends at 70, leaving a gap of 4. For a left-hand icon the
        // same distances are counted from the left edge.
        const QRectF iconRect(iconLeft ? 8 : width() - 26, (height() - 18) / 2.0, 18, 18);
        p.save();
        if (m_mirrored && rtl) {
            // Flips the icon about its own centre by moving that centre to the origin, negating x
            // and moving back. Scaling alone would throw the icon to negative x, outside the
            // button. The surrounding save and restore keep the flip away from the text.
            p.translate(iconRect.center());
            p.scale(-1, 1);
            p.translate(-iconRect.center());
        }
        kit::paintIcon(p, iconRect, m_icon, c);
        p.restore();
        textRect = iconLeft ? rect().adjusted(30, 0, -8, 0) : rect().adjusted(8, 0, -30, 0);
    }
    p.setFont(kit::font(13, 700));
    p.setPen(c);
    // A button given a direction of its own orders its text by it ("1×" stays so in Persian);
    // others let the text decide.
    if (testAttribute(Qt::WA_SetLayoutDirection))
        p.setLayoutDirection(layoutDirection());
    p.drawText(textRect, Qt::AlignCenter, text());
}

// The label comes back without a parent, so the caller has to place it in a layout or give it an
// owner.
QLabel *courseLabel(const QString &text, qreal size, int weight, const QColor &color, bool ltr)
{
    auto *l = new CourseWrapLabel(ltr ? text : rtlParagraph(text));
    // QLabel otherwise guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setFont(kit::font(size, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    // Inside a tappable row the label draws with the button's text role.
    pal.setColor(QPalette::ButtonText, color);
    l->setPalette(pal);
    l->setWordWrap(true);
    if (ltr) {
        // Learned-language text reads left to right; it still starts at the UI's reading side.
        l->setLayoutDirection(Qt::LeftToRight);
        // The language is read once, while the label is built; a later change of language needs a
        // new label.
        const bool rtl = UiLanguageState::instance().lang() == Lang::fa;
        l->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    return l;
}

// Builds on courseLabel, then sets direction and alignment from the UI language, so neither is
// inherited from the widget it is placed in.
QLabel *courseUiLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = courseLabel(text, size, weight, color);
    const bool rtl = UiLanguageState::instance().lang() == Lang::fa;
    l->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute matters here: in a right-to-left label Qt mirrors a plain AlignRight to the
    // left edge, the opposite of what Persian needs.
    l->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

QWidget *courseSectionHeading(const QString &text)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 18, 0, 6);
    QLabel *l = courseLabel(text, 12.5, 800, appPalette().textMuted);
    l->setFont(kit::spacedFont(l->font(), 0.6, text));
    col->addWidget(l);
    // Keeps the heading as it was passed in, since the label's own text has gone through
    // rtlParagraph.
    box->setProperty("courseHeading", text);
    return box;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const CourseLook &hskCourseLook()
{
    static const CourseLook look { [](const QString &key) { return hskText(key); }, QColor::fromRgba(hskCourseRed),
        [](int percent, bool completed) -> QWidget * { return hskProgressBar(percent, completed); } };
    return look;
}

const CourseLook &trCourseLook()
{
    static const CourseLook look { [](const QString &key) { return courseText(key); }, QColor::fromRgba(courseRed),
        [](int percent, bool completed) -> QWidget * { return lessonProgressBar(percent, completed); } };
    return look;
}

// The scores are added only when prev_pct is there and not null; a score of 0 counts as present
// and is shown. A missing or null unlock_pct falls back to 50, so prev_pct 35 without an
// unlock_pct is shown as 35 against 50.
QString lessonLockNote(const QJsonObject &record, const CourseLook &look)
{
    QString note = look.text(QStringLiteral("lockedLong"));
    const QJsonValue prev = record.value(QStringLiteral("prev_pct"));
    if (!prev.isUndefined() && !prev.isNull()) {
        const QJsonValue unlock = record.value(QStringLiteral("unlock_pct"));
        const QVariant unlockShown = unlock.isUndefined() || unlock.isNull() ? QVariant(50) : unlock.toVariant();
        note += QStringLiteral(" (") + percentText(prev.toVariant()) + QStringLiteral(" / ")
            + percentText(unlockShown) + QStringLiteral(")");
    }
    return note;
}

QString lessonTitle(const CourseLook &look, int lessonNumber)
{
    return look.text(QStringLiteral("lesson")) + QLatin1Char(' ') + localizeDigits(lessonNumber);
}

// Returns null when the question count is zero or negative, so callers must test the result before
// adding it to a layout. The progress row is built in both the locked and the unlocked case.
QWidget *lessonPracticeBlock(const QJsonObject &record, const CourseLook &look, std::function<void()> onPractice)
{
    const qint64 questions = asInt(record.value(QStringLiteral("question_count")));
    if (questions <= 0)
        return nullptr;
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setProperty("lessonPractice", true);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 12, 0, 0);
    col->setSpacing(10);
    // A missing or non-boolean value counts as locked.
    if (record.value(QStringLiteral("unlocked")).toBool(false)) {
        const QString label = look.text(QStringLiteral("practiceLesson")) + QStringLiteral(" · ")
            + localizeDigits(questions) + QLatin1Char(' ') + look.text(QStringLiteral("questions"));
        auto *button = new AppButton(label, std::move(onPractice), BtnKind::primary);
        button->setIconName(QStringLiteral("fitness_center"));
        button->setExpand(true);
        button->setObjectName(QStringLiteral("lessonPracticeButton"));
        col->addWidget(button);
    } else {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new IconView(QStringLiteral("lock"), pal.textMuted, 20), 0, Qt::AlignTop);
        QLabel *note = courseLabel(lessonLockNote(record, look), 13.5, 500, pal.textSecondary);
        note->setObjectName(QStringLiteral("lessonLockNote"));
        row->addWidget(note, 1);
        col->addWidget(new AppCard(inner, QMargins(14, 12, 14, 12), 16));
    }
    // Percent and threshold both come from the record here, whereas lessonListCard is given its
    // threshold by the caller.
    const int percent = hskLessonPercent(record);
    const bool completed = lessonCompleted(percent, lessonCompleteThreshold(record));
    auto *progress = new QWidget;
    progress->setObjectName(QStringLiteral("lessonProgressRow"));
    auto *row = new QHBoxLayout(progress);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(kit::label(look.text(QStringLiteral("progress")), 13, 700, pal.textSecondary));
    row->addWidget(look.bar(percent, completed), 1, Qt::AlignVCenter);
    QLabel *pct = kit::label(percentText(percent), 13, 800, pal.text);
    pct->setObjectName(QStringLiteral("lessonPercent"));
    row->addWidget(pct);
    if (completed) {
        const QColor green = QColor::fromRgba(courseGreen);
        row->addWidget(new IconView(QStringLiteral("check_circle"), green, 18));
        QLabel *done = kit::label(look.text(QStringLiteral("completed")), 13, 800, green);
        done->setObjectName(QStringLiteral("lessonCompleted"));
        row->addWidget(done);
    }
    col->addWidget(progress);
    return box;
}

// onMove must be callable, since the buttons call it without a test. Each button keeps its own
// copy together with the lesson number. Lesson 1 of 10 gets only the next button, lesson 10 only
// the previous one, and a course of one lesson an empty row.
QWidget *lessonNeighbourRow(int lessonNumber, int lastLesson, const CourseLook &look, std::function<void(int)> onMove)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 18, 0, 0);
    const QColor c = appPalette().accent;
    if (lessonNumber > 1) {
        auto *prev = new CourseTextButton(
            lessonTitle(look, lessonNumber - 1), QStringLiteral("chevron_left"), c,
            [onMove, lessonNumber] { onMove(lessonNumber - 1); }, false, true);
        prev->setObjectName(QStringLiteral("lessonPrevious"));
        row->addWidget(prev);
    }
    // Added even when a button is missing, so a lone next button still sits at the far end of the
    // row.
    row->addStretch();
    if (lessonNumber < lastLesson) {
        // Here the icon follows the text, putting the chevron on the outer edge; both buttons are
        // mirrored, so the chevrons point the right way in right-to-left layouts too.
        auto *next = new CourseTextButton(
            lessonTitle(look, lessonNumber + 1), QStringLiteral("chevron_right"), c,
            [onMove, lessonNumber] { onMove(lessonNumber + 1); }, true, true);
        next->setObjectName(QStringLiteral("lessonNext"));
        row->addWidget(next);
    }
    return box;
}

// Goes by the order of the list, not by lesson numbers. If lesson 1 is completed, 2 has no
// questions, 3 is locked and 4 is open but unfinished, the result is 4. An empty list, or one
// where no lesson qualifies, gives nullopt.
std::optional<int> nextLessonNumber(const QList<QJsonObject> &lessons, int threshold)
{
    for (const QJsonObject &l : lessons) {
        if (!l.value(QStringLiteral("unlocked")).toBool(false))
            continue;
        if (asInt(l.value(QStringLiteral("question_count"))) <= 0)
            continue;
        if (lessonCompleted(hskLessonPercent(l), threshold))
            continue;
        return int(asInt(l.value(QStringLiteral("lesson"))));
    }
    return std::nullopt;
}

// Whether the card is marked as next is taken from info as it stands and not checked against the
// record. Completion is worked out here from the record's percent and info.threshold.
QWidget *lessonListCard(const LessonCardData &info, const CourseLook &look)
{
    const Palette &pal = appPalette();
    const QJsonObject &l = info.lesson;
    const int number = int(asInt(l.value(QStringLiteral("lesson"))));
    const qint64 questions = asInt(l.value(QStringLiteral("question_count")));
    const qint64 words = asInt(l.value(QStringLiteral("word_count")));
    const int percent = hskLessonPercent(l);
    const bool completed = lessonCompleted(percent, info.threshold);

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *badge = new CourseBadge(look.red);
    badge->setObjectName(QStringLiteral("lessonBadge"));
    badge->setProperty("completed", completed);
    {
        // The layout sits on the badge itself, so the tick or number is centred over the
        // background that CourseBadge paints.
        auto *b = new QHBoxLayout(badge);
        b->setContentsMargins(0, 0, 0, 0);
        if (completed) {
            b->addWidget(new IconView(QStringLiteral("check"), QColor::fromRgba(courseGreen), 22), 0, Qt::AlignCenter);
        } else {
            QLabel *n = kit::label(localizeDigits(number), 15, 900, look.red);
            n->setAlignment(Qt::AlignCenter);
            n->setObjectName(QStringLiteral("lessonBadgeNumber"));
            b->addWidget(n);
        }
    }
    top->addWidget(badge, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *learned = courseLabel(info.learnedTitle, 15.5, 800, pal.text, true);
    learned->setObjectName(QStringLiteral("lessonLearnedTitle"));
    titles->addWidget(learned);
    if (!info.uiTitle.isEmpty()) {
        QLabel *ui = courseLabel(info.uiTitle, 13, 500, pal.textMuted);
        ui->setObjectName(QStringLiteral("lessonUiTitle"));
        titles->addWidget(ui);
    }
    if (info.isNext) {
        QLabel *next = kit::label(look.text(QStringLiteral("next")), 12.5, 800, look.red);
        next->setObjectName(QStringLiteral("lessonNextMark"));
        titles->addWidget(next);
    }
    top->addLayout(titles, 1);
    top->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);
    col->addLayout(top);

    // The bar needs a login and at least one question, while the completed tick in the badge
    // depends on neither.
    if (info.loggedIn && questions > 0) {
        auto *progress = new QWidget;
        progress->setObjectName(QStringLiteral("lessonProgressRow"));
        auto *row = new QHBoxLayout(progress);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(look.bar(percent, completed), 1, Qt::AlignVCenter);
        QLabel *pct = kit::label(percentText(percent), 12.5, 800, pal.textSecondary);
        pct->setObjectName(QStringLiteral("lessonPercent"));
        row->addWidget(pct);
        col->addWidget(progress);
    }

    auto *detail = new QHBoxLayout;
    detail->setSpacing(6);
    detail->addWidget(new IconView(QStringLiteral("menu_book"), pal.textMuted, 16));
    detail->addWidget(kit::label(
        localizeDigits(words) + QLatin1Char(' ') + look.text(QStringLiteral("words")), 12.5, 600, pal.textMuted));
    detail->addSpacing(10);
    detail->addWidget(new IconView(QStringLiteral("fitness_center"), pal.textMuted, 16));
    detail->addWidget(kit::label(localizeDigits(questions) + QLatin1Char(' ') + look.text(QStringLiteral("questions")),
        12.5, 600, pal.textMuted));
    detail->addStretch();
    // A lesson without questions has nothing to practise, so it gets no lock mark even when it is
    // not unlocked.
    if (questions > 0 && !l.value(QStringLiteral("unlocked")).toBool(false)) {
        detail->addWidget(new IconView(QStringLiteral("lock"), pal.textMuted, 16));
        QLabel *lock = kit::label(look.text(QStringLiteral("locked")), 12.5, 700, pal.textMuted);
        lock->setObjectName(QStringLiteral("lessonLockLabel"));
        detail->addWidget(lock);
    }
    col->addLayout(detail);

    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    if (info.isNext)
        card->setBorderColor(kit::alpha(look.red, 0.6));
    // The action is passed on for locked lessons as well; what a tap on one does is up to the
    // caller. The property below carries the lesson number.
    QWidget *tappable = tappableCard(card, info.onTap);
    tappable->setProperty("lessonCard", number);
    return tappable;
}

// content refers to the caller's own pointer, which may be null on the first call; next must not
// be null. The new widget is appended, so it comes after anything else the box holds.
void swapCourseContent(QBoxLayout *box, QWidget *&content, QWidget *next)
{
    if (content) {
        box->removeWidget(content);
        content->hide();
        // Deferred because the swap may be started by a click inside the old content, and deleting
        // at once would destroy the sender while its signal is still running. It is hidden first
        // because it remains a child of the page until then.
        content->deleteLater();
    }
    content = next;
    box->addWidget(content);
    content->show();
}

// A value of 0 or less needs no work, as a new area starts at the top.
void restoreCourseScroll(QObject *context, QScrollArea *scroll, int value)
{
    if (!scroll || value <= 0)
        return;
    QPointer<QScrollArea> area(scroll);
    // A scroll bar clamps to its range, which is still empty before layout, so setting the value
    // directly would leave it at 0. The zero timer waits for the event loop. If context dies first
    // the call is dropped, and the QPointer covers an area deleted in between. With shorter
    // content, 600 against a maximum of 400 ends at 400.
    QTimer::singleShot(0, context, [area, value] {
        if (area)
            area->verticalScrollBar()->setValue(value);
    });
}

// Both parameters are taken by value so that they live in the coroutine's frame; action is read
// again after the wait, when a caller's reference might be gone.
QCoro::Task<QJsonObject> fetchLessonList(QString action, ApiQuery query)
{
    const QJsonValue answer = co_await ApiClient::instance().get(action, std::move(query));
    // An array, a null or an undefined answer also ends here, and the exception reaches whoever
    // awaits the task.
    if (!answer.isObject())
        throw std::runtime_error(action.toStdString() + ": the answer is not a lesson list");
    co_return answer.toObject();
}
