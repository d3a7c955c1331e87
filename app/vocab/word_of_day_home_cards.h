#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The word of the day on the home tab. Both cards load today's puzzle summary (word_of_day) once,
// when first shown, and open today's puzzle when tapped. Failures are silent.

// The full card's data: the summary kept in the cache row home_wod is shown with the time it was
// written until the server's answer replaces it.
class WordOfDayHomeCardState : public QObject {
    Q_OBJECT
public:
    explicit WordOfDayHomeCardState(QObject *parent = nullptr);
    const std::optional<QJsonObject> &puzzle() const { return m_puzzle; }
    // When the cached summary shown was stored; none once the server answered.
    const std::optional<QString> &cacheAge() const { return m_cacheAge; }
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_puzzle;
    std::optional<QString> m_cacheAge;
};

// Today's word (or blank tiles and a call to solve it), how many solved it, the links to the
// history and the word snake game, and when the next word comes out.
class WordOfDayHomeCard : public QWidget {
    Q_OBJECT
public:
    explicit WordOfDayHomeCard(QWidget *parent = nullptr);
    WordOfDayHomeCardState *state() const { return m_state; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    WordOfDayHomeCardState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    bool m_started = false;
};

class WordOfDayMiniCardState : public QObject {
    Q_OBJECT
public:
    explicit WordOfDayMiniCardState(QObject *parent = nullptr);
    const std::optional<QJsonObject> &puzzle() const { return m_puzzle; }
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_puzzle;
};

// The compact card of the home tab's hero area: blank tiles until the word may be shown, then the
// word and its meaning. Fixed light colours.
class WordOfDayMiniCard : public QWidget {
    Q_OBJECT
public:
    explicit WordOfDayMiniCard(QWidget *parent = nullptr);
    WordOfDayMiniCardState *state() const { return m_state; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    WordOfDayMiniCardState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    bool m_started = false;
};

// The meaning of a word of the day by UI language: German explanation_de (else translation_en),
// English translation_en, Persian translation_fa.
QString wotdExplanationFor(const QJsonObject &reveal);
