#pragma once

#include "pet/pet_pages.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class PetAvatar;
class PronunciationCheck;
class QLabel;
class AppButton;

using PetChangedCallback = std::function<void(const PetState &)>;

// One phrase the pet asks the learner to say: the phrase in the talk language, its meanings and
// the lowest pet stage that gets it.
struct VoicePhrase {
    QString phrase;
    QString fa;
    QString en;
    QString de;
    int level = 1;

    // The meaning shown under the phrase: Persian for fa, German for de, English for any other.
    QString meaning(const QString &uiLang) const;
    bool operator==(const VoicePhrase &other) const = default;
};

// The phrases by talk language (de, en, tr, zh), each list in its table order.
const QMap<QString, QList<VoicePhrase>> &voicePhrases();
// The list of a talk language; the German list for any other code.
const QList<VoicePhrase> &voicePhrasesFor(const QString &talkLang);
// The rows a pet of the stage can get (a stage below 1 counts as 1).
QList<VoicePhrase> voicePhraseChoices(const QString &talkLang, int stage);
// A phrase for the stage drawn with x in [0, 1), avoiding the phrase text `avoid` unless it is
// the only one left.
VoicePhrase pickVoicePhrase(const QString &talkLang, int stage, double x, const std::optional<QString> &avoid = {});
// The language a phrase is checked in: the pronunciation language of the phrase for the learned
// language, else the talk language.
QString voiceSpeechLang(const QString &phrase, const QString &learnLang, const QString &talkLang);

// The voice game without its widget: the current phrase, the pet's reaction, the phase, the stars
// and the take, and the greeting hum timer. A pass sends a talk note for the first five passes.
class PetVoiceGameState : public QObject {
    Q_OBJECT
public:
    PetVoiceGameState(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged,
        QObject *parent = nullptr);
    ~PetVoiceGameState() override;

    // Tests: the random source in [0, 1) and the sound hook (the pet's sound player otherwise).
    void setRandom(std::function<double()> random) { m_random = std::move(random); }
    void setSoundHook(std::function<void(const QString &)> hook) { m_sound = std::move(hook); }

    QString talkLang() const { return m_talkLang; }
    QString uiLang() const { return m_uiLang; }
    const PetLook &look() const { return m_look; }
    const VoicePhrase &phrase();
    QString meaning() { return phrase().meaning(m_uiLang); }
    // The language the pronunciation check listens for.
    QString speechLang();
    PetReaction reaction() const { return m_reaction; }
    QString phase() const { return m_phase; }
    int stars() const { return m_stars; }
    int take() const { return m_take; }
    QString checkKey() const { return QStringLiteral("take") + QString::number(m_take); }
    bool isHumPending() const { return m_hum.isActive(); }
    // The avatar's mood: ok after a miss, happy otherwise.
    QString mood() const;

    // Starts the greeting hum 400 ms on.
    void start();
    void listen();
    // The pronunciation check's verdict.
    void onChecked(bool passed);
    // The learner says they said it: a pass.
    void declareSaid() { pass(); }
    void next();
    // The sheet goes: the hum is cancelled and the game's speech stopped.
    void close();

Q_SIGNALS:
    void changed();

private:
    void pass();
    void react(const QString &clip);
    void sound(const QString &name);
    void scheduleHum();
    double random() const;

    QString m_talkLang;
    QString m_uiLang;
    PetLook m_look;
    PetChangedCallback m_onPetChanged;
    std::optional<VoicePhrase> m_phrase;
    PetReaction m_reaction { 0, QStringLiteral("blink") };
    QString m_phase = QStringLiteral("idle");
    int m_stars = 0;
    int m_take = 0;
    QTimer m_hum;
    bool m_spoke = false;
    bool m_closed = false;
    std::function<double()> m_random;
    std::function<void(const QString &)> m_sound;
};

// The voice game in the pet home's sheet: the pet, the phrase with its meaning, the verdict, the
// pronunciation check, listen and next or "I said it", and the stars.
class PetVoiceGame : public QWidget {
    Q_OBJECT
public:
    PetVoiceGame(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);
    ~PetVoiceGame() override;
    PetLook look() const { return m_state->look(); }
    PetVoiceGameState *state() const { return m_state; }
    PetAvatar *avatar() const { return m_avatar; }
    PronunciationCheck *check() const;

private:
    void rebuild();

    PetVoiceGameState *m_state;
    PetAvatar *m_avatar = nullptr;
    QLabel *m_phrase = nullptr;
    QLabel *m_meaning = nullptr;
    QLabel *m_verdict = nullptr;
    QWidget *m_checkSlot = nullptr;
    QPointer<PronunciationCheck> m_check;
    int m_checkTake = -1;
    AppButton *m_listen = nullptr;
    AppButton *m_next = nullptr;
    AppButton *m_said = nullptr;
    QLabel *m_stars = nullptr;
};
