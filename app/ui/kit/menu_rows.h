#pragma once

#include "ui/kit/elements.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A row of a menu list: a tinted icon badge, the title and subtitle, and a chevron when it opens
// something. The tint defaults to the accent colour.
class MenuRow : public ActionRow {
    Q_OBJECT
public:
    MenuRow(QString icon, std::optional<QColor> tint, QString title, QString subtitle, std::function<void()> onTap,
            QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    std::optional<QColor> tint() const { return m_tint; }
    // What a tap does (tests and keyboard activation).
    void activate();

protected:
    void keyPressEvent(QKeyEvent *) override;

private:
    QString m_icon;
    QString m_title;
    QString m_subtitle;
    std::optional<QColor> m_tint;
    std::function<void()> m_onTap;
};

// Menu rows in one card, separated by lines.
class MenuRowCard : public ActionRowGroup {
    Q_OBJECT
public:
    explicit MenuRowCard(QList<MenuRow *> rows, QWidget *parent = nullptr);
    QList<MenuRow *> rows() const { return m_rows; }

private:
    static QList<QWidget *> widgets(const QList<MenuRow *> &rows);
    QList<MenuRow *> m_rows;
};
