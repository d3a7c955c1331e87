#pragma once

#include "state/pack_manager.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class MessagePanel;
class QVBoxLayout;

// Shown in place of a practice screen's content while no content pack is downloaded. For a
// signed-in learner online it fetches the current level's pack by itself right after it is first
// drawn; otherwise it leads to the offline packs screen (signed in) or the sign-in screen (guest).
// onDone runs after a download, and after either of those screens has closed.
class NoPackPrompt : public QWidget {
    Q_OBJECT
public:
    enum class View { preparing, signedIn, guest };
    explicit NoPackPrompt(std::function<void()> onDone, QWidget *parent = nullptr);

    View view() const;
    bool preparing() const { return m_preparing; }
    const std::optional<PackProgress> &progress() const { return m_progress; }
    // received × 100 / total within 0 … 100, known only with a total above 0.
    static std::optional<int> percentOf(const std::optional<PackProgress> &progress);
    MessagePanel *panel() const { return m_panel; }

    QCoro::Task<void> autoDownload();

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QCoro::Task<void> openPacks();
    QCoro::Task<void> signIn();

    std::function<void()> m_onDone;
    bool m_preparing = false;
    bool m_started = false;
    std::optional<PackProgress> m_progress;
    QVBoxLayout *m_box;
    MessagePanel *m_panel = nullptr;
};
