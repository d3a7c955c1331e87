#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QWidget>
#include <optional>

class AppButton;
class QLabel;
class QProgressBar;

// What the mock-exams section of the offline content page shows: the last complete download,
// the exams it stored, and a running download's progress and outcome.
class OfflineExamsSectionState : public QObject {
    Q_OBJECT
public:
    explicit OfflineExamsSectionState(QObject *parent = nullptr);

    std::optional<QDateTime> lastDownloadAt() const { return m_at; }
    int examCount() const { return m_count; }
    bool downloaded() const { return m_at.has_value(); }
    bool busy() const { return m_busy; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    std::optional<QString> status() const { return m_status; }

    // Reads the last download's time and count again.
    void reload();
    QCoro::Task<void> download();
    void remove();

Q_SIGNALS:
    void changed();

private:
    std::optional<QDateTime> m_at;
    int m_count = 0;
    bool m_busy = false;
    int m_done = 0;
    int m_total = 0;
    std::optional<QString> m_status;
};

class OfflineExamsSection : public QWidget {
    Q_OBJECT
public:
    explicit OfflineExamsSection(QWidget *parent = nullptr);
    OfflineExamsSectionState *state() const { return m_state; }

    // The texts as shown (tests).
    QString titleText() const;
    QString summaryText() const;

private:
    void rebuild();

    OfflineExamsSectionState *m_state;
    QLabel *m_title;
    QLabel *m_ready;
    QLabel *m_summary;
    QProgressBar *m_progress;
    QLabel *m_status;
    AppButton *m_download;
    AppButton *m_remove;
};
