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

// The part of a created_at text before its first blank ("" when missing), shown as sent.
QString historyDatePart(const QString &createdAt);
// The map entries of a history list; anything else gives an empty list.
QList<QJsonObject> historyItems(const QJsonValue &value);
// A solo quiz's category: fa the server's Persian name; en/de the local category's name, else
// the Persian name.
QString soloCategoryName(const QJsonObject &entry);

// The signed-in learner's own record: solo quizzes, matches (with rematch) and speaking rooms.
class ActivityHistoryPageState : public QObject {
    Q_OBJECT
public:
    explicit ActivityHistoryPageState(QString initialTab, QObject *parent = nullptr);

    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    const std::optional<QJsonObject> &history() const { return m_history; }
    const std::optional<QJsonObject> &partnerRooms() const { return m_partnerRooms; }
    std::exception_ptr error() const { return m_error; }

    // history, then the rooms whatever the first call gave.
    QCoro::Task<void> load();
    // Asks for a rematch; the answer's match opens on the screen.
    QCoro::Task<void> rematch(QWidget *screen, qint64 matchId);

Q_SIGNALS:
    void changed();

private:
    QString m_tab;
    std::optional<QJsonObject> m_history;
    std::optional<QJsonObject> m_partnerRooms;
    std::exception_ptr m_error;
    int m_loadSeq = 0;
};

class ActivityHistoryPage : public TitledPage {
    Q_OBJECT
public:
    explicit ActivityHistoryPage(QString initialTab = QStringLiteral("solo"), QWidget *parent = nullptr);
    QString initialTab() const { return m_initialTab; }
    ActivityHistoryPageState *state() const { return m_state; }
    void openPage(QWidget *page);

private:
    void rebuild();
    QWidget *buildProfileCard();
    QWidget *buildStatsCard();
    QWidget *buildTabChip(const QString &key, const QString &icon, const QString &labelKey);
    QWidget *buildSoloList(const QJsonObject &history);
    QWidget *buildMatchList(const QJsonObject &history);
    QWidget *buildPartnerTab();
    QString m_initialTab;
    ActivityHistoryPageState *m_state;
    QVBoxLayout *m_host;
    QWidget *m_current = nullptr;
};
