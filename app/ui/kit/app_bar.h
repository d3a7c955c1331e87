#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A round, flat button showing one icon (assets/icons or the icon font), with a tooltip that is
// also its accessible name.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(
        QString icon, QString tooltip, std::function<void()> onPressed, QWidget *parent = nullptr, int side = 40);
    QString iconName() const { return m_icon; }
    void setIconName(const QString &icon);
    // Colour of the icon; the palette's text colour when unset.
    void setIconColor(const QColor &color);
    // Arrows and chevrons turn round in right-to-left layouts.
    void setMirrored(bool mirrored);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_mirrored = false;
    bool m_hover = false;
    int m_side;
};

// The bar at the top of a page: a back arrow while the page lies over another one on its stack,
// the title, and actions at the end.
class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(QString title, QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const;
    void addAction(QWidget *action);
    QLabel *titleLabel() const { return m_title; }
    // A control of the page's own at the start of the bar (a close button); the back arrow then
    // stays hidden.
    void setLeading(QWidget *leading);
    // A control just before the title (a chat partner's avatar); the back arrow stays.
    void addBeforeTitle(QWidget *widget);
    // The title wraps to at most this many lines, the last one cut with an ellipsis (set once).
    void setTitleMaxLines(int lines);
    // Draws no background of its own (a page whose backdrop runs up behind the bar).
    void setTransparent(bool transparent);

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void alignTitle();
    IconButton *m_back;
    QLabel *m_title;
    class ClampedText *m_clamped = nullptr;
    QHBoxLayout *m_row;
    bool m_hasLeading = false;
    bool m_transparent = false;
};

// A page with an app bar over a body. With a title key the title follows the UI language.
class TitledPage : public QWidget {
    Q_OBJECT
public:
    TitledPage(QString title, QWidget *body, QWidget *parent = nullptr);
    static TitledPage *fromKey(const QString &titleKey, QWidget *body, QWidget *parent = nullptr);
    AppBar *appBar() const { return m_bar; }
    QWidget *body() const { return m_body; }
    // Hides the bar (pages shown as a tab of the main shell use the shell's bar).
    void setAppBarVisible(bool visible);

private:
    AppBar *m_bar;
    QWidget *m_body;
};

namespace kit {
// Marks a widget whose own bar serves the pages inside it (the main shell's tab stack, a titled
// page wrapped around another page); a page below it leaves its own bar hidden.
void markBarScope(QWidget *scope);
// Whether the widget or one of its parents is marked.
bool insideBarScope(const QWidget *widget);
} // namespace kit
