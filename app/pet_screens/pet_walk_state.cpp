/*
 * Runs one walk of the pet: four things are drawn when the state is built, a repeating timer
 * reveals them one by one, and taps move them into the found list. Timer steps and taps end in the
 * changed signal, which tells a listener to read the getters again. start() sets the timers going
 * once. dispose() ends the walk for good by cancelling them and setting a flag that taps,
 * reactions and the note's reply check. The free functions supply the fixed table, the random draw
 * and the scene's geometry.
 */
#include "pet_screens/pet_walk_state.h"

#include "core/detached_task.h"
#include "pet_screens/pet_game_common.h"
#include "state/app_state.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

QString WalkItem::name(const QString &talkLang) const
{
    if (talkLang == QLatin1String("en"))
        return en;
    if (talkLang == QLatin1String("tr"))
        return tr;
    if (talkLang == QLatin1String("zh"))
        return zh;
    return de;
}

QString WalkItem::meaning(const QString &uiLang) const
{
    if (uiLang == QLatin1String("fa"))
        return fa;
    if (uiLang == QLatin1String("de"))
        return deNoun;
    return enNoun;
}

const QList<WalkItem> &walkItems()
{
    static const QList<WalkItem> table = [] {
        // The columns follow the field order of WalkItem, because the rows are turned into items
        // by position. Swapping two columns would compile and mix up the languages.
        const char *rows[][8] = {
            { "🌸", "die Blume", "the flower", "çiçek", "花", "گل", "flower", "Blume" },
            { "🍄", "der Pilz", "the mushroom", "mantar", "蘑菇", "قارچ", "mushroom", "Pilz" },
            { "🦋", "der Schmetterling", "the butterfly", "kelebek", "蝴蝶", "پروانه", "butterfly", "Schmetterling" },
            { "🍎", "der Apfel", "the apple", "elma", "苹果", "سیب", "apple", "Apfel" },
            { "🐦", "der Vogel", "the bird", "kuş", "鸟", "پرنده", "bird", "Vogel" },
            { "🍂", "das Blatt", "the leaf", "yaprak", "叶子", "برگ", "leaf", "Blatt" },
            { "🐌", "die Schnecke", "the snail", "salyangoz", "蜗牛", "حلزون", "snail", "Schnecke" },
            { "🌳", "der Baum", "the tree", "ağaç", "树", "درخت", "tree", "Baum" },
            { "🪨", "der Stein", "the stone", "taş", "石头", "سنگ", "stone", "Stein" },
            { "🐞", "der Marienkäfer", "the ladybird", "uğur böceği", "瓢虫", "کفشدوزک", "ladybird", "Marienkäfer" },
            // The sun and the squirrel keep their emoji variation selector (U+FE0F).
            { "\u2600\uFE0F", "die Sonne", "the sun", "güneş", "太阳", "خورشید", "sun", "Sonne" },
            { "\U0001F43F\uFE0F", "das Eichhörnchen", "the squirrel", "sincap", "松鼠", "سنجاب", "squirrel",
                "Eichhörnchen" },
        };
        QList<WalkItem> out;
        for (const auto &r : rows)
            out.append(WalkItem { QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                QString::fromUtf8(r[3]), QString::fromUtf8(r[4]), QString::fromUtf8(r[5]), QString::fromUtf8(r[6]),
                QString::fromUtf8(r[7]) });
        return out;
    }();
    return table;
}

QList<WalkItem> drawWalkItems(const std::function<double()> &random)
{
    // The pool is a copy, so taking things out leaves the shared table whole. Taking them out is
    // also what keeps the drawn things different.
    QList<WalkItem> pool = walkItems();
    QList<WalkItem> drawn;
    while (drawn.size() < 4 && !pool.isEmpty()) {
        const double r = random ? random() : 0.0;
        const qsizetype size = pool.size();
        // With 12 left, r = 0.5 picks index 6. An r of exactly 1.0 would give 12, so the clamp
        // brings it back to 11.
        const qsizetype i = std::clamp<qsizetype>(qsizetype(std::floor(r * double(size))), 0, size - 1);
        drawn.append(pool.takeAt(i));
    }
    return drawn;
}

namespace petwalk {

QPointF itemPlace(int index, double width)
{
    static constexpr double xs[] = { 0.08, 0.72, 0.2, 0.8 };
    static constexpr double ys[] = { 0.14, 0.3, 0.44, 0.12 };
    // The remainder keeps the sign in C++, so -1 % 4 is -1. Adding 4 and reducing again gives 3, a
    // valid array index.
    const int k = ((index % 4) + 4) % 4;
    return QPointF(width * xs[k], kSceneHeight * ys[k]);
}

double sceneryLeft(double value, double width)
{
    // The row slides left by 0.7 of the width per loop: at width 400 it goes from 40 to -240.
    return width * (0.1 - 0.7 * value);
}

const QStringList &sceneryRow()
{
    static const QStringList row {
        QStringLiteral("🌳"),
        QStringLiteral("🌲"),
        QStringLiteral("🌳"),
        QStringLiteral("🏡"),
        QStringLiteral("🌲"),
        QStringLiteral("🌳"),
        QStringLiteral("🌲"),
        QStringLiteral("🌳"),
    };
    return row;
}

} // namespace petwalk

PetWalkState::PetWalkState(
    QString talkLang, QString uiLang, std::function<void(const PetState &)> onPetChanged, QObject *parent)
    : QObject(parent)
    , m_talkLang(std::move(talkLang))
    , m_uiLang(std::move(uiLang))
    , m_onPetChanged(std::move(onPetChanged))
    , m_items(drawWalkItems(petGameRandom))
    , m_generation(AppState::instance().generation())
    , m_timers(new PetHomeTimers(this))
{
}

PetWalkState::~PetWalkState()
{
    dispose();
}

bool PetWalkState::isFound(int index) const
{
    // Found things are matched by value, not by index, which works because no thing is drawn
    // twice. An index out of range counts as not found.
    return index >= 0 && index < m_items.size() && m_found.contains(m_items.at(index));
}

QString PetWalkState::progressText() const
{
    return localizeDigits(int(m_found.size())) + QStringLiteral(" / ") + localizeDigits(int(m_items.size()))
        + QLatin1Char(' ') + textFor(QStringLiteral("pet_walk_found"));
}

bool PetWalkState::live() const
{
    return !m_disposed && AppState::instance().isCurrent(m_generation);
}

void PetWalkState::start()
{
    // Refusing to start after dispose() matters, since new timers would outlive its cancelAll().
    if (m_started || m_disposed)
        return;
    m_started = true;
    m_reaction = PetReaction { 1, QStringLiteral("stroll") };
    m_timers->start(petwalk::kStrollMs, [this] { react(QStringLiteral("stroll")); }, true);
    m_timers->start(
        petwalk::kRevealMs,
        [this] {
            // One thing is visible from the beginning, so the count reaches 4 after three reveals,
            // at about 9.6 s. Later ticks change nothing and stay silent.
            const int next = std::min(int(m_items.size()), m_shown + 1);
            if (next != m_shown) {
                m_shown = next;
                Q_EMIT changed();
            }
        },
        true);
    Q_EMIT changed();
}

QVariantAnimation *PetWalkState::scenery()
{
    // After dispose() no animation is created, so callers can get null if none was made before.
    if (!m_scenery && !m_disposed) {
        m_scenery = new QVariantAnimation(this);
        m_scenery->setStartValue(0.0);
        m_scenery->setEndValue(1.0);
        m_scenery->setDuration(petwalk::kSceneryMs);
        m_scenery->setLoopCount(-1);
        if (!kit::animationsOff())
            m_scenery->start();
    }
    return m_scenery;
}

double PetWalkState::sceneryValue() const
{
    if (!m_scenery || !m_scenery->currentValue().isValid())
        return 0.0;
    return m_scenery->currentValue().toDouble();
}

void PetWalkState::react(const QString &clip)
{
    if (m_disposed)
        return;
    // The counter rises with each reaction, so two strolls in a row still give different values.
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
    Q_EMIT changed();
}

void PetWalkState::sound(const QString &name)
{
    if (m_soundHook)
        m_soundHook(name);
    playPetSound(name);
}

void PetWalkState::onItemTap(int index)
{
    if (m_disposed || index < 0 || index >= m_items.size() || isFound(index))
        return;
    const WalkItem item = m_items.at(index);
    // The lists are updated before react() emits, so listeners already see the new find and the
    // new progress.
    m_found.append(item);
    m_lastFound = item;
    react(QStringLiteral("gasp"));
    sound(QStringLiteral("ask"));
    if (m_found.size() == m_items.size() && !m_done) {
        m_done = true;
        Q_EMIT changed();
        m_timers->start(petwalk::kCheerDelayMs, [this] {
            if (!live())
                return;
            react(QStringLiteral("cheer"));
            sound(QStringLiteral("level"));
        });
        // The note goes out at once and does not wait for the delayed cheer.
        startDetached(sendWalkNote());
    }
}

QCoro::Task<void> PetWalkState::sendWalkNote()
{
    // The state may be deleted while the reply is awaited, so it is reached through a guarded
    // pointer afterwards.
    QPointer<PetWalkState> self = this;
    try {
        const PetState pet = co_await PetService::act(QStringLiteral("note"), QJsonObject { { "event", "walk" } });
        if (self && self->live() && self->m_onPetChanged)
            self->m_onPetChanged(pet);
    } catch (...) {
        // The note is queued offline by the service; any other failure leaves the walk as it is.
    }
}

void PetWalkState::dispose()
{
    // The destructor calls this again after an explicit dispose(), so a second call must do
    // nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    m_timers->cancelAll();
    if (m_scenery)
        m_scenery->stop();
}
