#pragma once

// Small pieces the teacher's tool screens (hub, analytics, profile, suggestions, partner rooms)
// share beside the kit of dash_kit.h and dash_controls.h.

#include "teacher/dash_kit.h"
#include "ui/kit/kept_rows.h"

#include <QColor>
#include <QByteArray>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class PageList;
class QVBoxLayout;
class QWidget;

// A teacher screen that loads again on request: a refresh button in its app bar (named
// refreshName) and F5 run reload() for a teacher, as does the page's opening. The button hides
// while the teacher notice is shown.
class RefreshingDashPage : public DashPage {
    Q_OBJECT
public:
    explicit RefreshingDashPage(const QString &refreshName, QWidget *parent = nullptr);

protected:
    // Starts the screen's load (its own loads drop the replies of older ones).
    virtual void reload() = 0;
    void startLoads() override { reload(); }
    void gateShown(bool teacher) override;

private:
    void refresh();
    QWidget *m_refresh = nullptr;
};

// A refreshing tool screen whose body is one list (named listName) of rows kept between builds:
// a reply that changes nothing leaves the list as it is, one that changes some rows builds those
// only and lays the list out anew as its first build does.
class KeptListPage : public RefreshingDashPage {
    Q_OBJECT
public:
    KeptListPage(const QString &refreshName, const char *listName, QWidget *parent = nullptr);

protected:
    // Whether the state shows the list; when not, buildInstead gives the body (an error, a loading mark).
    virtual bool showsList() const { return true; }
    virtual QWidget *buildInstead() { return nullptr; }
    // Puts the list's items for the state into rows (begun already): kept ones through rows.row.
    virtual void listRows(kit::KeptRows &rows) = 0;
    QWidget *buildContent() final;
    bool updateContent() final;

private:
    std::optional<QList<QWidget *>> gatherRows();
    const char *m_listName;
    kit::KeptRows m_rows;
    QPointer<PageList> m_list;
    // The rows were gathered by updateContent for the build that follows.
    bool m_rowsReady = false;
};

// A card of a kept list whose own rows are kept too, so a reply that changes one row of a long
// card builds that row only:
//   list.add(card.begin(list, "ranking", "analyticsRankingCard", 10));
//   card.rows().add(card.rows().row(key, make)); ...
//   card.apply();
class KeptCard {
public:
    // The card, kept in list under key (named name, its rows spacing apart), with its rows begun.
    QWidget *begin(kit::KeptRows &list, const QByteArray &key, const char *name, int spacing);
    kit::KeptRows &rows() { return m_rows; }
    // The card shows the rows added since begin, in order.
    void apply();

private:
    kit::KeptRows m_rows;
    QPointer<QVBoxLayout> m_column;
};

// A number of a server map, or none when the value is missing or not a number (text included).
std::optional<double> numberOrNone(const QJsonValue &value);

// Text from the server or another user, plain, in the theme font; wrapped to at most maxLines
// lines (0: no limit) with an ellipsis. leftToRight: read and aligned left to right in every UI
// language (German prompts and questions).
QWidget *serverText(
    const QString &text, qreal size, int weight, const QColor &color, int maxLines = 0, bool leftToRight = false);

// The content in a card of the tool screens (named name), with 12 of space below it.
QWidget *cardWithGap(QWidget *content, const char *name);
