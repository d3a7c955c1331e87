#pragma once

#include "pet/pet_pages.h"
#include "pet_screens/pet_home_state.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

class QVariantAnimation;

// One thing the pet can find on its walk: its emoji, its name in each language the pet talks
// (German and English with their article) and the meanings a UI language reads.
struct WalkItem {
    QString emoji;
    QString de;
    QString en;
    QString tr;
    QString zh;
    QString fa;
    QString enNoun;
    QString deNoun;

    // The name in the pet's talk language (de, en, tr, zh; German for any other code).
    QString name(const QString &talkLang) const;
    // Persian for a Persian UI, the German noun for a German one, the English noun otherwise.
    QString meaning(const QString &uiLang) const;
    bool operator==(const WalkItem &other) const = default;
};

// The twelve things of the meadow, in their fixed order.
const QList<WalkItem> &walkItems();
// Four different things for one walk: each draw takes floor(r × pool size) of those left.
QList<WalkItem> drawWalkItems(const std::function<double()> &random);

// The walk's scene: 224 high, laid out from its bottom edge.
namespace petwalk {
constexpr double kSceneHeight = 224;
constexpr double kAvatarSize = 120;
constexpr double kItemSize = 44;
constexpr int kStrollMs = 5200;
constexpr int kRevealMs = 3200;
constexpr int kSceneryMs = 18000;
constexpr int kCheerDelayMs = 600;
constexpr int kPopMs = 350;
// Where item i sits in a scene of width w: its left edge and its bottom edge above the scene's
// bottom. Four places, one per item of a walk, so none overlaps another.
QPointF itemPlace(int index, double width);
// The scenery row's left edge for the scenery animation's value (0..1).
double sceneryLeft(double value, double width);
// The row of trees and the house behind the pet, 64 apart.
const QStringList &sceneryRow();
} // namespace petwalk

// The walk as it goes: four things drawn at creation, shown one by one every 3.2 s while the pet
// strolls (a new stroll every 5.2 s), found by taps. Once every thing is found the pet cheers and
// the pet gets one walk note, whose new state goes to onPetChanged. Owns its timers: dispose()
// (the sheet closed) stops them and makes every later step do nothing.
class PetWalkState : public QObject {
    Q_OBJECT
public:
    PetWalkState(QString talkLang, QString uiLang, std::function<void(const PetState &)> onPetChanged,
        QObject *parent = nullptr);
    ~PetWalkState() override;

    QString talkLang() const { return m_talkLang; }
    QString uiLang() const { return m_uiLang; }
    const QList<WalkItem> &items() const { return m_items; }
    int shown() const { return m_shown; }
    const QList<WalkItem> &found() const { return m_found; }
    std::optional<WalkItem> lastFound() const { return m_lastFound; }
    PetReaction reaction() const { return m_reaction; }
    bool done() const { return m_done; }
    bool isFound(int index) const;
    bool isDisposed() const { return m_disposed; }
    // The progress line: "n / 4 found" in the UI language's digits.
    QString progressText() const;

    // Starts the stroll and the reveals (once).
    void start();
    bool isStarted() const { return m_started; }
    // The scenery's 18 s loop, made on first use; it stands still in test runs and under reduced
    // motion.
    QVariantAnimation *scenery();
    double sceneryValue() const;
    void onItemTap(int index);
    void react(const QString &clip);
    void dispose();

    PetHomeTimers &timers() { return *m_timers; }
    // Hears every sound the walk asks for (tests); the pet's sound hook plays it either way.
    void setSoundHook(std::function<void(QString)> hook) { m_soundHook = std::move(hook); }

Q_SIGNALS:
    void changed();

private:
    bool live() const;
    void sound(const QString &name);
    QCoro::Task<void> sendWalkNote();

    QString m_talkLang;
    QString m_uiLang;
    std::function<void(const PetState &)> m_onPetChanged;
    QList<WalkItem> m_items;
    int m_shown = 1;
    QList<WalkItem> m_found;
    std::optional<WalkItem> m_lastFound;
    PetReaction m_reaction { 1, QStringLiteral("stroll") };
    bool m_done = false;
    bool m_started = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
    PetHomeTimers *m_timers;
    QVariantAnimation *m_scenery = nullptr;
    std::function<void(QString)> m_soundHook;
};
