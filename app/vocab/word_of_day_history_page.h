#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

class QVBoxLayout;

// The recent words of the day as the server lists them (word_of_day_history).
class WordOfDayHistoryPageState : public QObject {
    Q_OBJECT
public:
    explicit WordOfDayHistoryPageState(QObject *parent = nullptr);
    // None until the first load succeeded.
    const std::optional<QList<QJsonObject>> &items() const { return m_items; }
    std::exception_ptr loadError() const { return m_loadError; }
    QCoro::Task<void> load();
    // The entry's meaning in the UI language; empty when there is none.
    static QString explanationFor(const QJsonObject &item);
    // The title of an entry without its word: one dot per letter (0 to 64 of them).
    static QString dotsFor(const QJsonObject &item);

Q_SIGNALS:
    void changed();

private:
    std::optional<QList<QJsonObject>> m_items;
    std::exception_ptr m_loadError;
};

// The list of past words of the day; an entry opens its puzzle (read only unless it is today's).
class WordOfDayHistoryPage : public TitledPage {
    Q_OBJECT
public:
    explicit WordOfDayHistoryPage(QWidget *parent = nullptr);
    WordOfDayHistoryPageState *state() const { return m_state; }
    QWidget *content() const { return m_content; }

private:
    void rebuild();
    QWidget *buildItem(const QJsonObject &item);

    WordOfDayHistoryPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};
