#pragma once

// The pet avatar's state without a window: a host whose box, screen, scroll area and shown
// flag a test sets, the wall and monotonic clocks at chosen times, and the sounds asked for.

#include "core/clock.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/pointer_tracker.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace petavatartest {

// The wall clock starts here; frame times in tests are offsets from it.
constexpr qint64 kT0 = 1'800'000'000'000;

class FakeHost : public PetAvatarHost {
public:
    bool shown = true;
    bool mounted = true;
    std::optional<QRectF> box = QRectF(100, 100, 120, 120);
    QRectF screen { 0, 0, 1280, 800 };
    QObject *scroll = nullptr;
    std::function<void()> scrolled;

    bool tickerModeEnabled() const override { return shown; }
    bool isMounted() const override { return mounted; }
    std::optional<QRectF> globalBox() const override { return box; }
    QRectF screenGeometry() const override { return screen; }
    QObject *scrollPosition() const override { return scroll; }
    QList<QMetaObject::Connection> listenToScroll(QObject *, QObject *, std::function<void()> onScrolled) override
    {
        scrolled = std::move(onScrolled);
        return {};
    }
};

// Fixes both clocks, records the sound requests and switches the test-run stillness off or on;
// everything goes back at the end.
class Rig {
public:
    explicit Rig(bool animate = false)
    {
        Clock::setSource([this] { return QDateTime::fromMSecsSinceEpoch(wallMs); });
        Clock::setMonotonicSource([this] { return monotonicMs; });
        setPetSoundRequester([this](const QString &key) { sounds << key; });
        resetPetExpressionSoundTime();
        kit::MotionSettings::instance().setTestRunForTest(!animate);
        kit::setReducedMotion(false);
        lastPointer().reset();
    }
    ~Rig()
    {
        Clock::setSource({});
        Clock::setMonotonicSource({});
        setPetSoundRequester({});
        resetPetExpressionSoundTime();
        kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
        kit::setReducedMotion(false);
        lastPointer().reset();
    }

    // An avatar with a seeded random source, its clock starting at kT0.
    std::unique_ptr<PetAvatarState> avatar(PetAvatarLook look = {}, quint32 seed = 7, PetAvatarHost *host = nullptr)
    {
        auto state = std::make_unique<PetAvatarState>(std::move(look), host);
        state->setRandomSeed(seed);
        return state;
    }

    // Frames every step ms from the state's last frame until it reaches until (absolute).
    static void runTo(PetAvatarState &state, double until, double step = 16)
    {
        for (double t = state.lastFrame() + step; t <= until; t += step)
            state.stepFrame(t);
    }

    qint64 wallMs = kT0;
    qint64 monotonicMs = 5000;
    QStringList sounds;
};

} // namespace petavatartest
