#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "db/practice_category.h"

class QWidget;

// The state of the Chinese course's lesson page: the lesson from the server (GET hsk_lesson),
// the failure of the last load, and the page's two display switches. The page shows the error
// view while an error is held, the loading view while no lesson is held, else the lesson.
class HskLessonPageState : public QObject {
    Q_OBJECT
public:
    HskLessonPageState(int lessonNumber, int courseId, QObject *parent = nullptr);

    int lessonNumber() const { return m_lessonNumber; }
    int courseId() const { return m_courseId; }
    const std::optional<QJsonObject> &lessonData() const { return m_lesson; }
    std::exception_ptr error() const { return m_error; }
    bool showPinyin() const { return m_showPinyin; }
    bool showTranslation() const { return m_showTranslation; }
    void setShowPinyin(bool on);
    void setShowTranslation(bool on);

    // Loads the lesson; never fails to the caller. Clears the error at once (a held lesson stays
    // on screen meanwhile), then sets the lesson or the error. Of overlapping loads only the
    // newest one's outcome is applied; an outcome after the state is gone, or after the user or
    // the learned language changed, is dropped.
    QCoro::Task<void> load();

    // The level of the course's practice questions, as the lesson list received it.
    QString level() const { return m_level; }
    void setLevel(const QString &level) { m_level = level; }
    // The practice button: needs the lesson's category_id and subcategory (else nothing happens)
    // and that category on the device (else the needPack toast); runs the topic practice of the
    // lesson over the screen that owns this state, then loads the lesson again while it is shown.
    QCoro::Task<void> startLessonPractice();

    using PracticeStarter = std::function<QCoro::Task<void>(
        QWidget *screen, PracticeCategory category, QString level, QString title, QString subcategory)>;
    void setPracticeStarterForTest(PracticeStarter starter) { m_starter = std::move(starter); }

Q_SIGNALS:
    void changed();

private:
    int m_lessonNumber;
    int m_courseId;
    std::optional<QJsonObject> m_lesson;
    std::exception_ptr m_error;
    bool m_showPinyin = true;
    bool m_showTranslation = true;
    quint64 m_load = 0;
    QString m_level = QStringLiteral("A1");
    PracticeStarter m_starter;
};

// The practice step shared by the course lesson pages: reads category_id and subcategory of the
// record, looks the category up on the device and runs the topic practice (or the starter given);
// true when a practice ran and the page should load again. needPackText is shown as an error toast
// when the category is missing.
QCoro::Task<bool> runLessonPractice(QWidget *screen, QJsonObject record, QString level, QString title,
    QString needPackText, HskLessonPageState::PracticeStarter starter);
