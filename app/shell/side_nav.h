#pragma once

#include "core/user_profile.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class PageStack;
class QVBoxLayout;

// One row of a side-navigation section: it either selects a tab of the main shell or pushes
// the page its builder makes.
struct NavEntry {
    QString icon;
    QColor colour;
    QString titleKey;
    std::function<QWidget *()> page;
    std::optional<int> tab;
    bool needsSignIn = false;
    std::optional<LangFeature> gate;
};

// A collapsible group of entries; the title key also names it in the set of expanded sections.
struct NavSection {
    QString titleKey;
    QString icon;
    QColor colour;
    QList<NavEntry> entries;
};

// The six sections of the drawer's catalogue, in display order; built once.
const QList<NavSection> &sideNavSections();

// The settings page with its titled bar, as the drawer and the shell open it.
QWidget *titledSettingsPage();

// A tappable row of the drawer: an icon badge and a title, with optional widgets at the end.
class SideNavRow : public QAbstractButton {
    Q_OBJECT
public:
    SideNavRow(const QString &icon, const QColor &colour, const QString &title, bool header, bool danger = false,
        QWidget *parent = nullptr);
    void addTrailing(QWidget *widget);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    class QHBoxLayout *m_row;
};

class SideNav;

// What the drawer keeps while it lives: which sections are open. Everything else is read from
// the app state on every build.
class SideNavState : public QObject {
    Q_OBJECT
public:
    explicit SideNavState(SideNav *nav);

    bool isEntryVisible(const NavEntry &entry) const;
    QList<NavEntry> visibleEntries(const NavSection &section) const;
    // The section's header and, while it is open, its visible entries; null when none is visible.
    QWidget *buildSection(const NavSection &section);
    void openEntry(const NavEntry &entry);
    QWidget *buildUserCard();
    QWidget *logoutButton();

    bool isExpanded(const QString &titleKey) const { return m_expanded.contains(titleKey); }
    void toggle(const QString &titleKey);
    // Looks the navigator up first, closes the drawer, then pushes the page.
    void openPage(const std::function<QWidget *()> &build);

Q_SIGNALS:
    void changed();

private:
    SideNav *m_nav;
    QSet<QString> m_expanded;
    // The section whose header was just tapped: its arrow turns instead of jumping.
    QString m_justToggled;
};

// The drawer of the main shell: version, user card, UI-language chips, learned language and
// level, the feature catalogue with support and teacher rows, and settings and logout.
class SideNav : public QWidget {
    Q_OBJECT
public:
    SideNav(std::function<void()> onClose, std::function<void(int)> onSelectTab, QWidget *parent = nullptr);
    SideNavState *state() const { return m_state; }
    void close() const
    {
        if (m_onClose)
            m_onClose();
    }
    void selectTab(int index) const
    {
        if (m_onSelectTab)
            m_onSelectTab(index);
    }
    // The navigator the drawer's pages go on.
    PageStack *navigator() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    std::function<void()> m_onClose;
    std::function<void(int)> m_onSelectTab;
    SideNavState *m_state;
    QWidget *m_content = nullptr;
};
