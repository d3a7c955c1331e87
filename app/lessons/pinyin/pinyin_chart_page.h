#pragma once

#include "lessons/pinyin/pinyin_chart_data.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QObject>
#include <QRgb>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class SearchField;

// Colours of the four tones: blue, green, amber, rose.
QColor pinyinToneColor(int tone);

// The chart page's state: the chart data (read once per opening), the last load's failure, the
// selected syllable ("ma" at first) and the search text.
class PinyinChartPageState : public QObject {
    Q_OBJECT
public:
    explicit PinyinChartPageState(QObject *parent = nullptr);
    ~PinyinChartPageState() override;

    const std::optional<PinyinChartData> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    QString selected() const { return m_selected; }
    QString query() const { return m_query; }

    // Reads and decodes the chart file off the UI thread; a failure is kept as the error.
    QCoro::Task<void> load();
    void select(const QString &syllable);
    void setQuery(const QString &query);
    // Speaks an example through the narrator without waiting for it; tests swap the speaker.
    void speak(const QString &text) const;
    void setSpeakerForTest(std::function<void(const QString &)> speaker) { m_speaker = std::move(speaker); }

Q_SIGNALS:
    void changed();
    // Only the selection or the search changed (the page restyles instead of rebuilding).
    void selectionChanged();

private:
    std::optional<PinyinChartData> m_data;
    std::exception_ptr m_error;
    QString m_selected = QStringLiteral("ma");
    QString m_query;
    std::function<void(const QString &)> m_speaker;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A chip of one tone of a syllable: the marked syllable, its example (or "—") and a speaker.
// Without an example it is dimmed and ignores taps; a tap speaks the example.
class PinyinToneChip : public QWidget {
    Q_OBJECT
public:
    PinyinToneChip(const QString &syllable, int tone, const QString &example, bool large, std::function<void()> onTap,
        QWidget *parent = nullptr);
    QString example() const { return m_example; }
    int tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    int m_tone;
    QString m_example;
    std::function<void()> m_onTap;
};

// The wide chart: finals down, initials across, one tappable syllable per existing cell. The
// header shows "∅" for the zero initial, with tooltips.
class PinyinSyllableGrid : public QWidget {
    Q_OBJECT
public:
    PinyinSyllableGrid(const PinyinChartData &data, QString selected, std::function<void(const QString &)> onSelect,
        QWidget *parent = nullptr);
    static constexpr int rowHeight = 34;
    static constexpr int headerHeight = 36;
    static constexpr int columnWidth = 62;
    // Where the syllable of that initial and final sits (empty when there is none).
    QRect cellRect(const QString &initial, const QString &final) const;
    QString headerToolTip(int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool event(QEvent *) override;

private:
    const PinyinChartData &m_data;
    QString m_selected;
    std::function<void(const QString &)> m_onSelect;
};

// The pinyin reference page: intro, the four tones, initials and finals by sound group, the whole
// chart with search, and the spelling rules. Works offline from the chart file.
class PinyinChartPage : public TitledPage {
    Q_OBJECT
public:
    explicit PinyinChartPage(QWidget *parent = nullptr);
    PinyinChartPageState *state() const { return m_state; }
    // Whether the chart is drawn as the table (window at least 600 wide) or as cards.
    bool showsTable() const;
    static constexpr int tableFromWidth = 600;

protected:
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void rebuild();
    void rebuildSelection();
    void rebuildChartArea();
    QWidget *buildContent();

    PinyinChartPageState *m_state;
    QWidget *m_holder;
    QVBoxLayout *m_holderLayout;
    QWidget *m_current = nullptr;
    QWidget *m_selectedCard = nullptr;
    QVBoxLayout *m_selectedSlot = nullptr;
    QVBoxLayout *m_chartSlot = nullptr;
    QList<QWidget *> m_exampleCards;
    SearchField *m_search = nullptr;
    int m_tableMode = -1;
};
