#pragma once

#include "db/content_repository.h"
#include "ui/kit/app_bar.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QWidget>
#include <optional>

class AppButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// What the mistakes page shows, read afresh from the local database on every build.
struct MistakesView {
    // No content pack and no mistakes: the download prompt instead of the list.
    bool noPack = false;
    // How many mistakes there are (every level).
    int total = 0;
    // The levels A1 … C1 that have mistakes, in order, with their counts.
    QList<QPair<QString, int>> levels;
    // The filter in force: the selected level while it still has mistakes, else none (all).
    std::optional<QString> level;
    // How many mistakes that filter holds, and the first of them up to the visible count, newest
    // first: only those become cards.
    int shownTotal = 0;
    QList<MistakeItem> shown;
};

// The mistakes page's choices: the level filter (none: all levels) and how many cards show.
class MistakesPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    explicit MistakesPageState(QObject *parent = nullptr);

    const std::optional<QString> &selectedLevel() const { return m_selectedLevel; }
    int visibleCount() const { return m_visibleCount; }
    // A filter chip: that level (none for All), back to the first 40 cards.
    void selectLevel(const std::optional<QString> &level);
    // "Show more": 40 cards more.
    void showMore();

    // Reads the database: the pack check, the mistakes and the filter applied to them.
    MistakesView read() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_selectedLevel;
    int m_visibleCount = kPageSize;
};

// A small pill: an optional icon and a label in a colour on a faint fill of it, the label struck
// through when asked (the learner's wrong choice).
class MistakeTagChip : public QWidget {
    Q_OBJECT
public:
    MistakeTagChip(QString icon, QColor color, QString label, bool struck, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    QString iconName() const { return m_icon; }
    QColor color() const { return m_color; }
    bool isStruck() const { return m_struck; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    QString m_label;
    bool m_struck;
};

// The questions answered wrong and not yet right, newest first, with the right answer, the wrong
// choice and the explanation, and a practice round over them. Embedded (in the review page) it
// shows its content only; otherwise it is a page of its own titled "My mistakes".
class MistakesPage : public TitledPage {
    Q_OBJECT
public:
    explicit MistakesPage(bool embedded = false, QWidget *parent = nullptr);
    bool embedded() const { return m_embedded; }
    MistakesPageState *state() const { return m_state; }

    // The builds so far (each one re-reads the database).
    int buildCount() const { return m_builds; }
    // Builds at once (a build is otherwise put off to the next turn of the event loop).
    void rebuild();
    // The cards shown, the Show more button (null when none) and the practice button.
    QList<QWidget *> cards() const;
    AppButton *showMoreButton() const;
    AppButton *practiceButton() const;
    // The labels of the filter chips, in order (none when fewer than two levels have mistakes).
    QStringList chipLabels() const;
    // Taps the chip at that position.
    bool tapChip(int index);

    // One card of a mistake, for the interface language in force.
    static QWidget *buildCard(const MistakeItem &item);
    // The correct answer's text and the shown wrong choice (none when no second chip is shown).
    static QString correctAnswerText(const Question &q, const QString &uiLang);
    static std::optional<QString> wrongChoiceText(const Question &q, int chosen, const QString &uiLang);
    // The prompt line as the card shows it.
    static QString promptText(const Question &q, const QString &uiLang);

private:
    void scheduleRebuild();
    QWidget *buildContent(const MistakesView &view);
    void practise();
    // Builds the content of the cards in or just below the view, or of the next card not built.
    void fillCardsInView();
    void fillNextCard();

    bool m_embedded;
    MistakesPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTimer *m_fillTimer;
    bool m_rebuildQueued = false;
    int m_builds = 0;
};
