#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QScrollArea;
class QVBoxLayout;

// The parts of the home's two looks.

// A large heavy headline: pre text, the highlight painted with a three-colour gradient, post text.
class HeroHeadline : public QWidget {
    Q_OBJECT
public:
    HeroHeadline(QString pre, QString highlight, QString post, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    int m_highlightStart = 0, m_highlightLength = 0;
};

// The five CEFR stations over a gradient line, the marked level larger and glowing.
class LevelPathStripPainter {
public:
    explicit LevelPathStripPainter(QString level, bool rtl = false);
    // The index marked: cefrLevelIndex of the level, A1 for a level outside the list.
    int markedIndex() const { return m_index; }
    void paint(QPainter &p, const QRectF &rect) const;

private:
    int m_index;
    bool m_rtl;
};

class LevelPathStrip : public QWidget {
    Q_OBJECT
public:
    explicit LevelPathStrip(QString level, QWidget *parent = nullptr);
    int markedIndex() const;
    QSize sizeHint() const override { return QSize(300, 54); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_level;
};

// A tinted card with an icon, the text and a chevron; the whole card is the tap target.
class HomeNoticeRow : public QWidget {
    Q_OBJECT
public:
    HomeNoticeRow(QString icon, QColor colour, QString text, std::function<void()> onTap, QWidget *parent = nullptr);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QColor m_colour;
    QString m_text;
    std::function<void()> m_onTap;
};

// A guest's questions left today, with the share already used as a bar when there is a cap.
class PracticeLeftCard : public QWidget {
    Q_OBJECT
public:
    PracticeLeftCard(int left, std::optional<int> cap, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The bar's value, none without one.
    std::optional<double> barValue() const { return m_bar; }

private:
    QString m_text;
    std::optional<double> m_bar;
};

// The light look's dark navy welcome of a guest, with the mint practice button.
class GuestHeroCard : public QWidget {
    Q_OBJECT
public:
    explicit GuestHeroCard(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The light look's tips: the word-of-the-day tip card when asked for, then the path card.
class HomeTipsSection : public QWidget {
    Q_OBJECT
public:
    // wordOfDayTip: the tip card to show (the home keeps it across rebuilds); null for none.
    HomeTipsSection(QWidget *wordOfDayTip, std::function<void()> onPath, QWidget *parent = nullptr);
};

// Keeps the cards that load their own data across the home's rebuilds, by what they were built
// with, so a rebuild never sends their requests again. A card not used in a build is dropped.
class HomeCardKeeper {
public:
    QWidget *take(const QString &key, const std::function<QWidget *()> &make);
    void beginBuild() { m_used.clear(); }
    // Drops the cards the last build did not use.
    void endBuild();
    int size() const { return int(m_cards.size()); }

private:
    QHash<QString, QPointer<QWidget>> m_cards;
    QStringList m_used;
};

// One part of a home look: a key that names it together with everything it is built from, how
// to build it, and how it sits in the column.
struct HomePart {
    QString key;
    std::function<QWidget *()> make;
    Qt::Alignment alignment = {};
};

// A look's column of parts. Setting the parts again keeps every part whose key is unchanged, in
// place, builds only the new ones and frees those no longer listed.
class HomePartsColumn : public QWidget {
    Q_OBJECT
public:
    explicit HomePartsColumn(QWidget *parent = nullptr);
    void setParts(const QList<HomePart> &parts);
    // How many parts the last setParts built rather than kept.
    int builtLastTime() const { return m_built; }

private:
    QVBoxLayout *m_box;
    QList<std::pair<QString, QPointer<QWidget>>> m_parts;
    int m_built = 0;
};

// The light look: placement or stats, the guest's hero and quota, tips, the daily-learning grid
// and, online, the Telegram banner and the ranking cards.
class LightHomeView : public HomePartsColumn {
    Q_OBJECT
public:
    LightHomeView(std::function<void(int)> openFromHome, HomeCardKeeper *keeper, QWidget *parent = nullptr);
    std::function<void(int)> openFromHome() const { return m_openFromHome; }
    // Reads the home's inputs again and updates the parts that changed.
    void refresh();

private:
    std::function<void(int)> m_openFromHome;
    HomeCardKeeper *m_keeper;
};

// The first tab: the learner's daily start, in the light or the dark look by the theme, at most
// 900 wide. Every app-state notification and every practice question counted on the device read
// its inputs again; only the parts whose inputs changed are built again, and a change of look,
// language or theme builds the whole column.
class HomeTab : public QWidget {
    Q_OBJECT
public:
    explicit HomeTab(std::function<void(int)> openFromHome = {}, QWidget *parent = nullptr);
    std::function<void(int)> openFromHome() const { return m_openFromHome; }
    bool lightLook() const { return m_light; }
    // The object names of the column's parts, top to bottom.
    QStringList partNames() const;
    QWidget *column() const { return m_column; }
    int buildCount() const { return m_builds; }
    // How many parts the last build made afresh (the rest were kept in place).
    int partsBuiltLastTime() const;

    // Page openers.
    static void openPlacement(QWidget *from);
    static void openOfflinePacks(QWidget *from);
    static void openPage(QWidget *from, QWidget *page);

private:
    void rebuild();
    QList<HomePart> darkParts();

    std::function<void(int)> m_openFromHome;
    QScrollArea *m_scroll;
    QWidget *m_column = nullptr;
    HomePartsColumn *m_look = nullptr;
    QString m_lookKey;
    HomeCardKeeper m_keeper;
    bool m_light = true;
    int m_builds = 0;
};
