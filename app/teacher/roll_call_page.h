#pragma once

#include "teacher/dash_kit.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

class QVBoxLayout;

// The roll call of one attendance session: one student at a time, each answer stored at once
// (attendance_mark, without teacher_id) before the next student shows. position grows only by a
// stored mark; results keeps one answer per student.
class RollCallPageState : public DashState {
    Q_OBJECT
public:
    explicit RollCallPageState(qint64 sessionId, QObject *parent = nullptr);
    qint64 sessionId() const { return m_sessionId; }
    std::optional<QList<QJsonObject>> roster;
    // The roster never loaded: the failure for the error view.
    std::exception_ptr error;
    int position = 0;
    bool markBusy = false;
    QHash<qint64, QString> results;

    bool isDone() const { return roster && !roster->isEmpty() && position >= roster->size(); }
    int countOf(const QString &status) const;
    QCoro::Task<void> load();
    QCoro::Task<void> mark(QString status);
    void goBack();

private:
    qint64 m_sessionId;
};

// The large photo of the student on screen: the picture from an http(s) address through the
// photo cache, else (and when it does not load) the avatar on a panel.
class RollCallPhoto : public QWidget {
    Q_OBJECT
public:
    explicit RollCallPhoto(const QJsonObject &student, QWidget *parent = nullptr);
    bool showsPhoto() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void showImage(const QImage &image);
    QImage m_image;
    QWidget *m_avatar;
};

class RollCallPage : public DashPage {
    Q_OBJECT
public:
    RollCallPage(qint64 sessionId, const QString &courseTitle, QWidget *parent = nullptr);
    ~RollCallPage() override;
    RollCallPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override { return m_courseTitle; }
    QWidget *buildContent() override;
    void startLoads() override { auto loading = m_state->load(); }

private:
    void closeSelf();
    QWidget *buildStudent(const QJsonObject &student);
    QWidget *buildDone();
    RollCallPageState *m_state;
    QString m_courseTitle;
};
