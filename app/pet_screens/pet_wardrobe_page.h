#pragma once

#include "pet/pet_pages.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class PetAvatar;
class QLabel;
class QLineEdit;
class CustomizeItemTile;

using PetChangedCallback = std::function<void(const PetState &)>;

// What the wardrobe offers.
const QStringList &petWardrobeSpecies();
struct PetSkinChoice {
    QString key;
    std::optional<QColor> dot; // none for navy, the species' own colours
};
const QList<PetSkinChoice> &petWardrobeSkins();
// theme, hat, face, neck.
const QStringList &petWardrobeSlots();
// The items of a slot the pet has unlocked, smallest unlock number first (ties keep their order).
QStringList petWardrobeItems(const PetState &pet, const QString &slot);
// The emoji before an item's name; empty for an item without one.
QString petItemEmoji(const QString &item);
struct PetLangChip {
    QString code;
    QString name;
    QColor colour;
};
// The languages a pet can have learned, as chips (de, en, zh, tr); none for another code.
std::optional<PetLangChip> petLangChip(const QString &code);
// How much of a bar a share fills, in per cent: at least 3, at most 100.
double petBarFillPercent(double percent);

// The wardrobe's choices, started from the pet and changed by taps and typing; save sends what
// differs as one customize action.
class PetWardrobePageState : public QObject {
    Q_OBJECT
public:
    // The most a pet's name may hold.
    static constexpr int maxNameLength = 16;

    PetWardrobePageState(PetState pet, PetChangedCallback onPetChanged, QObject *parent = nullptr);

    const PetState &pet() const { return m_pet; }
    QString nameText() const { return m_name; }
    QString species() const { return m_species; }
    QString skin() const { return m_skin; }
    // theme, hat, face or neck; none for a slot with nothing chosen (theme always has one).
    std::optional<QString> choice(const QString &slot) const;
    bool isSaving() const { return m_saving; }

    void setNameText(const QString &text);
    void chooseSpecies(const QString &species);
    void chooseSkin(const QString &skin);
    void chooseItem(const QString &slot, const std::optional<QString> &item);
    // By a choice key: "species:<key>", "skin:<key>", "<slot>:<item>", "<slot>:" for nothing worn.
    void choose(const QString &key);
    bool isChosen(const QString &key) const;

    // The keys whose choice differs from the pet, in the order name, species, skin, theme, hat,
    // face, neck.
    QStringList changedKeys() const;
    // The customize arguments: the changed keys, the name trimmed, a taken-off item as null.
    QJsonObject changedArgs() const;
    bool canSave() const;
    // The preview's look.
    PetAvatarLook previewLook() const;

    // Sends the changes; on success hands the new pet on and closes the sheet, on failure shows
    // the error over context and keeps the choices.
    QCoro::Task<void> save();
    void setContext(QWidget *context) { m_context = context; }
    // How the sheet closes after a save (the page closes the sheet it sits in).
    void setCloser(std::function<void()> close) { m_close = std::move(close); }

Q_SIGNALS:
    void changed();

private:
    // The pet's own value of a key, as the choices hold it.
    std::optional<QString> original(const QString &key) const;
    std::optional<QString> current(const QString &key) const;

    PetState m_pet;
    PetChangedCallback m_onPetChanged;
    QString m_name;
    QString m_species;
    QString m_skin;
    QString m_theme;
    std::optional<QString> m_hat;
    std::optional<QString> m_face;
    std::optional<QString> m_neck;
    bool m_saving = false;
    QPointer<QWidget> m_context;
    std::function<void()> m_close;
};

// The pet's profile and dressing sheet: name, stage, age and growth, bond and traits, learned
// languages, and the species, skin, theme, hat, face and neck choices with a live preview.
class PetWardrobePage : public QWidget {
    Q_OBJECT
public:
    PetWardrobePage(PetState pet, PetChangedCallback onPetChanged, QWidget *parent = nullptr);
    PetWardrobePageState *state() const { return m_state; }
    AppButton *saveButton() const { return m_save; }
    QLineEdit *nameField() const { return m_nameField; }
    PetAvatar *preview() const { return m_preview; }

private:
    void refresh();

    PetWardrobePageState *m_state;
    AppButton *m_save = nullptr;
    QLineEdit *m_nameField = nullptr;
    PetAvatar *m_preview = nullptr;
    // Each tile with what it stands for: "species:<key>", "skin:<key>", "<slot>:<item>" and
    // "<slot>:" for the none chip.
    QList<std::pair<QString, CustomizeItemTile *>> m_tiles;
    QList<std::pair<QString, PetAvatar *>> m_speciesAvatars;
};
