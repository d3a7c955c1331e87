#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

// The language courses keep their own texts: one table for the Chinese course (its pages and the
// names of the book's exercise kinds) and one for the English and Turkish courses. Each row is a
// key and its Persian, English and German text; the lookup takes the column of the UI language
// (the Chinese, Arabic and Hindi overlays read English) and gives the key itself when the table
// lacks it.

// The course red of the Chinese course, of the English and Turkish courses, and the green of a
// completed lesson or a right answer.
constexpr QRgb hskCourseRed = 0xFFF87171;
constexpr QRgb courseRed = 0xFFEF4444;
constexpr QRgb courseGreen = 0xFF58CC02;
constexpr QRgb courseAmber = 0xFFFBBF24;

QString hskText(const QString &key);
QString courseText(const QString &key);

// The rows of the two tables in order: key, Persian, English, German.
using CourseTextRow = std::array<QString, 4>;
QList<CourseTextRow> hskTextRows();
QList<CourseTextRow> courseTextRows();

// The share of a lesson's questions mastered: floor(mastered × 100 / question_count), 0 without
// questions; not held to 100 (12 of 10 gives 120).
int hskLessonPercent(const QJsonObject &lesson);
inline int lessonProgressPercent(const QJsonObject &lesson)
{
    return hskLessonPercent(lesson);
}
// complete_pct of a list answer or a lesson, 80 when absent.
int lessonCompleteThreshold(const QJsonObject &data);
// A lesson counts as completed from the threshold on.
inline bool lessonCompleted(int percent, int threshold)
{
    return percent >= threshold;
}

// A 6-pixel rounded bar over a track of the theme's border colour at half opacity, filled from the
// start side to percent (held to 0 … 100): green when completed, else the fill colour.
class CourseProgressBar : public QWidget {
    Q_OBJECT
public:
    CourseProgressBar(int percent, bool completed, QColor fill, QWidget *parent = nullptr);
    int percent() const { return m_percent; }
    // The filled share, 0 … 1.
    qreal fillFraction() const;
    QColor fillColor() const { return m_fill; }
    QSize sizeHint() const override { return QSize(120, 6); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_percent;
    QColor m_fill;
};

CourseProgressBar *hskProgressBar(int percent, bool completed);
CourseProgressBar *lessonProgressBar(int percent, bool completed);

// The narrator of the course pages (TtsService, not awaited); tests put a recorder in its place.
void speakCourseText(const QString &text);
void setCourseSpeakerForTest(std::function<void(const QString &)> speaker);
