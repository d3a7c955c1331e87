#pragma once

#include "core/user_profile.h"

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class AppButton;

// The framed avatar of a ranked entry (its avatar, frame and photo); a tap opens userId's profile.
QWidget *entryAvatar(const QJsonObject &entry, int size, std::optional<qint64> userId);

// A place number on a small ringed circle, laid over an avatar's corner.
class PlaceDot : public QWidget {
    Q_OBJECT
public:
    PlaceDot(int place, QColor fill, QColor ring, QColor ink, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_place;
    QColor m_fill, m_ring, m_ink;
};


// A rounded chip that can be selected: an optional icon and the label, tinted with its colour
// when selected. A tap on the selected chip does nothing.
class RankChip : public QAbstractButton {
    Q_OBJECT
public:
    RankChip(QString label, QColor color, bool selected, std::function<void()> onTap, QString icon = {},
        QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
    bool m_selected;
    QString m_icon;
};

// One entry of the ranking page's list: place, avatar, name with level, rating and friendship,
// and the figure of the sort. Tapping it opens the person's profile (ids from 1 only).
class LeaderboardRow : public QWidget {
    Q_OBJECT
public:
    LeaderboardRow(QJsonObject entry, QString sort, bool isMe, bool adding, std::function<void()> onAdd,
        LearnLang learnLang, QWidget *parent = nullptr);
    bool isTappable() const { return m_userId >= 1; }
    bool isTopStyle() const { return m_top; }
    QString placeText() const;
    bool hasYouTag() const;
    bool hasRatingPill() const;
    QString relationText() const; // the friend or pending mark, empty without one
    AppButton *addButton() const { return m_add; }
    bool isAddBusy() const { return m_addBusy; }
    QString figureText() const;
    QString recordLine() const; // the league record or the wins
    QString ongoingLine() const; // empty unless ongoing > 0

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    qint64 m_userId = 0;
    bool m_top = false;
    bool m_isMe = false;
    bool m_addBusy = false;
    QLabel *m_place = nullptr;
    QLabel *m_you = nullptr;
    QWidget *m_ratingPill = nullptr;
    QLabel *m_relation = nullptr;
    AppButton *m_add = nullptr;
    QLabel *m_figure = nullptr;
    QLabel *m_record = nullptr;
    QLabel *m_ongoing = nullptr;
};
using RankingEntryRow = LeaderboardRow;

// The scope of a ranking: all learned languages, or one of them, and a hint under the chips.
class RankScopeSelector : public QWidget {
    Q_OBJECT
public:
    RankScopeSelector(QString selected, std::function<void(const QString &scope)> onChange, QWidget *parent = nullptr);
    static QStringList scopes();
    RankChip *chip(const QString &scope) const;
    QString hintText() const;

private:
    QLabel *m_hint;
};

// The first three of a ranking on a podium: places 2, 1, 3 from left to right in every direction.
class LeaderboardPodium : public QWidget {
    Q_OBJECT
public:
    LeaderboardPodium(QList<QJsonObject> entries, QString sort, LearnLang defaultLang, QWidget *parent = nullptr);
    // The column of a place (1..3) left to right: 0, 1 or 2; null when the place has no entry.
    QWidget *column(int place) const;
    // The texts of a place's chip row (level, then rating), empty without a row.
    QStringList chipTexts(int place) const;
    QList<QColor> chipColors(int place) const;
    QString valueText(int place) const;
    static QColor medalColor(int place);
    static int blockHeight(int place);
    static int avatarSize(int place);

private:
    struct Column {
        QWidget *widget = nullptr;
        QList<QWidget *> chips;
        QString value;
    };
    Column m_columns[3];
};

// One of the top teachers: the place on the avatar, name, languages and level, rating and students.
class LeaderboardRankRow : public QWidget {
    Q_OBJECT
public:
    LeaderboardRankRow(int place, QJsonObject teacher, std::function<void()> onTap, QWidget *parent = nullptr);
    QString ratingText() const;
    QString studentText() const;
    static QColor placeColor(int place);

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QLabel *m_rating;
    QLabel *m_students;
    std::function<void()> m_onTap;
};
