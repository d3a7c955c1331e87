#pragma once

#include "ui/kit/app_bar.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The topics of the questions page in display order; each has its question under "faq_q_" and
// its answer under "faq_a_" followed by the id.
const QStringList &faqTopics();

// Which topics are open; any number at once, none at the start of a visit.
class FaqPageState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isOpen(const QString &topic) const { return m_open.contains(topic); }
    void toggle(const QString &topic);
    const QSet<QString> &open() const { return m_open; }

Q_SIGNALS:
    void changed();

private:
    QSet<QString> m_open;
};

// The frequently asked questions as cards that open in place, then the tour replay, the web help
// and support.
class FaqPage : public TitledPage {
    Q_OBJECT
public:
    explicit FaqPage(QWidget *parent = nullptr);
    FaqPageState *state() const { return m_state; }

private:
    void rebuild();
    FaqPageState *m_state;
    QWidget *m_column = nullptr;
};
