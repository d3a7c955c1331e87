#pragma once

#include "api/api_client.h"

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QScrollArea;
#include <functional>
#include <optional>

class QLabel;

// Controls the course pages share: answer and word chips, tappable rows, section headings and the
// blocks that the Chinese and the English/Turkish lesson pages and lists draw alike.

// A rounded chip with a label. Neutral: theme border over the alternate surface; right and wrong:
// text, border and a 13 % tint in green or red. A faded chip is drawn at 30 % and ignores taps.
class CourseChip : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { neutral, right, wrong };
    CourseChip(QString label, Look look, bool faded, std::function<void()> onTap, QWidget *parent = nullptr);
    Look look() const { return m_look; }
    bool isFaded() const { return m_faded; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Look m_look;
    bool m_faded;
};

// A row or box that runs an action when tapped anywhere on it (labels inside pass the tap on).
class CourseTapArea : public QAbstractButton {
    Q_OBJECT
public:
    CourseTapArea(std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;
    // Draws a rounded box behind the content, bordered in both themes.
    void setBox(QColor fill, QColor border);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::optional<QColor> m_fill, m_border;
};

// A flat button: an optional icon (flipped in right-to-left layouts when mirrored) and a label.
class CourseTextButton : public QAbstractButton {
    Q_OBJECT
public:
    CourseTextButton(QString label, QString icon, QColor color, std::function<void()> onTap, bool iconAfter = false,
        bool mirrored = false, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_iconAfter, m_mirrored;
};

// Plain text that wraps; left to right when ltr is set, else in the UI direction.
QLabel *courseLabel(const QString &text, qreal size, int weight, const QColor &color, bool ltr = false);
// Plain text in the UI language that wraps: right to left (and right-aligned) for Persian.
QLabel *courseUiLabel(const QString &text, qreal size, int weight, const QColor &color);
// A short bold muted heading, slightly letter-spaced, with space above it.
QWidget *courseSectionHeading(const QString &text);

// How a course's pages differ: their text lookup and their red.
struct CourseLook {
    std::function<QString(const QString &)> text;
    QColor red;
    std::function<QWidget *(int percent, bool completed)> bar;
};
const CourseLook &hskCourseLook();
const CourseLook &trCourseLook();

// The practice entry of a lesson page (nothing without questions): the practice button while
// unlocked, else the lock note with the previous score; then the progress row.
QWidget *lessonPracticeBlock(const QJsonObject &record, const CourseLook &look, std::function<void()> onPractice);
// The lock note: lockedLong, with " (prev % / unlock %)" when prev_pct is present.
QString lessonLockNote(const QJsonObject &record, const CourseLook &look);
// "Lesson n" in the UI's digits.
QString lessonTitle(const CourseLook &look, int lessonNumber);
// The buttons to the previous lesson (above 1) and the next one (below last).
QWidget *lessonNeighbourRow(int lessonNumber, int lastLesson, const CourseLook &look, std::function<void(int)> onMove);

// The list's next lesson: the first unlocked one with questions below the threshold.
std::optional<int> nextLessonNumber(const QList<QJsonObject> &lessons, int threshold);

// One lesson card of a course list.
struct LessonCardData {
    QJsonObject lesson;
    QString learnedTitle; // left to right
    QString uiTitle; // empty: not shown
    bool loggedIn = false;
    bool isNext = false;
    int threshold = 80;
    std::function<void()> onTap;
};
QWidget *lessonListCard(const LessonCardData &card, const CourseLook &look);

// Puts next in the place of a page's current content (content is updated; the old widget is
// hidden at once and deleted after the current event).
void swapCourseContent(QBoxLayout *box, QWidget *&content, QWidget *next);
// Brings a freshly built scroll area back to where the one it replaced was, once it is laid out.
void restoreCourseScroll(QObject *context, QScrollArea *scroll, int value);

// A course's lesson list from the server (action with its query); an answer that is not an
// object throws, like any failed request.
QCoro::Task<QJsonObject> fetchLessonList(QString action, ApiQuery query);
