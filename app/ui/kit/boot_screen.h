#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The first screen of the app while it starts: "Quorivelta", "starting..." and the current
// start-up stage, white on teal, always left to right. It rebuilds every 400 ms so the stage
// shown follows bootStage.
class BootScreen : public QWidget {
    Q_OBJECT
public:
    explicit BootScreen(QWidget *parent = nullptr);

    QString shownText() const;
    static QString textFor(const QString &stage);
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
