#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <exception>
#include <optional>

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
};
