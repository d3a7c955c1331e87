#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The first screen of the app while it starts: "Quorivelta" and "starting…" in the UI language,
// white on teal. The current start-up stage is kept for diagnosis (stageShown(), the label's
// accessible description), not as text on screen; it rebuilds every 400 ms to follow bootStage.
class BootScreen : public QWidget {
    Q_OBJECT
public:
    explicit BootScreen(QWidget *parent = nullptr);

    QString shownText() const;
    QString stageShown() const;
    static QString textFor();
    bool ticking() const;
    static constexpr int kRebuildMs = 400;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();

    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
};
