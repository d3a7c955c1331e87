#pragma once

#include "ui/kit/app_bar.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

class QStackedWidget;

// One tab of the review page: an icon and a label, underlined in the accent while selected.
class ReviewTabButton : public QAbstractButton {
    Q_OBJECT
public:
    ReviewTabButton(QString icon, QString label, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QString m_label;
};

// The mistakes page and the weak-topics page side by side in two tabs, opened on initialTab
// (0: mistakes, 1: weak topics).
class ReviewPage : public TitledPage {
    Q_OBJECT
public:
    explicit ReviewPage(int initialTab = 0, QWidget *parent = nullptr);
    int initialTab() const { return m_initialTab; }
    int currentTab() const;
    void setCurrentTab(int index);
    QList<ReviewTabButton *> tabs() const { return m_tabs; }
    // The page shown in a tab.
    QWidget *tabPage(int index) const;

private:
    void retranslate();
    int m_initialTab;
    QList<ReviewTabButton *> m_tabs;
    QStackedWidget *m_stack;
};
