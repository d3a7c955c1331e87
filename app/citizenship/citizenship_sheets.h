#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A row of the citizenship bottom sheets: a title, an optional muted text at the end and a check
// mark in the accent colour when it is the chosen one.
class CitizenshipSheetRow : public QAbstractButton {
    Q_OBJECT
public:
    CitizenshipSheetRow(QString title, QString trailing = {}, bool checked = false, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString trailing() const { return m_trailing; }
    bool isChosen() const { return m_checked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_title;
    QString m_trailing;
    bool m_checked;
};

// The federal-state sheet: the 16 states in order, the chosen one checked. The German name of the
// tapped row; none when the sheet is closed otherwise.
QCoro::Task<std::optional<QString>> showStateSheet(QWidget *context, std::optional<QString> chosen);

// The topic sheet, at most three quarters of the window high: "all topics" first (an empty
// text), then each topic with its count (its name). None when closed otherwise.
QCoro::Task<std::optional<QString>> showTopicSheet(QWidget *context, QList<QJsonObject> topics);
