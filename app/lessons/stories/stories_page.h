#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class QVBoxLayout;

// The stories list of the learned language: GET stories {action: list}, with a guest's quota
// rewritten from the local allowance. Of overlapping loads only the newest answer is applied, and
// none from before a switch of user or learned language.
class StoriesPageState : public QObject {
    Q_OBJECT
public:
    explicit StoriesPageState(QObject *parent = nullptr);
    const std::optional<QJsonObject> &response() const { return m_response; }
    std::exception_ptr error() const { return m_error; }
    const std::optional<QString> &pickedLevel() const { return m_picked; }
    void pickLevel(const QString &level);
    QCoro::Task<void> load();
    // Forgets what was shown (another user or learned language) and loads again.
    void restart();

    // The level shown: the picked one, else the current level when a story has it, else the first
    // story's level, else the current level when it is a CEFR code, else A1.
    QString shownLevel() const;
    QList<QJsonObject> stories() const;
    QList<QJsonObject> shownStories() const;
    QJsonObject quota() const;
    bool outOfQuota() const;
    int loads() const { return int(m_load); }

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_response;
    std::exception_ptr m_error;
    std::optional<QString> m_picked;
    quint64 m_load = 0;
};

class StoriesPage : public TitledPage {
    Q_OBJECT
public:
    explicit StoriesPage(QWidget *parent = nullptr);
    StoriesPageState *state() const { return m_state; }
    // Opens the shown story at that position and, while the player asks for the next one, the
    // following ones; then loads the list again.
    void openFrom(int position);
    void tapCard(int position);

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QWidget *buildList();

    StoriesPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    bool m_started = false;
    bool m_opening = false;
};
