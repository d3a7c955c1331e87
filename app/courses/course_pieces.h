#pragma once

#include "courses/course_places.h"
#include "ui/kit/app_bar.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <QCoroTask>
#include <QPointer>

class QLabel;
class StatPill;
struct Palette;

// The pieces the course pages share: the course card and its status texts, the homework pills,
// the teacher's bio, rating and social links, and the page frame.

class LoaderView;

// The text of a key in the UI language (textFor of a Latin-1 key).
QString courseT(const char *key);

// Runs the page's load again and calls done once that run has applied (new content, or a
// failure that keeps the old content); done at once without a loader.
void reloadThen(LoaderView *loader, QObject *context, std::function<void()> done);

// Asks whether to leave a course (or withdraw a request): true only when confirmed.
QCoro::Task<bool> confirmLeaveCourse(QWidget *context);

// Whether an answer still belongs on screen: the object that asked is alive, and the signed-in user
// and the learned language are those it asked for.
class CourseReplyGuard {
public:
    explicit CourseReplyGuard(QObject *target);
    bool holds() const;

private:
    QPointer<QObject> m_target;
    quint64 m_generation;
};

inline bool courseIsFull(const QJsonObject &course)
{
    return courseSpotsLeft(course) == 0;
}

QString courseStatusText(const QString &status);
QColor courseStatusColor(const Palette &palette, const QString &status);
StatPill *courseFormatPill(const QString &format);
// The pill of a skill (homeworkSkillText: "hören" reads the key course_skill_hoeren, a skill the
// app does not know a neutral label); none for an empty skill or "general".
StatPill *courseSkillPill(const QString &skill);

// A course's fee as the teacher wrote it, in Persian with Persian digits and separators (the
// thousands separator in digits grouped by threes, the decimal one between other digits); digits
// that touch a Latin letter ("A1") stay as they are. Trimmed.
QString coursePriceText(const QString &price);

// A server date shown by its first ten characters (yyyy-mm-dd, in the UI's digits); empty when the
// text is shorter than that.
QString courseDateText(const QJsonValue &value);

// The summary card of one course; a tap opens its detail page.
class CourseCard : public QWidget {
    Q_OBJECT
public:
    CourseCard(QJsonObject course, bool showTeacher, QWidget *parent = nullptr);
    qint64 courseId() const;
    void open();
    // The texts of its pills, in order (for the tests and the accessibility name).
    QStringList pillTexts() const { return m_pills; }

private:
    QJsonObject m_course;
    QStringList m_pills;
};

// The score pill of a quiz or auto-graded exam homework: "72% failed"; none without a best score.
StatPill *homeworkScorePill(const QJsonObject &homework);
// The status pill of a homework row: the review state of speaking and writing work, the score of
// quizzes and other exams; none when there is nothing to show.
StatPill *homeworkStatusPill(const QJsonObject &homework);

// The teacher's bio in the UI language, else the others in the language's order; trimmed.
QString teacherBio(const QJsonObject &teacher);
// overall_rating as a whole number, 50 when absent or not a number.
qint64 teacherRating(const QJsonValue &rating);
StatPill *ratingPill(const QJsonValue &rating);

// The four social services a teacher may name, in display order, with their labels.
struct SocialKind {
    QString kind;
    QString label;
};
const QList<SocialKind> &socialKinds();
// The public address of a teacher's channel, or none when the value gives no address.
std::optional<QString> socialProfileUrl(const QString &kind, const QString &value);
bool hasSocialLink(const QJsonObject &teacher, const QString &kind);
void openSocialLink(QWidget *context, const QJsonObject &teacher, const QString &kind);

// A link in the accent colour with a chevron pointing back in the reading direction.
QWidget *courseBackLink(const QString &text, std::function<void()> onTap);
// A small section heading with an icon.
QWidget *courseHeading(const QString &icon, const QString &text);
// A label for server text: plain text, wrapping.
QLabel *courseLine(const QString &text, qreal size, int weight, const QColor &color);
// The page's scrolling column (at most 760 wide) of the items, which keep their object names.
QWidget *coursePageList(const QList<QWidget *> &items, int spacing, bool offlineBanner);
// A row that wraps its children, 6 apart.
QWidget *courseFlowRow(const QList<QWidget *> &children, int spacing = 6);
