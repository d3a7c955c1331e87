#pragma once

// The pet home's state against the fake server: a signed-in learner (id 7, learning German),
// the state's timers on manual time, a fixed random source, a shown host for its sheets and
// the sounds it asked for.

#include "pet_fixture.h"
#include "pet_screens/pet_home_state.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QWidget>
#include <memory>

namespace pettest {

class HomeFixture : public Fixture {
public:
    explicit HomeFixture(bool signedIn = true, std::function<void(int)> openFromHome = {})
    {
        setUiLanguageCode(QStringLiteral("en"));
        if (signedIn) {
            AppState::instance().setUserAndNotify(userRecord(7));
            store().setUserId(7);
        } else {
            ApiClient::instance().setToken(QString());
        }
        host.resize(480, 800);
        host.show();
        state = std::make_unique<PetHomePageState>(std::move(openFromHome));
        state->timers().setManual(true);
        state->setRandom([this] { return random; });
        state->setContext(&host);
        state->setCloseHook([this] { ++closes; });
        state->setSoundHook([this](const QString &s) { sounds << s; });
    }
    ~HomeFixture()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&host))
            o->finish();
        state.reset();
        setUiLanguageCode(QStringLiteral("en"));
    }

    // Loads the pet the server answers with.
    void load(const QJsonObject &pet)
    {
        server.on(QStringLiteral("pet_state"), Reply::ok(pet));
        qvtest::awaitTask(state->refresh());
    }
    void advance(qint64 ms) { state->timers().advance(ms); }
    QList<ModalOverlay *> sheets() { return ModalOverlay::openOn(&host); }
    QString bubbleLine() const { return state->bubble() ? state->bubble()->first : QString(); }
    QString bubbleSub() const { return state->bubble() ? state->bubble()->second : QString(); }

    QWidget host;
    std::unique_ptr<PetHomePageState> state;
    double random = 0.5;
    int closes = 0;
    QStringList sounds;
};

// A pet with the given needs (food, clean, rest), awake, wanting a food from its options.
inline QJsonObject carePet(double food, double clean, double rest, const QJsonObject &extra = {})
{
    QJsonObject needs = PetState::defaults().needs();
    needs.insert(QStringLiteral("food"), food);
    needs.insert(QStringLiteral("clean"), clean);
    needs.insert(QStringLiteral("rest"), rest);
    QJsonObject map = petWith({ { "needs", needs }, { "asleep", false },
        { "food", QJsonObject { { "want", "tea" }, { "options", QJsonArray { "tea", "pie" } } } } });
    for (auto it = extra.begin(); it != extra.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

} // namespace pettest
