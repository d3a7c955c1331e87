#pragma once

#include "shell/feature_menu.h"
#include "ui/kit/app_bar.h"

#include <QList>
#include <QString>

class MenuRow;
class MenuRowCard;
class QScrollArea;

// The list of further destinations the settings page opens: four sections of rows, the same for
// every user; the pages it opens do their own checks.
class MorePage : public TitledPage {
    Q_OBJECT
public:
    enum class Tint { accent, secondAccent, success, gold, streak, standard };
    struct Row {
        QString sectionKey;
        QString icon;
        Tint tint;
        QString titleKey;
        QString subtitleKey;
        PageBuilder page;
    };
    // The rows in section and table order.
    static const QList<Row> &rows();
    static QColor tintColor(Tint tint);

    explicit MorePage(QWidget *parent = nullptr);
    QList<MenuRow *> menuRows() const;
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void build();
    void followLanguage();
    QString m_lang;
    QScrollArea *m_scroll = nullptr;
    QList<MenuRowCard *> m_cards;
};
