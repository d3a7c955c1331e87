/*
 * Lets the user rename and dress the pet with a live preview, and saves just the differences. The
 * state object keeps the saved pet beside the edited values, and comparing the two decides what is
 * sent and whether saving is possible. Clicks and typing call setters on the state, which emit
 * changed, and refresh() then copies the state back into the widgets. Tiles and state are tied
 * together by text keys such as "hat:crown", where an empty value means nothing is worn. Saving is
 * a coroutine that may outlive the page, so it reaches the state through a guarded pointer after
 * the wait.
 */
#include "pet_screens/pet_wardrobe_page.h"

#include "pet_screens/pet_game_common.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_idle_plan.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- the choices

const QStringList &petWardrobeSpecies()
{
    // This list sets the order of the tiles and is also what chooseSpecies() accepts; a species
    // missing here can't be picked.
    static const QStringList list { QStringLiteral("panda"), QStringLiteral("wave"), QStringLiteral("fox"),
        QStringLiteral("axolotl"), QStringLiteral("dragon"), QStringLiteral("otter"), QStringLiteral("cloud"),
        QStringLiteral("frog"), QStringLiteral("hedgehog") };
    return list;
}

const QList<PetSkinChoice> &petWardrobeSkins()
{
    // A skin without a colour, like navy, gets a chip without a dot. chooseSkin() accepts only the
    // keys listed here.
    static const QList<PetSkinChoice> list {
        { QStringLiteral("navy"), std::nullopt },
        { QStringLiteral("teal"), QColor(0x14, 0xB8, 0xA6) },
        { QStringLiteral("violet"), QColor(0x8B, 0x5C, 0xF6) },
        { QStringLiteral("crimson"), QColor(0xDC, 0x26, 0x26) },
        { QStringLiteral("golden"), QColor(0xF5, 0x9E, 0x0B) },
    };
    return list;
}

const QStringList &petWardrobeSlots()
{
    static const QStringList list { QStringLiteral("theme"), QStringLiteral("hat"), QStringLiteral("face"),
        QStringLiteral("neck") };
    return list;
}

// Lists the unlocked items of a slot by rising number. A JSON object iterates in key order and the
// sort is stable, so equal numbers stay alphabetical: crown 5, party 2, flower 2 gives flower,
// party, crown.
QStringList petWardrobeItems(const PetState &pet, const QString &slot)
{
    const QJsonObject items = petMapOf(pet.unlock().value(slot));
    QList<std::pair<QString, qint64>> rows;
    for (auto it = items.begin(); it != items.end(); ++it)
        rows.append({ it.key(), petInt(it.value()) });
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    QStringList out;
    for (const auto &r : rows)
        out << r.first;
    return out;
}

QString petItemEmoji(const QString &item)
{
    static const QHash<QString, QString> emoji {
        { QStringLiteral("auto"), QStringLiteral("🕒") },
        { QStringLiteral("sky"), QStringLiteral("🌤️") },
        { QStringLiteral("meadow"), QStringLiteral("🌳") },
        { QStringLiteral("sunset"), QStringLiteral("🌇") },
        { QStringLiteral("night"), QStringLiteral("🌙") },
        { QStringLiteral("galaxy"), QStringLiteral("🌌") },
        { QStringLiteral("party"), QStringLiteral("🎉") },
        { QStringLiteral("flower"), QStringLiteral("🌸") },
        { QStringLiteral("crown"), QStringLiteral("👑") },
        { QStringLiteral("glasses"), QStringLiteral("👓") },
        { QStringLiteral("shades"), QStringLiteral("🕶️") },
        { QStringLiteral("bow"), QStringLiteral("🎀") },
        { QStringLiteral("scarf"), QStringLiteral("🧣") },
        { QStringLiteral("medal"), QStringLiteral("🏅") },
    };
    // An unknown item gives an empty string, and the page then shows its label without an emoji.
    return emoji.value(item);
}

std::optional<PetLangChip> petLangChip(const QString &code)
{
    static const QList<PetLangChip> chips {
        { QStringLiteral("de"), QStringLiteral("Deutsch"), QColor(0xFB, 0xBF, 0x24) },
        { QStringLiteral("en"), QStringLiteral("English"), QColor(0x38, 0xBD, 0xF8) },
        { QStringLiteral("zh"), QStringLiteral("中文"), QColor(0xF8, 0x71, 0x71) },
        { QStringLiteral("tr"), QStringLiteral("Türkçe"), QColor(0xF4, 0x3F, 0x5E) },
    };
    for (const PetLangChip &c : chips)
        if (c.code == code)
            return c;
    return std::nullopt;
}

double petBarFillPercent(double percent)
{
    // Infinity and NaN both end here as 3, so infinity does not fill the bar. Finite values are
    // held between 3 and 100, which leaves a sliver visible even at 0.
    if (!std::isfinite(percent))
        return 3;
    return std::max(3.0, std::min(100.0, percent));
}

// ---------------------------------------------------------------- the state

namespace {

const QStringList &wardrobeKeyOrder()
{
    // These are the keys that can be saved, in the order changedKeys() reports them. A new key
    // also needs a branch in original() and in current() or choice(), otherwise both sides read as
    // none and it never counts as changed.
    static const QStringList keys { QStringLiteral("name"), QStringLiteral("species"), QStringLiteral("skin"),
        QStringLiteral("theme"), QStringLiteral("hat"), QStringLiteral("face"), QStringLiteral("neck") };
    return keys;
}

// A text or a number of a server record as text; none for anything else or an empty text.
std::optional<QString> wardrobeTextValue(const QJsonValue &value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    // The default number format drops a trailing zero fraction, so 3.0 reads "3" and 2.5 reads
    // "2.5".
    if (value.isDouble())
        return QString::number(value.toDouble());
    return std::nullopt;
}

// original() and the constructor both use this, so a pet without a name starts with the fallback
// in the field and that alone is not a change.
QString wardrobeNameOf(const PetState &pet)
{
    const QString name = pet.name();
    return name.isEmpty() ? QStringLiteral("Quori") : name;
}

} // namespace

PetWardrobePageState::PetWardrobePageState(PetState pet, PetChangedCallback onPetChanged, QObject *parent)
    : QObject(parent)
    , m_pet(std::move(pet))
    , m_onPetChanged(std::move(onPetChanged))
{
    // m_pet has to be set before this, because original() reads it. Species and skin fall back to
    // a default there, while hat, face and neck stay optional because wearing nothing is a real
    // choice.
    m_name = wardrobeNameOf(m_pet);
    m_species = *original(QStringLiteral("species"));
    m_skin = *original(QStringLiteral("skin"));
    m_theme = *original(QStringLiteral("theme"));
    m_hat = original(QStringLiteral("hat"));
    m_face = original(QStringLiteral("face"));
    m_neck = original(QStringLiteral("neck"));
}

// Gives the saved value in the form that current() is compared with. Defaults are filled in here:
// a pet without a skin reads as navy, so choosing navy for it is no change.
std::optional<QString> PetWardrobePageState::original(const QString &key) const
{
    if (key == QLatin1String("name"))
        return wardrobeNameOf(m_pet);
    if (key == QLatin1String("species"))
        return petSpeciesOrPanda(m_pet.species());
    if (key == QLatin1String("skin"))
        return m_pet.skin().value_or(QStringLiteral("navy"));
    if (key == QLatin1String("theme"))
        return m_pet.theme();
    if (key == QLatin1String("hat"))
        return m_pet.hat();
    if (key == QLatin1String("face"))
        return m_pet.face();
    if (key == QLatin1String("neck"))
        return m_pet.neck();
    return std::nullopt;
}

std::optional<QString> PetWardrobePageState::current(const QString &key) const
{
    // The name is compared and sent trimmed, so adding a space at the end of a saved "Mia" leaves
    // nothing to save. m_name itself keeps the space, so typing a second word isn't disturbed.
    if (key == QLatin1String("name"))
        return m_name.trimmed();
    if (key == QLatin1String("species"))
        return m_species;
    if (key == QLatin1String("skin"))
        return m_skin;
    return choice(key);
}

std::optional<QString> PetWardrobePageState::choice(const QString &slot) const
{
    if (slot == QLatin1String("theme"))
        return m_theme;
    if (slot == QLatin1String("hat"))
        return m_hat;
    if (slot == QLatin1String("face"))
        return m_face;
    if (slot == QLatin1String("neck"))
        return m_neck;
    // An unknown slot reads the same as an empty one.
    return std::nullopt;
}

void PetWardrobePageState::setNameText(const QString &text)
{
    // The name field has the same limit, but cutting here keeps it for other callers too. Text
    // that equals the stored name after the cut emits nothing.
    const QString limited = text.left(maxNameLength);
    if (limited == m_name)
        return;
    m_name = limited;
    Q_EMIT changed();
}

void PetWardrobePageState::chooseSpecies(const QString &species)
{
    // Choices are frozen while a save runs, so what the page shows stays in step with what was
    // sent. Picking the current species again emits nothing.
    if (m_saving || species == m_species || !petWardrobeSpecies().contains(species))
        return;
    m_species = species;
    Q_EMIT changed();
}

void PetWardrobePageState::chooseSkin(const QString &skin)
{
    if (m_saving || skin == m_skin)
        return;
    const auto &skins = petWardrobeSkins();
    if (std::none_of(skins.begin(), skins.end(), [&](const PetSkinChoice &c) { return c.key == skin; }))
        return;
    m_skin = skin;
    Q_EMIT changed();
}

void PetWardrobePageState::chooseItem(const QString &slot, const std::optional<QString> &item)
{
    if (m_saving)
        return;
    if (slot == QLatin1String("theme")) {
        // A pet always has a theme, so none is refused here, while the other slots accept it as
        // taking the item off.
        if (!item || *item == m_theme)
            return;
        m_theme = *item;
    } else {
        // The slot name is turned into a pointer to its field, so one comparison and one
        // assignment serve all three. Any other slot gives null and is ignored.
        std::optional<QString> *target = slot == QLatin1String("hat") ? &m_hat
            : slot == QLatin1String("face")                         ? &m_face
            : slot == QLatin1String("neck")                         ? &m_neck
                                                                    : nullptr;
        // Two empty optionals are equal, so clearing a slot that is already empty emits nothing.
        if (!target || *target == item)
            return;
        *target = item;
    }
    Q_EMIT changed();
}

// Splits the key at its first colon and compares the value with the edited state. "species:fox" is
// chosen when the species is fox, and "hat:" when no hat is worn.
bool PetWardrobePageState::isChosen(const QString &key) const
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const QString kind = key.left(colon);
    const QString value = key.mid(colon + 1);
    const std::optional<QString> now = current(kind);
    return value.isEmpty() ? !now.has_value() : now == value;
}

void PetWardrobePageState::choose(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const QString kind = key.left(colon);
    const QString value = key.mid(colon + 1);
    // Species and skin have setters that check against fixed lists. Every other kind is taken as a
    // slot, where an empty value becomes none, so "neck:" takes the scarf off.
    if (kind == QLatin1String("species"))
        chooseSpecies(value);
    else if (kind == QLatin1String("skin"))
        chooseSkin(value);
    else
        chooseItem(kind, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

// Compares with the saved pet and not with the last click: going from crown to party and back to
// crown leaves nothing changed.
QStringList PetWardrobePageState::changedKeys() const
{
    QStringList out;
    for (const QString &key : wardrobeKeyOrder())
        if (current(key) != original(key))
            out << key;
    return out;
}

QJsonObject PetWardrobePageState::changedArgs() const
{
    QJsonObject args;
    for (const QString &key : changedKeys()) {
        const std::optional<QString> value = current(key);
        // A removed item is sent as an explicit null so that its key is still present. Taking the
        // crown off gives {"hat": null}, while an untouched hat is left out altogether.
        args.insert(key, value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
    }
    return args;
}

bool PetWardrobePageState::canSave() const
{
    // A blank name blocks saving even when something else has changed, and m_saving keeps a second
    // save from starting.
    return !m_saving && !m_name.trimmed().isEmpty() && !changedKeys().isEmpty();
}

// Combines the edited choices with the stage of the saved pet. Mood, time of day and weather are
// fixed, so the preview changes only with what the user picks.
PetAvatarLook PetWardrobePageState::previewLook() const
{
    PetAvatarLook l;
    l.size = 112;
    l.stage = m_pet.stage();
    l.mood = QStringLiteral("happy");
    l.asleep = false;
    l.hat = m_hat;
    l.face = m_face;
    l.neck = m_neck;
    l.species = m_species;
    l.skin = m_skin;
    l.timeOfDay = QStringLiteral("day");
    l.weather = QStringLiteral("clear");
    l.want = QStringLiteral("happy");
    l.language = QStringLiteral("de");
    l.noTouch = true;
    return l;
}

QCoro::Task<void> PetWardrobePageState::save()
{
    // The check is repeated here because a press can arrive after the button was last refreshed.
    // It has to come before m_saving is set, since canSave() is false from then on.
    if (!canSave())
        co_return;
    QPointer<PetWardrobePageState> self = this;
    m_saving = true;
    Q_EMIT changed();
    const QJsonObject args = changedArgs();
    // The callback is copied into the coroutine, so the saved pet still reaches its receiver if
    // the page closes during the request.
    const PetChangedCallback onPet = m_onPetChanged;
    try {
        const PetState saved = co_await PetService::act(QStringLiteral("customize"), args);
        if (onPet)
            onPet(saved);
        // The guard is tested after the callback, which may itself have led to the state being
        // deleted.
        if (self && self->m_close)
            self->m_close();
    } catch (...) {
        // The edited values are left as they are on failure, so the user can press save again
        // without choosing everything anew.
        if (self)
            showApiError(self->m_context, std::current_exception());
    }
    // Both outcomes come through here. Closing may already have deleted the state, hence another
    // test before the flag is cleared and the button is released.
    if (self) {
        self->m_saving = false;
        Q_EMIT self->changed();
    }
}

// ---------------------------------------------------------------- the page

namespace {

bool wardrobePersianUi()
{
    const UiLanguageState &ui = UiLanguageState::instance();
    // A Persian base language with an overlay code set does not count, and numbers then keep their
    // Western digits.
    return ui.lang() == Lang::fa && ui.overlayCode().isEmpty();
}

// A number as the header lines write it: Persian digits in Persian.
QString wardrobeNumber(qint64 n)
{
    const QString text = QString::number(n);
    return wardrobePersianUi() ? toPersianDigits(text) : text;
}

QLabel *wardrobeSectionTitle(const QString &key, QWidget *parent = nullptr)
{
    auto *l = kit::label(textFor(key), 13, 800, appPalette().text, parent);
    l->setObjectName(QStringLiteral("petSection_") + key);
    return l;
}

// The text of a key built from a server value; the fallback when no table knows the key, so an
// unknown value never shows as a raw key.
QString wardrobeTextOr(const QString &key, const QString &fallback)
{
    const QString text = textFor(key);
    // This relies on textFor() giving back the key itself when it finds no text. The page uses it
    // for closeness, style, rhythm and item names.
    return text == key ? fallback : text;
}

// A section: its title, then its content.
QWidget *wardrobeSection(const QString &titleKey, QWidget *content)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(wardrobeSectionTitle(titleKey, box));
    // Adding the content to the layout makes box its parent, so box deletes it from then on.
    col->addWidget(content);
    return box;
}

// A round colour dot before a skin chip's name.
class WardrobeSkinDot : public QWidget {
public:
    explicit WardrobeSkinDot(QColor colour, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        // The half-pixel inset leaves a circle 11 wide inside the 12 by 12 widget, so its smoothed
        // edge isn't cut off.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_colour;
};

// The inside of a chip: an optional dot, then the label.
QWidget *wardrobeChipBody(const QString &text, std::optional<QColor> dot = std::nullopt, std::optional<QColor> textColour = std::nullopt)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    if (dot)
        row->addWidget(new WardrobeSkinDot(*dot, body), 0, Qt::AlignVCenter);
    auto *l = kit::label(text, 12, 700, textColour.value_or(appPalette().text), body);
    l->setObjectName(QStringLiteral("chipLabel"));
    row->addWidget(l);
    return body;
}

} // namespace

// Builds the whole sheet once from the pet held by the state. Stage, age, growth, bond and
// languages are written here and stay as they are; refresh() only touches the preview, the tiles,
// the name field and the save button.
PetWardrobePage::PetWardrobePage(PetState pet, PetChangedCallback onPetChanged, QWidget *parent)
    : QWidget(parent)
    , m_state(new PetWardrobePageState(std::move(pet), std::move(onPetChanged), this))
{
    setObjectName(QStringLiteral("petWardrobePage"));
    m_state->setContext(this);
    m_state->setCloser([page = QPointer<PetWardrobePage>(this)] {
        if (page)
            closePetSheet(page);
    });
    const Palette &pal = appPalette();
    const PetState &p = m_state->pet();
    // The click handlers copy this guarded pointer, so a late call after the state is gone does
    // nothing.
    QPointer<PetWardrobePageState> state = m_state;
    // Sections are collected here from top to bottom and handed to the sheet together at the end.
    QList<QWidget *> children;

    // Header: the preview, then name, stage and age.
    auto *header = new QWidget;
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    m_preview = new PetAvatar(m_state->previewLook(), header);
    m_preview->setObjectName(QStringLiteral("petWardrobePreview"));
    m_preview->setFixedSize(112, 112);
    headRow->addWidget(m_preview, 0, Qt::AlignTop);
    auto *facts = new QWidget(header);
    auto *factCol = new QVBoxLayout(facts);
    factCol->setContentsMargins(0, 0, 0, 0);
    factCol->setSpacing(6);
    factCol->addWidget(kit::label(textFor(QStringLiteral("pet_name_label")), 12, 700, pal.textSecondary, facts));
    m_nameField = new QLineEdit(m_state->nameText(), facts);
    m_nameField->setObjectName(QStringLiteral("petNameField"));
    m_nameField->setMaxLength(PetWardrobePageState::maxNameLength);
    m_nameField->setStyleSheet(QStringLiteral("QLineEdit{border-radius:12px; padding:8px 12px;}"));
    // textEdited fires for typing but not for setText(), so when refresh() writes the field it
    // does not call back into the state.
    connect(m_nameField, &QLineEdit::textEdited, this, [state](const QString &text) {
        if (state)
            state->setNameText(text);
    });
    factCol->addWidget(m_nameField);
    // Texts are looked up for stages 1 to 6, so a stage of 0 reads as 1 and a stage of 9 as 6.
    const int stage = std::clamp(p.stage(), 1, 6);
    const qint64 stageCount = p.stageCount();
    auto *stageLine = kit::label(textFor(QStringLiteral("pet_stage_") + QString::number(stage)) + QStringLiteral(" · ")
            + textFor(QStringLiteral("pet_stage_of"), { { "n", wardrobeNumber(stage) }, { "m", wardrobeNumber(stageCount) } }),
        12, 700, pal.text, facts);
    stageLine->setObjectName(QStringLiteral("petStageLine"));
    stageLine->setWordWrap(true);
    factCol->addWidget(stageLine);
    // A negative age is shown as 0 days.
    auto *age = kit::label(textFor(QStringLiteral("pet_age_days"), { { "n", wardrobeNumber(std::max<qint64>(0, p.ageDays())) } }),
        12, 500, pal.textSecondary, facts);
    age->setObjectName(QStringLiteral("petAgeLine"));
    factCol->addWidget(age);
    factCol->addStretch();
    headRow->addWidget(facts, 1);
    children << header;

    // Growth.
    auto *growth = new QWidget;
    auto *growthCol = new QVBoxLayout(growth);
    growthCol->setContentsMargins(0, 0, 0, 0);
    growthCol->setSpacing(6);
    // progress() is a fraction, so it is scaled to percent for the lower limit and back again for
    // the bar: 0.42 stays 0.42, while 0.01 becomes 1, is lifted to 3 and fills 0.03.
    const double growthFill = petBarFillPercent(p.progress() * 100);
    auto *growthBar = new ProgressBar(growthFill / 100, pal.success, 10, growth);
    growthBar->setObjectName(QStringLiteral("petGrowthBar"));
    growthCol->addWidget(growthBar);
    auto *growthRow = new QHBoxLayout;
    QString toNext;
    if (const std::optional<qint64> to = p.stageTo()) {
        // With a target of 120 and a growth of 87.6, 32.4 are left and 32 is shown. Growth beyond
        // the target shows 0 instead of a negative number.
        const double left = std::max(0.0, double(*to) - p.growth());
        toNext = wardrobeNumber(qint64(std::llround(left))) + QLatin1Char(' ') + textFor(QStringLiteral("pet_to_next"));
    } else {
        toNext = textFor(QStringLiteral("pet_top_stage"));
    }
    auto *toNextLabel = kit::label(toNext, 11, 600, pal.textSecondary, growth);
    toNextLabel->setObjectName(QStringLiteral("petToNext"));
    growthRow->addWidget(toNextLabel);
    growthRow->addStretch();
    auto *known = kit::label(textFor(QStringLiteral("pet_words_known"), { { "n", wardrobeNumber(p.correctTotal()) } }), 11, 600,
        pal.textSecondary, growth);
    known->setObjectName(QStringLiteral("petWordsKnown"));
    growthRow->addWidget(known);
    growthCol->addLayout(growthRow);
    auto *hint = kit::label(textFor(QStringLiteral("pet_growth_hint")), 11, 400, pal.textMuted, growth);
    hint->setWordWrap(true);
    growthCol->addWidget(hint);
    children << growth;

    // Bond.
    auto *bondBody = new QWidget;
    auto *bondCol = new QVBoxLayout(bondBody);
    bondCol->setContentsMargins(0, 0, 0, 0);
    bondCol->setSpacing(8);
    bondCol->addWidget(wardrobeSectionTitle(QStringLiteral("pet_bond_title"), bondBody));
    auto *bondRow = new QHBoxLayout;
    bondRow->setSpacing(8);
    bondRow->addWidget(kit::label(QStringLiteral("❤️"), 14, 400, pal.text, bondBody));
    // bond() is passed on as a percentage already, unlike progress() above: 60 fills 0.6 of the
    // bar.
    const double bondFill = petBarFillPercent(p.bond());
    auto *bondBar = new ProgressBar(bondFill / 100, QColor(0xF4, 0x72, 0xB6), 8, bondBody);
    bondBar->setObjectName(QStringLiteral("petBondBar"));
    bondRow->addWidget(bondBar, 1);
    auto *closeness = kit::label(wardrobeTextOr(QStringLiteral("pet_close_") + p.closeness(), textFor(QStringLiteral("pet_close_friendly"))),
        12, 700, pal.text, bondBody);
    closeness->setObjectName(QStringLiteral("petCloseness"));
    bondRow->addWidget(closeness);
    bondCol->addLayout(bondRow);
    QString traitLine = wardrobeTextOr(QStringLiteral("pet_style_") + p.style(), textFor(QStringLiteral("pet_style_new")));
    if (const std::optional<QString> rhythm = p.rhythm()) {
        // An unknown rhythm comes back empty and is skipped together with its separator, so the
        // line never ends in a bare dot.
        const QString rhythmText = wardrobeTextOr(QStringLiteral("pet_rhythm_") + *rhythm, QString());
        if (!rhythmText.isEmpty())
            traitLine += QStringLiteral(" · ") + rhythmText;
    }
    if (p.isTeased())
        traitLine += QStringLiteral(" · ") + textFor(QStringLiteral("pet_teased"));
    auto *traits = kit::label(traitLine, 12, 500, pal.textSecondary, bondBody);
    traits->setObjectName(QStringLiteral("petTraits"));
    traits->setWordWrap(true);
    bondCol->addWidget(traits);
    children << new AppCard(bondBody, QMargins(14, 12, 14, 12));

    // Languages.
    const QList<QJsonObject> langs = p.langs();
    if (!langs.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(chips, 6, 6);
        for (const QJsonObject &entry : langs) {
            // Languages without a chip of their own are skipped instead of being shown as a raw
            // code.
            const std::optional<PetLangChip> chip = petLangChip(entry.value(QStringLiteral("lang")).toString());
            if (!chip)
                continue;
            QString text = chip->name;
            if (const std::optional<QString> level = wardrobeTextValue(entry.value(QStringLiteral("level"))))
                text += QStringLiteral(" · ") + localizeLooseDigits(*level);
            auto *pill = new StatPill(text, chip->colour, QString(), chips);
            pill->setObjectName(QStringLiteral("petLang_") + chip->code);
            flow->addWidget(pill);
        }
        children << wardrobeSection(QStringLiteral("pet_langs_title"), chips);
    }

    // Species.
    QList<QWidget *> speciesTiles;
    for (const QString &species : petWardrobeSpecies()) {
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        col->setContentsMargins(4, 6, 4, 6);
        col->setSpacing(4);
        PetAvatarLook look;
        look.size = 64;
        // Every species is shown still and at the same stage, whatever stage the pet itself has
        // reached, so the tiles compare like with like.
        look.stage = 6;
        look.species = species;
        look.skin = m_state->skin();
        look.still = true;
        look.noTouch = true;
        auto *avatar = new PetAvatar(look, body);
        avatar->setFixedSize(64, 64);
        col->addWidget(avatar, 0, Qt::AlignHCenter);
        auto *name = new ClampedText(textFor(QStringLiteral("pet_species_") + species), kit::font(11, 700), pal.text, 2, 1.0,
            Qt::AlignHCenter, body);
        col->addWidget(name);
        auto *tile = new CustomizeItemTile(m_state->isChosen(QStringLiteral("species:") + species), false, [state, species] {
            if (state)
                state->chooseSpecies(species);
        }, body, 0);
        tile->setObjectName(QStringLiteral("petSpecies_") + species);
        // Tiles are kept with their keys so that refresh() can mark the chosen ones. The avatars
        // are kept as well, because they wear the chosen skin and must follow it.
        m_tiles.append({ QStringLiteral("species:") + species, tile });
        m_speciesAvatars.append({ species, avatar });
        speciesTiles << tile;
    }
    children << wardrobeSection(QStringLiteral("pet_slot_species"), new TileGrid(speciesTiles, 3, 5, 8));

    // A wrapping row of choice chips under a section title; a chip's key says what it chooses.
    const auto chipSection = [&](const QString &titleKey, const QList<std::pair<QString, QWidget *>> &chips) {
        auto *wrap = new QWidget;
        auto *flow = new FlowLayout(wrap, 6, 6);
        for (const auto &[key, body] : chips) {
            // The key is copied into the handler, which runs long after the list of chips is gone.
            auto *tile = new CustomizeItemTile(m_state->isChosen(key), false, [state, key = key] {
                if (state)
                    state->choose(key);
            }, body, 0, wrap);
            // The colon becomes an underscore in the object name: "hat:crown" gives
            // petChoice_hat_crown, and the none chip gives petChoice_hat_.
            tile->setObjectName(QStringLiteral("petChoice_") + QString(key).replace(QLatin1Char(':'), QLatin1Char('_')));
            m_tiles.append({ key, tile });
            flow->addWidget(tile);
        }
        return wardrobeSection(titleKey, wrap);
    };

    // Skin.
    {
        QList<std::pair<QString, QWidget *>> chips;
        for (const PetSkinChoice &skin : petWardrobeSkins())
            chips.append({ QStringLiteral("skin:") + skin.key, wardrobeChipBody(textFor(QStringLiteral("pet_skin_") + skin.key), skin.dot) });
        children << chipSection(QStringLiteral("pet_slot_skin"), chips);
    }

    // Theme, hat, face, neck.
    for (const QString &slot : petWardrobeSlots()) {
        QList<std::pair<QString, QWidget *>> chips;
        // The none chip has a key with an empty value, such as "hat:". Themes don't get one, as
        // chooseItem() refuses an empty theme.
        if (slot != QLatin1String("theme"))
            chips.append({ slot + QLatin1Char(':'), wardrobeChipBody(QStringLiteral("✖️ ") + textFor(QStringLiteral("pet_none"))) });
        for (const QString &item : petWardrobeItems(p, slot)) {
            const QString emoji = petItemEmoji(item);
            // An item without a text or an emoji still gets a chip, labelled with its own key.
            const QString label = (emoji.isEmpty() ? QString() : emoji + QLatin1Char(' ')) + wardrobeTextOr(QStringLiteral("pet_item_") + item, item);
            chips.append({ slot + QLatin1Char(':') + item, wardrobeChipBody(label) });
        }
        children << chipSection(QStringLiteral("pet_slot_") + slot, chips);
    }

    // Takes what height is left, so the sections keep their own heights on a tall sheet.
    auto *filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    children << filler;

    // This handler only lasts until the refresh() at the end of the constructor, which sets it
    // again according to canSave().
    m_save = new AppButton(textFor(QStringLiteral("pet_save")), [state] {
        if (state)
            startDetached(state->save());
    }, BtnKind::primary);
    m_save->setObjectName(QStringLiteral("petSave"));
    m_save->setExpand(true);

    auto *sheet = new SheetHeader(textFor(QStringLiteral("pet_custom_title")), children, m_save, [this] { closePetSheet(this); });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(sheet);

    connect(m_state, &PetWardrobePageState::changed, this, &PetWardrobePage::refresh);
    // The signal only reports later changes, so the first fill is done by hand. Without it the
    // save button would start out active with nothing to save.
    refresh();
}

// Copies the whole state into the widgets after any change. It only reads the state, so it can't
// set off another round of signals.
void PetWardrobePage::refresh()
{
    m_preview->setLook(m_state->previewLook());
    for (const auto &[species, avatar] : m_speciesAvatars) {
        PetAvatarLook look = avatar->look();
        // Only a new skin gives the species avatars a new look, so typing a name does not touch
        // them.
        if (look.skin != m_state->skin()) {
            look.skin = m_state->skin();
            avatar->setLook(look);
        }
    }
    // All tiles are updated, since choosing one also has to clear the one chosen before.
    for (const auto &[key, tile] : m_tiles)
        tile->setSelected(m_state->isChosen(key));
    // The field is locked during a save because setNameText(), unlike the choose methods, does not
    // check for one.
    m_nameField->setEnabled(!m_state->isSaving());
    // Setting the text moves the cursor to the end and clears the undo history, so it is done only
    // when the two differ, for example after a cut.
    if (m_nameField->text() != m_state->nameText())
        m_nameField->setText(m_state->nameText());
    m_save->setLoading(m_state->isSaving());
    // When nothing can be saved the button gets an empty function, so a press has nothing to run.
    m_save->setOnPressed(m_state->canSave() ? std::function<void()>([state = QPointer<PetWardrobePageState>(m_state)] {
        if (state)
            startDetached(state->save());
    })
                                            : std::function<void()>());
}
