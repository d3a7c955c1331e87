#pragma once

#include "db/practice_category.h"
#include "db/subcategory_stat.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class LevelChipBar;

// The level chip bar of the learned language (HSK names when learning Chinese), not compact.
class LearnLevelChipBar : public QWidget {
    Q_OBJECT
public:
    LearnLevelChipBar(
        QStringList levels, QString current, std::function<void(const QString &)> onChosen, QWidget *parent = nullptr);
    LevelChipBar *chipBar() const { return m_bar; }

private:
    LevelChipBar *m_bar;
};

// The top of the practice screens: the level chips (only with more than one level) and the button
// to the offline packs screen, after which onRefresh runs (when given).
class PracticeLevelBar : public QWidget {
    Q_OBJECT
public:
    PracticeLevelBar(QStringList allowedLevels, QString current, std::function<void(const QString &)> onChosen,
        std::function<void()> onRefresh = {}, QWidget *parent = nullptr);
    LearnLevelChipBar *chips() const { return m_chips; }
    AppButton *downloadButton() const { return m_download; }

private:
    LearnLevelChipBar *m_chips = nullptr;
    AppButton *m_download;
};

// A ring with the share of a subtopic done: a star when complete, else the percentage.
class CompletionRing : public QWidget {
    Q_OBJECT
public:
    CompletionRing(double fraction, QColor color, bool complete, QWidget *parent = nullptr);
    QString centreText() const;
    bool isComplete() const { return m_complete; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return { 48, 48 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_fraction;
    QColor m_color;
    bool m_complete;
};

// One row of the hub's topic list: progress ring with the topic's icon, name, counts and answer
// bar, and the percentage (or a lock). A locked card is drawn faded; the whole card is tappable.
class TopicCard : public QWidget {
    Q_OBJECT
public:
    TopicCard(PracticeCategory topic, qint64 done, std::function<void()> onTap, bool locked = false,
        QWidget *parent = nullptr);
    const PracticeCategory &topic() const { return m_topic; }
    bool isLocked() const { return m_locked; }
    double fraction() const;
    // "42%" in the UI's digits; empty when locked.
    QString percentText() const;
    QString nameText() const;
    void tap();

private:
    PracticeCategory m_topic;
    qint64 m_done;
    bool m_locked;
    std::function<void()> m_onTap;
};

// A small rounded chip: icon and label in a colour on a faint tint of it.
class TopicChip : public QWidget {
    Q_OBJECT
public:
    TopicChip(QString icon, QColor color, QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    void tap();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
    QString m_label;
    std::function<void()> m_onTap;
};

// A tile of the links row: icon in a coloured circle, a lock badge or a count pill, and the label.
class LinkTile : public QWidget {
    Q_OBJECT
public:
    LinkTile(QString icon, QColor color, QString label, std::function<void()> onTap, bool locked = false,
        std::optional<QString> badge = std::nullopt, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool isLocked() const { return m_locked; }
    std::optional<QString> badge() const { return m_badge; }
    void tap();

private:
    QString m_label;
    bool m_locked;
    std::optional<QString> m_badge;
    std::function<void()> m_onTap;
};

// One subtopic: completion ring, name (with the stored name below when it differs), done / n and
// the answer bar, and a chevron.
class SubtopicCard : public QWidget {
    Q_OBJECT
public:
    SubtopicCard(SubcategoryStat row, QColor color, std::function<void()> onTap, QWidget *parent = nullptr);
    const SubcategoryStat &row() const { return m_row; }
    CompletionRing *ring() const { return m_ring; }
    QString nameText() const;
    // The stored name as a second line, or empty.
    QString secondLine() const;
    void tap();

private:
    SubcategoryStat m_row;
    CompletionRing *m_ring;
    std::function<void()> m_onTap;
};
