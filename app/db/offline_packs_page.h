#pragma once

#include <QWidget>
#include <functional>

// The page on which learners manage the offline content of the learned language; with firstRun
// it is the first-run content setup, which ends through onDone.
class OfflinePacksPage : public QWidget {
    Q_OBJECT
public:
    explicit OfflinePacksPage(bool firstRun = false, std::function<void()> onDone = {}, QWidget *parent = nullptr);
    bool firstRun() const { return m_firstRun; }

private:
    bool m_firstRun;
    std::function<void()> m_onDone;
};
