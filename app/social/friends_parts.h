#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>

// The rows and small controls of the friends page and the profile.

// A framed avatar with the presence dot at its lower left corner (the success colour online).
QWidget *presenceAvatar(const QJsonObject &person, const QString &prefix, int size, int dot, bool online);

// A round icon button: the colour at 9 % as fill and 19 % as border, a tooltip; no taps while
// disabled.
class CircleIconButton : public QAbstractButton {
    Q_OBJECT
public:
    CircleIconButton(QString icon, QColor colour, QString tooltip, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_colour;
};

// The line under a person's name: level badge, rating and, for friends, what they are doing.
QWidget *personSubtitle(const QJsonObject &person, bool friendRow, const QString &prefix = {});

QWidget *friendRow(const QJsonObject &f, bool busy, std::function<void()> onContinue, std::function<void()> onChallenge,
                   std::function<void()> onOpen);
QWidget *requestRow(const QJsonObject &r, bool busy, std::function<void(bool accept)> onAnswer, std::function<void()> onOpen);
QWidget *searchResultRow(const QJsonObject &u, bool busy, std::function<void()> onAdd, std::function<void()> onOpen);

// The invite card: the gift tile, the title and description, the link (left to right) with share
// and copy.
QWidget *makeReferralCard(const QString &link, std::function<void()> onShare, std::function<void()> onCopy);
