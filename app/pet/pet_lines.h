#pragma once

#include "pet/pet_state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the pet says, in the language the learner studies (not through the text tables: these
// are the pet's own words), the care tips of the needs sheet, and the pet's sound hook.

// "de", "en", "tr" or "zh": the code itself when it is one of them, "de" otherwise.
QString petTalkLang(const QString &code);

// The line for a key (hungry, ask, play, bored, craves, happy1, happy2, sleep, tap, grew, and the
// wishes hello, dirty and cranky) at a stage (clamped to 1..6), with {subject} replaced by the
// subject; the empty text for a key that is not in the table.
QString petLine(const QString &lang, const QString &key, int stage, const QString &subject = QString());

// One food the pet can want, with the emoji its button shows and the wish in the language of the
// food's country.
struct PetFood {
    QString code;
    QString emoji;
    QString wish;
};
// The sixteen foods in the table's order.
const QList<PetFood> &petFoods();
std::optional<PetFood> findPetFood(const QString &code);
// The wish sentence of a food; the empty text for a food not in the table.
QString foodWishLine(const QString &food);
// The thanks after the wanted food in a talk language; the German line for any other code.
QString yumLine(const QString &lang);

// A pet line as the interface shows it: the babble and laughter of a young pet (no word of any
// language, "Hihi!", "Gaga!") is written in the Persian interface's script; every other line is
// the learned language's own and stays as it is.
QString petLineForUi(const QString &line, const QString &uiLang);
// The pet's name as the interface shows it: the default name in the Persian interface's script.
QString petShownName(const QString &name, const QString &uiLang);

// One care tip: a text key of the text tables, and whether it is urgent.
struct PetTip {
    QString key;
    bool urgent = false;
    bool operator==(const PetTip &other) const = default;
};
// The care tips for a pet, most pressing first (ties keep the order of the rules).
QList<PetTip> petTips(const PetState &state);

// One tone record of eight numbers: kind 0, a tone (start s, frequency Hz, duration s, shape,
// end frequency or 0, level, eighth number 0..18), or kind 1, a short burst (start s, duration s,
// frequency Hz, shape 1, end frequency or 0, level, 0).
using PetTone = std::array<double, 8>;
struct PetToneSequence {
    QString name;
    QList<PetTone> tones;
};
// Every sound the pet can be asked for, in the table's order.
const QList<PetToneSequence> &petSoundTable();
// The records of a sound; empty for a name not in the table.
QList<PetTone> petToneRecords(const QString &name);
// The file (in assets/sounds, made by scripts/make_pet_sounds) a sound name plays: a poke or
// touch, eating, a happy chirp, falling asleep; empty for the names that stay silent.
QString petSoundFile(const QString &name);
// The pet may be heard: the app's sound is on and so is the pet's sound switch (qv_pet_sound,
// read once a run; off in a test run until a test switches it on).
bool petSoundAudible();
// The pet's sound hook: fire and forget. A name with a file plays it through the audio plugin
// when the pet may be heard; any name is accepted and it never fails or waits.
void playPetSound(const QString &name);
