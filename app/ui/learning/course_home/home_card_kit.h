#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

// The small stateless controls the home's cards are made of. The light-look ones keep the fixed
// light colours below whatever the theme; the others follow the palette.
namespace homeink {
inline const QColor indigo { 0x3A, 0x31, 0x89 };
inline const QColor teal { 0x5C, 0xC2, 0xAC };
inline const QColor divider { 0xEC, 0xEB, 0xF2 };
inline const QColor tag { 0xEB, 0xEA, 0xF3 };
inline const QColor cream { 0xFD, 0xF1, 0xE3 };
inline const QColor brown { 0xC4, 0x6F, 0x12 };
inline const QColor telegram { 0x37, 0xAE, 0xE2 };
inline const QColor card { 0xFF, 0xFF, 0xFF };
inline const QColor cardBorder { 0xE6, 0xE8, 0xF0 };
} // namespace homeink

// A tappable label with a chevron, in teal.
class HomeSectionLink : public QAbstractButton {
    Q_OBJECT
public:
    HomeSectionLink(QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A section's title across the free width, then its link when there is one.
class HomeSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit HomeSectionHeader(QString title, HomeSectionLink *link = nullptr, QWidget *parent = nullptr);
    QString title() const;
    HomeSectionLink *link() const { return m_link; }

private:
    QLabel *m_title;
    HomeSectionLink *m_link;
};

// A rounded chip tinted with the accent: a small icon and the label.
class HomeSectionAction : public QAbstractButton {
    Q_OBJECT
public:
    HomeSectionAction(QString icon, QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
};

// A white rounded card whose children stand in a column with a thin line between each two.
class DividedCard : public QWidget {
    Q_OBJECT
public:
    explicit DividedCard(QList<QWidget *> children, QWidget *parent = nullptr);
    int lineCount() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_lines = 0;
};
using HomeListBox = DividedCard;

// A white row: leading control, title (two lines at most) over the subtitle control, trailing
// control; tappable when there is an action.
class HomeSpotCard : public QWidget {
    Q_OBJECT
public:
    HomeSpotCard(QWidget *leading, QString title, QWidget *subtitle, QWidget *trailing, std::function<void()> onTap = {},
        QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::function<void()> m_onTap;
};

// A rounded tile tinted with a colour: the pet preview for the paw icon, else the icon's painted
// picture.
class SpotIconTile : public QWidget {
    Q_OBJECT
public:
    SpotIconTile(QColor colour, QString icon, QWidget *parent = nullptr);
    QString icon() const { return m_icon; }
    QColor colour() const { return m_colour; }
    // The pet preview of the paw icon, null for other icons.
    QWidget *petPreview() const { return m_pet; }
    static bool isPaw(const QString &icon);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QColor m_colour;
    QString m_icon;
    QWidget *m_pet = nullptr;
};
using HomeSpotIcon = SpotIconTile;

// The three white prompt cards of the light look: the title (and what stands under it) on the
// start side, a fixed drawing on the end side; a tap anywhere runs the action.
class HomePromptCard : public QWidget {
    Q_OBJECT
public:
    enum class Art { placement, wordOfDay, learningPath };
    HomePromptCard(Art art, QString title, QWidget *under, std::function<void()> onTap, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_title;
    QWidget *m_content;
    std::function<void()> m_onTap;
};

class PlacementPromptCard : public HomePromptCard {
    Q_OBJECT
public:
    PlacementPromptCard(QString title, QString subtitle, std::function<void()> onTap, QWidget *parent = nullptr);
};

class TitledHomeCard : public HomePromptCard {
    Q_OBJECT
public:
    TitledHomeCard(QString title, QWidget *content, std::function<void()> onTap, QWidget *parent = nullptr);
};

class PathPromptCard : public HomePromptCard {
    Q_OBJECT
public:
    PathPromptCard(QString title, std::function<void()> onTap, QWidget *parent = nullptr);
};

// A fully rounded tag: small bold text on a fill, with an optional icon before it.
class HomePill : public QWidget {
    Q_OBJECT
public:
    HomePill(QString text, QColor fill, QColor ink, QString icon = QString(), QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_fill, m_ink;
    QString m_icon;
};

// A grey tag with the text in indigo (a ranked user's level).
class HomeTagPill : public HomePill {
    Q_OBJECT
public:
    explicit HomeTagPill(QString text, QWidget *parent = nullptr);
};
using HomeLevelChip = HomeTagPill;

// A cream tag with a star and the number in brown (a rating).
class StarCountPill : public HomePill {
    Q_OBJECT
public:
    explicit StarCountPill(int number, QWidget *parent = nullptr);
};
using HomeRatingChip = StarCountPill;

// When the shown copy of server data was saved: a history icon and cache_updated.
class CacheAgeNote : public QWidget {
    Q_OBJECT
public:
    explicit CacheAgeNote(QString when, QWidget *parent = nullptr);
    QString text() const;

private:
    QLabel *m_label;
};
using HomeOptionalCard = CacheAgeNote;

// A small Telegram-blue circle with a white paper plane.
class TelegramLogo : public QWidget {
    Q_OBJECT
public:
    explicit TelegramLogo(int side = 28, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A full-width mint button (71F1D4) with indigo bold text and an optional icon, in every theme.
class HomeMintButton : public QAbstractButton {
    Q_OBJECT
public:
    HomeMintButton(QString label, QString icon, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
};
