#pragma once

#include "core/onboarding_keys.h"
#include "core/user_profile.h"
#include "ui/kit/app_button.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class MascotView;
class OnboardingProgress;
class QVBoxLayout;

// The welcome after the first sign-in on a device: the app's language, the language to learn and
// the learner's level (or the placement test). Every choice applies at once; the end records
// the onboarding on the device and on the server.
class OnboardingFlowState : public QObject {
    Q_OBJECT
public:
    explicit OnboardingFlowState(std::function<void()> onDone, QObject *parent = nullptr);

    int page() const { return m_page; }
    bool busy() const { return m_busy; }
    // The chosen level; the empty text stands for the placement test.
    std::optional<QString> level() const { return m_level; }
    int cheerCount() const { return m_cheer; }
    std::optional<LearnLang> learnLang() const { return m_learnLang; }

    // What each page shows as selected.
    QString selectedUiCode() const;
    LearnLang selectedLearnLang() const;
    QStringList levelOptions() const;
    bool canGoNext() const;

    void pickUiLanguage(const QString &code);
    void pickLearnLang(LearnLang lang);
    void pickLevel(const QString &code);
    // The placement test instead of a level: ends the flow at once.
    void choosePlacement();
    void next();
    void back();
    QCoro::Task<void> finish();

    // The flow's own texts in the UI language.
    static QString title(int page);
    static QString subtitle(int page);
    static QString nextLabel(int page);
    static QString placementLabel();
    static QString levelTitle(const QString &code);
    // The level's badge: the HSK name when Chinese is learned, else the code.
    static QString levelBadge(const QString &code, LearnLang lang);

    struct UiOption {
        QString code, title, subtitle;
    };
    static const QList<UiOption> &uiOptions();
    static const QList<LearnLang> &learnOptions();

Q_SIGNALS:
    void changed();

private:
    void cheer();

    std::function<void()> m_onDone;
    int m_page = 0;
    bool m_busy = false;
    std::optional<QString> m_level;
    int m_cheer = 0;
    std::optional<LearnLang> m_learnLang;
    bool m_finished = false;
};

class OnboardingFlow : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingFlow(std::function<void()> onDone, int firstPage = 0, QWidget *parent = nullptr);
    OnboardingFlowState *state() const { return m_state; }
    // The option card of a code ("fa", "de", "A1", ...) on the page shown, or null.
    QWidget *option(const QString &code) const;
    AppButton *nextButton() const { return m_next; }
    AppButton *backButton() const { return m_back; }
    AppButton *placementButton() const { return m_placement; }

private:
    void refresh();
    void buildPage();
    QString pageSignature() const;

    OnboardingFlowState *m_state;
    OnboardingProgress *m_progress = nullptr;
    QVBoxLayout *m_pageHost = nullptr;
    QPointer<QWidget> m_pageWidget;
    MascotView *m_mascot = nullptr;
    QPointer<AppButton> m_next, m_back, m_placement;
    QWidget *m_bottom = nullptr;
    QString m_signature;
    int m_shownCheer = 0;
};
