// The pet walk: the table of things and the draw of four, their places, names and meanings,
// the reveals and strolls on the walk's clock, finding with the cheer and the one walk note,
// closing, the game pet's avatar preset, and the walk with two things found on screen.
#include "pet_fixture.h"
#include "pet_screens/pet_game_avatar.h"
#include "pet_screens/pet_game_common.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_walk.h"
#include "pet_screens/pet_walk_state.h"
#include "core/detached_task.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "support/widget_steps.h"
#include "ui/kit/overlays.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QSet>

using namespace pettest;

namespace {

const PetLook kWalkLook { "otter", std::optional<QString>("mint"), std::optional<QString>("cap"), std::nullopt,
    std::nullopt, 4, "tr" };

// A signed-in learner (7) on a walk whose timers run on manual time.
class WalkFixture : public Fixture {
public:
    explicit WalkFixture(const QString &talk = QStringLiteral("de"), const QString &ui = QStringLiteral("en"))
    {
        setUiLanguageCode(ui);
        AppState::instance().setUserAndNotify(userRecord(7));
        store().setUserId(7);
        server.on("pet_note", Reply::ok(named("Walked")));
        seedPetGameRandom(11);
        walk = std::make_unique<PetWalk>(talk, ui, kWalkLook, [this](const PetState &s) { handed << s.name(); });
        state()->timers().setManual(true);
        state()->setSoundHook([this](const QString &s) { sounds << s; });
        // The direction the app root gives every screen.
        walk->setLayoutDirection(ui == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        walk->resize(560, 640);
        walk->show();
        qvtest::settleEventsAndLayouts();
    }
    ~WalkFixture()
    {
        walk.reset();
        setUiLanguageCode(QStringLiteral("en"));
    }
    PetWalkState *state() const { return walk->state(); }
    void advance(qint64 ms) { state()->timers().advance(ms); }
    QString label(const char *name) const
    {
        qvtest::settleEventsAndLayouts();
        auto *l = qvtest::shown<QLabel>(walk.get(), QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    // Taps item i on the scene as a learner does.
    bool tapItem(int i)
    {
        qvtest::settleEventsAndLayouts();
        PetWalkItemButton *b = walk->scene()->itemButton(i);
        if (!b)
            return false;
        qvtest::tap(b);
        return true;
    }
    int gasps() const { return int(sounds.count("ask")); }

    std::unique_ptr<PetWalk> walk;
    QStringList handed;
    QStringList sounds;
};

QString walkPlain(QString s)
{
    return s.remove(QChar(0x200C)).remove(QChar(0x200F)).remove(QChar(0x2066)).remove(QChar(0x2069));
}

} // namespace

class PetWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table();
    void draw_data();
    void draw();
    void places();
    void namesAndMeanings_data();
    void namesAndMeanings();
    void revealsAndStrolls();
    void finding();
    void closing_data();
    void closing();
    void gameAvatar();
    void screens();
};

void PetWalkTest::table()
{
    const QList<WalkItem> &items = walkItems();
    QCOMPARE(items.size(), 12);
    QCOMPARE(items.first(), (WalkItem { "🌸", "die Blume", "the flower", "çiçek", "花", "گل", "flower", "Blume" }));
    QCOMPARE(items.at(9).tr, QStringLiteral("uğur böceği"));
    QCOMPARE(items.at(9).fa, QStringLiteral("کفشدوزک"));
    QCOMPARE(items.at(10).emoji, QString::fromUtf8("\u2600\uFE0F"));
    QCOMPARE(items.at(11).emoji, QString::fromUtf8("\U0001F43F\uFE0F"));
    QCOMPARE(items.at(11).de, QStringLiteral("das Eichhörnchen"));
    QSet<QString> emoji;
    for (const WalkItem &i : items)
        emoji.insert(i.emoji);
    QCOMPARE(emoji.size(), 12);
}

void PetWalkTest::draw_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QStringList>("nouns");
    QTest::newRow("always the first left") << QList<double> { 0, 0, 0, 0 }
                                           << QStringList { "flower", "mushroom", "butterfly", "apple" };
    QTest::newRow("always the last left (r just below 1)")
        << QList<double> { 0.9999, 0.9999, 0.9999, 0.9999 } << QStringList { "squirrel", "sun", "ladybird", "stone" };
    QTest::newRow("r of 1 is held to the last") << QList<double> { 1, 1, 1, 1 }
                                                << QStringList { "squirrel", "sun", "ladybird", "stone" };
    QTest::newRow("middles") << QList<double> { 0.5, 0.5, 0.5, 0.5 }
                             << QStringList { "snail", "leaf", "tree", "bird" };
}

void PetWalkTest::draw()
{
    QFETCH(QList<double>, draws);
    QFETCH(QStringList, nouns);
    int k = 0;
    const QList<WalkItem> drawn = drawWalkItems([&] { return draws.at(k++); });
    QStringList got;
    for (const WalkItem &i : drawn)
        got << i.enNoun;
    QCOMPARE(got, nouns);

    // With the shared generator: four different things, and two walks usually differ.
    QSet<QString> walks;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        seedPetGameRandom(seed);
        const QList<WalkItem> w = drawWalkItems(petGameRandom);
        QSet<QString> kinds;
        QString key;
        for (const WalkItem &i : w) {
            kinds.insert(i.emoji);
            key += i.emoji;
        }
        QCOMPARE(kinds.size(), 4);
        walks.insert(key);
    }
    QVERIFY(walks.size() > 1);
}

// The four things of a walk stand in four places on the grass, none over another or the pet.
void PetWalkTest::places()
{
    const double w = 560;
    QList<QRectF> boxes;
    for (int i = 0; i < 4; ++i) {
        const QPointF at = petwalk::itemPlace(i, w);
        boxes << QRectF(at.x(), petwalk::kSceneHeight - at.y() - petwalk::kItemSize, petwalk::kItemSize,
            petwalk::kItemSize);
    }
    QCOMPARE(petwalk::itemPlace(0, w), QPointF(0.08 * w, 224 * 0.14));
    QCOMPARE(petwalk::itemPlace(3, w), QPointF(0.8 * w, 224 * 0.12));
    QCOMPARE(petwalk::itemPlace(5, w), petwalk::itemPlace(1, w));
    const QRectF pet((w - 120) / 2, 224 - 4 - 120, 120, 120);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!boxes.at(i).intersects(pet));
        for (int j = i + 1; j < 4; ++j)
            QVERIFY2(!boxes.at(i).intersects(boxes.at(j)), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
    // On the walk itself each thing's button sits in its own place.
    WalkFixture f;
    f.advance(3 * petwalk::kRevealMs);
    qvtest::settleEventsAndLayouts();
    QSet<QPair<int, int>> at;
    for (int i = 0; i < 4; ++i) {
        PetWalkItemButton *b = f.walk->scene()->itemButton(i);
        QVERIFY(b);
        at.insert({ b->x(), b->y() });
    }
    QCOMPARE(at.size(), 4);
}

void PetWalkTest::namesAndMeanings_data()
{
    QTest::addColumn<QString>("talk");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("Turkish, Persian UI") << "tr" << "fa" << "çiçek" << "گل";
    QTest::newRow("Turkish, German UI") << "tr" << "de" << "çiçek" << "Blume";
    QTest::newRow("Turkish, English UI") << "tr" << "en" << "çiçek" << "flower";
    QTest::newRow("Turkish, Chinese UI") << "tr" << "zh" << "çiçek" << "flower";
    QTest::newRow("Turkish, Arabic UI") << "tr" << "ar" << "çiçek" << "flower";
    QTest::newRow("German, Persian UI") << "de" << "fa" << "die Blume" << "گل";
    QTest::newRow("English, German UI") << "en" << "de" << "the flower" << "Blume";
    QTest::newRow("Chinese, English UI") << "zh" << "en" << "花" << "flower";
}

// The card of a found thing: its name in the pet's language, its meaning in the UI's.
void PetWalkTest::namesAndMeanings()
{
    QFETCH(QString, talk);
    QFETCH(QString, ui);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    const WalkItem flower = walkItems().first();
    QCOMPARE(flower.name(talk), name);
    QCOMPARE(flower.meaning(ui), meaning);

    WalkFixture f(talk, ui);
    const WalkItem first = f.state()->items().first();
    QVERIFY(f.tapItem(0));
    QCOMPARE(walkPlain(f.label("petWalkName")), first.name(talk));
    QCOMPARE(walkPlain(f.label("petWalkMeaning")), walkPlain(first.meaning(ui)));
    auto *listen = qvtest::shown<QWidget>(f.walk.get(), "petWalkListen");
    QVERIFY(listen);
    QCOMPARE(listen->toolTip(), textFor("pet_voice_listen"));
}

// The first thing shows at once, the others 3.2, 6.4 and 9.6 s later; the pet strolls again every
// 5.2 s.
void PetWalkTest::revealsAndStrolls()
{
    WalkFixture f;
    QCOMPARE(f.state()->reaction(), (PetReaction { 1, "stroll" }));
    QCOMPARE(f.state()->shown(), 1);
    QVERIFY(f.walk->scene()->itemButton(0));
    QVERIFY(!f.walk->scene()->itemButton(1));
    QCOMPARE(f.label("petWalkProgress"), QStringLiteral("0 / 4 ") + textFor("pet_walk_found"));
    QCOMPARE(f.label("petWalkHint"), textFor("pet_walk_tap"));
    f.advance(petwalk::kRevealMs - 1);
    QCOMPARE(f.state()->shown(), 1);
    f.advance(1);
    QCOMPARE(f.state()->shown(), 2);
    QVERIFY(f.walk->scene()->itemButton(1));
    f.advance(2 * petwalk::kRevealMs);
    QCOMPARE(f.state()->shown(), 4);
    f.advance(10 * petwalk::kRevealMs);
    QCOMPARE(f.state()->shown(), 4);
    // 0.. 41.6 s: eight strolls after the first.
    QCOMPARE(f.state()->reaction(), (PetReaction { 9, "stroll" }));
    QCOMPARE(f.walk->scene()->avatar()->look().reaction, std::optional<PetReaction>(PetReaction { 9, "stroll" }));
}

// Found things leave the scene and show on the card; a second tap counts once; the fourth find
// cheers once after 600 ms and sends one walk note, whose pet goes to the opener.
void PetWalkTest::finding()
{
    WalkFixture f(QStringLiteral("de"), QStringLiteral("fa"));
    QCOMPARE(f.label("petWalkProgress"), QStringLiteral("\u200F۰ / ۴ ") + textFor("pet_walk_found"));
    f.advance(3 * petwalk::kRevealMs);
    const int start = f.state()->reaction().counter;
    PetWalkItemButton *first = f.walk->scene()->itemButton(0);
    QVERIFY(f.tapItem(0));
    QVERIFY(!f.walk->scene()->itemButton(0));
    // The same thing again (a second tap that reached it before it left, or a repeated signal).
    f.state()->onItemTap(0);
    qvtest::tap(first);
    QCOMPARE(f.state()->found().size(), 1);
    QCOMPARE(f.gasps(), 1);
    QCOMPARE(f.state()->reaction(), (PetReaction { start + 1, "gasp" }));
    QCOMPARE(f.label("petWalkProgress"), QStringLiteral("\u200F۱ / ۴ ") + textFor("pet_walk_found"));
    QVERIFY(!qvtest::shown<QWidget>(f.walk.get(), "petWalkHome"));
    for (int i = 1; i < 4; ++i)
        QVERIFY(f.tapItem(i));
    QVERIFY(f.state()->done());
    QCOMPARE(f.state()->found(), f.state()->items());
    QCOMPARE(f.label("petWalkProgress"), QStringLiteral("\u200F۴ / ۴ ") + textFor("pet_walk_found"));
    QVERIFY(qvtest::shown<QWidget>(f.walk.get(), "petWalkHome"));
    QTRY_COMPARE(f.server.count("pet_note"), 1);
    QCOMPARE(f.server.last("pet_note").json(), (QJsonObject { { "event", "walk" } }));
    QTRY_COMPARE(f.handed, QStringList { "Walked" });
    QCOMPARE(f.state()->reaction().clip, QStringLiteral("gasp"));
    f.advance(petwalk::kCheerDelayMs - 1);
    QCOMPARE(f.state()->reaction().clip, QStringLiteral("gasp"));
    f.advance(1);
    QCOMPARE(f.state()->reaction().clip, QStringLiteral("cheer"));
    QCOMPARE(f.sounds.count("level"), 1);
    // Later taps and redraws send nothing more.
    const int cheered = f.state()->reaction().counter;
    f.state()->onItemTap(3);
    f.walk->update();
    f.advance(petwalk::kStrollMs);
    QCOMPARE(f.sounds.count("level"), 1);
    QCOMPARE(f.state()->reaction(), (PetReaction { cheered + 1, "stroll" }));
    QCOMPARE(f.server.count("pet_note"), 1);
}

void PetWalkTest::closing_data()
{
    QTest::addColumn<bool>("beforeCheer");
    QTest::addColumn<QString>("button");
    QTest::newRow("closed on the way") << false << "close";
    QTest::newRow("closed between the last find and the cheer") << true << "close";
    QTest::newRow("home after the last find, before the cheer") << true << "petWalkHome";
}

// Closing the sheet stops every timer and the scenery; a cheer still due is skipped.
void PetWalkTest::closing()
{
    QFETCH(bool, beforeCheer);
    QFETCH(QString, button);
    Fixture f;
    setUiLanguageCode("en");
    AppState::instance().setUserAndNotify(userRecord(7));
    f.store().setUserId(7);
    f.server.on("pet_note", Reply::ok(named("Walked")));
    QWidget host;
    host.resize(800, 900);
    host.show();
    QPointer<PetWalk> walk;
    QStringList handed;
    startDetached(showPetSheet(&host, [&](std::function<void()>) -> QWidget * {
        walk = new PetWalk("de", "en", kWalkLook, [&](const PetState &s) { handed << s.name(); });
        walk->state()->timers().setManual(true);
        return walk;
    }));
    QTRY_VERIFY(walk && walk->isVisible());
    QPointer<PetWalkState> state = walk->state();
    QCOMPARE(state->timers().activeCount(), 2);
    QVERIFY(state->scenery());
    if (beforeCheer) {
        state->timers().advance(3 * petwalk::kRevealMs);
        for (int i = 0; i < 4; ++i)
            state->onItemTap(i);
        QCOMPARE(state->timers().activeCount(), 3);
        QTRY_COMPARE(f.server.count("pet_note"), 1);
    }
    const int reactions = state->reaction().counter;
    // The sheet's own close button, or the way home once everything is found.
    qvtest::settleEventsAndLayouts();
    QWidget *close = qvtest::shown<QWidget>(walk, button);
    QVERIFY(close);
    qvtest::tap(close);
    QVERIFY(state);
    QVERIFY(state->isDisposed());
    QCOMPARE(state->timers().activeCount(), 0);
    QCOMPARE(state->scenery()->state(), QAbstractAnimation::Stopped);
    state->timers().advance(petwalk::kCheerDelayMs + petwalk::kStrollMs);
    QCOMPARE(state->reaction().counter, reactions);
    QTRY_VERIFY(!walk);
    QVERIFY(!state);
    QVERIFY(ModalOverlay::openOn(&host).isEmpty());
    QCOMPARE(f.server.count("pet_note"), beforeCheer ? 1 : 0);
}

// The pet of every game: the look's pet, as given mood and reaction, by day in clear weather,
// content, clean, rested, and deaf to touches.
void PetWalkTest::gameAvatar()
{
    const PetAvatarLook l = petGameAvatarLook(kWalkLook, PetReaction { 3, "hop" }, 140, "ok");
    QCOMPARE(l.size, 140.0);
    QCOMPARE(l.stage, 4);
    QCOMPARE(l.species, std::optional<QString>("otter"));
    QCOMPARE(l.skin, std::optional<QString>("mint"));
    QCOMPARE(l.hat, std::optional<QString>("cap"));
    QVERIFY(!l.face && !l.neck);
    QCOMPARE(l.language, QStringLiteral("tr"));
    QCOMPARE(l.mood, QStringLiteral("ok"));
    QCOMPARE(l.reaction, std::optional<PetReaction>(PetReaction { 3, "hop" }));
    QCOMPARE(l.timeOfDay, QStringLiteral("day"));
    QCOMPARE(l.weather, QStringLiteral("clear"));
    QCOMPARE(l.want, QStringLiteral("happy"));
    QVERIFY(!l.asleep && !l.locked && !l.wander && !l.cranky && !l.teased && !l.still && !l.silent);
    QVERIFY(l.noTouch);
    QCOMPARE(l.wanderRange, 0.0);
    QCOMPARE(l.tiredness, 0.0);
    QCOMPARE(l.paleness, 0.0);
    QCOMPARE(l.dirt, 0.0);
    QCOMPARE(l.moodPercent, 50.0);
    QCOMPARE(l.bond, 30.0);
    QVERIFY(l.style.isEmpty());
    QVERIFY(!l.onTap && !l.onPoked && !l.walkTo && !l.name);
    QCOMPARE(l.frameCap, 0);
    QVERIFY(!l.pauseOffscreen);
    QCOMPARE(petGameAvatarLook(kWalkLook, {}, 120).mood, QStringLiteral("happy"));

    // The walk's pet takes no touches.
    WalkFixture f;
    QVERIFY(!f.walk->scene()->avatar()->isInteractive());
    QCOMPARE(f.walk->scene()->avatar()->look().size, petwalk::kAvatarSize);
}

// The walk with two things found, the card of the second, in Persian and English.
void PetWalkTest::screens()
{
    for (const char *lang : { "fa", "en" }) {
        WalkFixture f(QStringLiteral("de"), QString::fromLatin1(lang));
        f.advance(3 * petwalk::kRevealMs);
        QVERIFY(f.tapItem(0));
        QVERIFY(f.tapItem(2));
        qvtest::settleEventsAndLayouts();
        QVERIFY(QFile::exists(qvtest::saveScreenshot(f.walk.get(), "pet_walk_two_found", QString::fromLatin1(lang), QSize(640, 560))));
    }
}

QV_TEST(PetWalkTest)
#include "pet_walk_test.moc"
