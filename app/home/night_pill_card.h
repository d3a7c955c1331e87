#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class DailyPageBody;

// Tonight's pill: the server's text in the UI language, or the app's own line when the server
// cannot be asked, or failed when the answer holds no text for the UI language.
class NightPillCardState : public QObject {
    Q_OBJECT
public:
    explicit NightPillCardState(QObject *parent = nullptr);
    const std::optional<QString> &message() const { return m_message; }
    bool loadFailed() const { return m_failed; }
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_message;
    bool m_failed = false;
};

// The evening page: tonight's pill and three five-minute routes (the daily challenge, the
// mistakes, the flashcards), with the note about the nightly reminder.
class NightPillCard : public TitledPage {
    Q_OBJECT
public:
    explicit NightPillCard(QWidget *parent = nullptr);
    NightPillCardState *state() const { return m_state; }
    // "loading", "failed" or "message".
    QString shownDose() const { return m_dose; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    NightPillCardState *m_state;
    DailyPageBody *m_bodySlot;
    QString m_dose;
    bool m_started = false;
};
