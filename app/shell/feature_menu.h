#pragma once

#include "core/user_profile.h"
#include "ui/kit/menu_bar_hook.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;

// An opaque colour from an integer 0xRRGGBB.
inline QColor colorFromRgb(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))); }

// Makes a new page each time it is called.
using PageBuilder = std::function<QWidget *()>;

// A builder of a new Page(args...) each time.
template <typename Page, typename... Args>
PageBuilder pageOf(Args... args)
{
    return [=]() -> QWidget * { return new Page(args...); };
}

// A builder of a page with an app bar titled by the text of the key over the page of inner.
PageBuilder titledPage(const QString &titleKey, PageBuilder inner);

// One destination of the menu: a page it pushes, or a tab of the main shell (1 play,
// 2 training, 3 flashcards) it switches to.
struct FeatureMenuItem {
    QString icon;
    QColor color;
    QString titleKey;
    PageBuilder page;
    std::optional<int> tab;
    bool needsSignIn = false;
    std::optional<LangFeature> gate;
};

struct FeatureMenuGroup {
    QString icon;
    QColor color;
    QString titleKey;
    // Which of the two columns shows the group's button (1 or 2).
    int bar = 1;
    QList<FeatureMenuItem> items;
};

// The grouped table of the app's destinations, built once on first use.
struct FeatureMenu {
    static const QList<FeatureMenuGroup> &groups();
    // The groups of one column, in table order.
    static QList<FeatureMenuGroup> groupsOfBar(int bar);
    // A group's items that the state lets the user see, in item order.
    static QList<FeatureMenuItem> visibleItems(const AppState &state, const FeatureMenuGroup &group);
};

// False for an item that needs a signed-in user while nobody is signed in, or whose learned-language
// gate is closed for the current learned language.
bool isMenuItemVisible(const AppState &state, const FeatureMenuItem &item);

class FeatureMenuBar;

// One button of a bar: the icon over the title, in a rounded ink area.
class FeatureMenuButton : public QWidget {
    Q_OBJECT
public:
    FeatureMenuButton(QString icon, QColor color, QString titleKey, QColor labelColor, QList<LabelShadow> shadows,
                      std::function<void()> onTap, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    QColor color() const { return m_color; }
    QString titleKey() const { return m_titleKey; }
    QString titleText() const;
    void click();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    QString m_titleKey;
    QColor m_labelColor;
    QList<LabelShadow> m_shadows;
    std::function<void()> m_onTap;
    bool m_hover = false;
    bool m_pressed = false;
};

// One column (78 pixels wide) of group buttons beside the pet. It follows the app state: sign-in,
// sign-out and a change of learned language rebuild it at once.
class FeatureMenuBar : public QWidget {
    Q_OBJECT
public:
    FeatureMenuBar(int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen = {},
                   QWidget *parent = nullptr);
    int bar() const { return m_bar; }
    bool hasOpenCallback() const { return bool(m_onOpen); }
    QList<FeatureMenuButton *> buttons() const { return m_buttons; }
    void rebuild();

private:
    int m_bar;
    QColor m_labelColor;
    QList<LabelShadow> m_shadows;
    MenuOpenCallback m_onOpen;
    QList<FeatureMenuButton *> m_buttons;
    QString m_stateKey;
};

// The group sheet: the group title over a centred wrap of item tiles; a tile closes the sheet, then
// opens its item with openMenuItem.
void openMenuGroup(FeatureMenuBar *bar, QWidget *context, const FeatureMenuGroup &group,
                   const QList<FeatureMenuItem> &visibleItems);
// Pushes the item's page, or (with the bar's open callback) closes the page showing the bar and
// switches the running shell to the item's tab.
void openMenuItem(FeatureMenuBar *bar, QWidget *context, const FeatureMenuItem &item);

// Installs the builder of makeFeatureMenuBar (ui/kit/menu_bar_hook.h): a FeatureMenuBar over
// this table, for the feature pages that show the menu's columns.
void installFeatureMenuBarBuilder();
