#pragma once

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace kit {
// A field for a code: what is typed is spread out by px of letter spacing, a placeholder in Arabic
// script keeps its letters joined.
void spaceTypedText(QLineEdit *field, qreal px);
} // namespace kit
class QScrollArea;
class QVBoxLayout;

// A card with a soft tinted gradient on dark (plain surface on light), radius 26.
AppCard *makeTintCard(QWidget *child, QMargins padding, std::optional<QColor> tint = std::nullopt);

// A page's title and optional subtitle.
class PageHeading : public QWidget {
    Q_OBJECT
public:
    PageHeading(QString title, QString subtitle = {}, QWidget *parent = nullptr);
};

// An accent bar, the title and subtitle, and an optional element at the end.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(QString title, QString subtitle = {}, QWidget *trailing = nullptr, QWidget *parent = nullptr);
};

// The layout of a bottom sheet: title with a close button, the children (12 below each) and a footer.
class SheetHeader : public QWidget {
    Q_OBJECT
public:
    SheetHeader(QString title, QList<QWidget *> children, QWidget *footer = nullptr, std::function<void()> onClose = {},
        QWidget *parent = nullptr);
};

// A small pill; used by the level pills and counters.
class StatPill : public QWidget {
    Q_OBJECT
public:
    StatPill(QString text, std::optional<QColor> color = std::nullopt, QString icon = {}, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    std::optional<QColor> m_color;
    QString m_icon;
};

// A level pill in the warm level colour ("HSK 3" when a Chinese learner sees B1).
class LevelBadge : public QWidget {
    Q_OBJECT
public:
    LevelBadge(QString level, std::optional<QString> learnLang = std::nullopt, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_level, m_text;
};

StatPill *makeLevelStatPill(const QString &level, const QString &learnLang);

// A fully rounded tag that can be selected.
class LevelTag : public QWidget {
    Q_OBJECT
public:
    LevelTag(QString label, bool selected, std::optional<QColor> color, std::function<void()> onTap,
        QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_label;
    bool m_selected;
    std::optional<QColor> m_color;
    std::function<void()> m_onTap;
};

// The learned language's flag and name in a pill.
class LearnLangChip : public QWidget {
    Q_OBJECT
public:
    explicit LearnLangChip(QString code, QWidget *parent = nullptr);
    QString code() const { return m_code; }
    QString text() const;
    QSize flagSize() const;
    QSize sizeHint() const override;
    static void paintFlag(QPainter &p, const QRectF &box, const QString &code);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_code;
};

// The flag of a UI language (FlagPainter) in a 40 × 28 chip with corner radius 6.
class LanguageFlagChip : public QWidget {
    Q_OBJECT
public:
    explicit LanguageFlagChip(QString language, QWidget *parent = nullptr);
    QString language() const { return m_language; }
    QSize sizeHint() const override { return { 40, 28 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_language;
};

// The mark of an outside service (SocialLogoPainter) in a side × side square.
class SocialLogo : public QWidget {
    Q_OBJECT
public:
    SocialLogo(QString service, int side, QWidget *parent = nullptr);
    QString service() const { return m_service; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_service;
};

// A row of pill tabs in a rounded track; the selected one is filled with the accent.
class PillTabBar : public QWidget {
    Q_OBJECT
public:
    using Item = QPair<QString, QString>; // value, label
    PillTabBar(
        QList<Item> items, QString selected, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QString selected() const { return m_selected; }
    // The pill rectangles, in item order.
    QList<QRectF> pillRects() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QList<Item> m_items;
    QString m_selected;
    std::function<void(const QString &)> m_onChanged;
};

// Badge, title and subtitle and a chevron, in a card.
QWidget *makeBannerCard(const QString &icon, const QString &title, const QString &subtitle, std::function<void()> onTap,
    std::optional<QColor> color = std::nullopt);

// A grid tile: icon box, optional count, title and subtitle (dark: a large faint icon behind).
class GridTileCard : public QWidget {
    Q_OBJECT
public:
    GridTileCard(QString icon, QString title, QString subtitle, QColor color, std::function<void()> onTap,
        int badgeCount = 0, QWidget *parent = nullptr);
};

// A tinted card with a header element and a row of items under a divider.
class HeaderCard : public QWidget {
    Q_OBJECT
public:
    HeaderCard(std::optional<QColor> tint, QWidget *header, QList<QWidget *> items, QWidget *parent = nullptr);
    bool hasDivider() const { return m_divider; }

private:
    bool m_divider = false;
};

// One row of an ActionRowGroup.
class ActionRow : public QWidget {
    Q_OBJECT
public:
    ActionRow(QString icon, std::optional<QColor> color, QString title, QString subtitle = {},
        QWidget *trailing = nullptr, std::function<void()> onTap = {}, bool danger = false, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    std::function<void()> m_onTap;
};

// Rows in one card, separated by lines indented on the start side.
class ActionRowGroup : public QWidget {
    Q_OBJECT
public:
    explicit ActionRowGroup(QList<QWidget *> rows, QWidget *parent = nullptr);
};

// Icon, value and label in a small box.
class StatTile : public QWidget {
    Q_OBJECT
public:
    StatTile(QString icon, QString value, QString label, std::optional<QColor> color = std::nullopt,
        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The tinted card of an empty list: badge, title, body and an optional action.
QWidget *makeEmptyStateCard(const QString &icon, std::optional<QColor> color, const QString &title, const QString &body,
    QWidget *action = nullptr);

// A rounded bar filled from the start side.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    ProgressBar(qreal value, std::optional<QColor> color = std::nullopt, qreal height = 8, QWidget *parent = nullptr);
    qreal value() const { return m_value; }
    // For bars that follow a live value (a microphone level) without being rebuilt.
    void setValue(qreal value)
    {
        m_value = qBound<qreal>(0, value, 1);
        update();
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    QSize sizeHint() const override { return QSize(160, int(qCeil(m_height))); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_value;
    std::optional<QColor> m_color;
    qreal m_height;
};

// The ring of correct and wrong answers with the correct share written in it.
class AnswerRatioRing : public QWidget {
    Q_OBJECT
public:
    AnswerRatioRing(int correct, int wrong, int open, QWidget *parent = nullptr);
    static int percent(int correct, int wrong, int open);
    QString centreText() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_correct, m_wrong, m_open;
};

// Children in two equal columns, 10 apart.
class TwoColumnGrid : public QWidget {
    Q_OBJECT
public:
    explicit TwoColumnGrid(QList<QWidget *> children, QWidget *parent = nullptr);
};

// A scrolling list of centred items at most maxWidth wide; optionally the offline banner first.
class PageList : public QWidget {
    Q_OBJECT
public:
    PageList(QList<QWidget *> children, int maxWidth = 760, QMargins outer = QMargins(16, 8, 16, 32),
        int itemSpacing = 0, bool offlineBanner = false, QWidget *parent = nullptr);
    QScrollArea *scrollArea() const { return m_scroll; }
    // Shows these children in place of the last ones, keeping the scroll position: a child the
    // list holds already stays as it is, one no longer given is deleted.
    void setItems(const QList<QWidget *> &children);

private:
    QWidget *wrap(QWidget *child, int index);
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    QWidget *m_banner = nullptr;
    int m_maxWidth;
    int m_itemSpacing;
};

// The child at the top centre, at most maxWidth wide.
class MaxWidthBox : public QWidget {
    Q_OBJECT
public:
    MaxWidthBox(QWidget *child, int maxWidth = 680, QWidget *parent = nullptr);
};

// The child over the page background colour.
class PageBackground : public QWidget {
    Q_OBJECT
public:
    explicit PageBackground(QWidget *child, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A one-line search field with a magnifier before the text.
class SearchField : public QWidget {
    Q_OBJECT
public:
    SearchField(QString hint, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLineEdit *m_edit;
};

// A page's scrolling body: the column centred between two stretches inside the given margins,
// scrolling up and down only. The column keeps the maximum width it has been given.
QScrollArea *centredScrollColumn(QWidget *column, int left, int top, int right, int bottom);
