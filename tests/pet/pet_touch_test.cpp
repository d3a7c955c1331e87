/*
 * Checks how the pet avatar answers taps, holds, hovering and accessibility presses. Some cases
 * show a real widget and send it mouse events; others take an avatar from the rig, call poke and
 * onHover on it directly and pass the time in through onTick. The results are read from the
 * avatar's state (queued clip, expression, emojis), from the look's callbacks and from the sounds
 * the rig collects. The rig is made before the avatar in each case, so it also outlives it.
 */
#include "pet_avatar_fixture.h"
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace pettouchtest {

using namespace petavatartest;

// A shown 100 px avatar; its clock is the fake one of the rig.
struct Shown {
    // Owns the avatar as its parent widget, so the avatar is deleted with it and never by hand.
    QWidget top;
    PetAvatar *avatar;
    // Overwrites the size in its own copy of the look. At 100 px one pixel is one percent of the
    // height, which lets the cases give positions as fractions.
    explicit Shown(PetAvatarLook look)
    {
        look.size = 100;
        avatar = new PetAvatar(std::move(look), &top);
        avatar->setGeometry(0, 0, 100, 100);
        top.resize(100, 100);
        top.show();
    }
    PetAvatarState *state() const { return avatar->state(); }
    // The fraction runs from the top down, at the middle of the width. It is rounded rather than
    // cut, since a product such as 100 * 0.29 comes out just under 29 and would land a pixel too
    // high.
    void tapAt(double fraction) const
    {
        QTest::mouseClick(avatar, Qt::LeftButton, {}, QPoint(50, int(std::lround(100 * fraction))));
    }
};

// Drops names that begin with a_ or e_ and keeps the others in order, repeats included, so a case
// can compare exact lists such as one tap.
QStringList touchSounds(const QStringList &sounds)
{
    QStringList out;
    for (const QString &s : sounds)
        if (!s.startsWith(QLatin1String("a_")) && !s.startsWith(QLatin1String("e_")))
            out << s;
    return out;
}

} // namespace pettouchtest

using namespace pettouchtest;

class PetTouchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zones_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("emote");
        // The first two rows close in on the border between head and middle, which lies above 40 %
        // and at or below 42 %. The emote does not tell all zones apart: middle and belly share
        // one, so the clip is compared too.
        QTest::newRow("40 % pats the head") << 0.40 << "headPat" << QStringLiteral("\U0001F49B");
        QTest::newRow("42 % is the middle") << 0.42 << "hop" << QStringLiteral("\U0001F49C");
        QTest::newRow("71 % tickles the belly") << 0.71 << "tickle" << QStringLiteral("\U0001F49C");
    }
    void zones()
    {
        QFETCH(double, at);
        QFETCH(QString, clip);
        QFETCH(QString, emote);
        Rig rig;
        int taps = 0;
        PetAvatarLook look;
        // Captures the local counter by reference, so the counter is declared before the avatar
        // and goes after it.
        look.onTap = [&] { ++taps; };
        Shown w(look);
        w.tapAt(at);
        QCOMPARE(w.state()->queuedClip(), clip);
        QCOMPARE(w.state()->rig().emojis.size(), 1);
        QCOMPARE(w.state()->rig().emojis.first().text, emote);
        QCOMPARE(taps, 1);
        QCOMPARE(touchSounds(rig.sounds), QStringList { QStringLiteral("tap") });
    }

    void accessibleButton()
    {
        Rig rig;
        PetAvatarLook look;
        // Looks like markup on purpose: the accessible name has to be this exact text, neither
        // rendered nor stripped.
        look.name = QStringLiteral("<b>Quori</b>");
        Shown w(look);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.avatar);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("<b>Quori</b>"));
        QVERIFY(a->actionInterface());
        // A press action has no position, so the avatar has to choose a zone itself.
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(w.state()->queuedClip(), QStringLiteral("hop")); // the middle
    }

    void untouchable_data()
    {
        QTest::addColumn<bool>("still");
        QTest::addColumn<bool>("noTouch");
        QTest::newRow("still") << true << false;
        QTest::newRow("noTouch") << false << true;
    }
    // Either flag alone is enough to switch off taps, holds and the accessible button.
    void untouchable()
    {
        QFETCH(bool, still);
        QFETCH(bool, noTouch);
        Rig rig;
        PetAvatarLook look;
        look.still = still;
        look.noTouch = noTouch;
        // A name is set, so the empty accessible name below comes from the flag and not from a
        // missing name.
        look.name = QStringLiteral("Quori");
        int taps = 0;
        look.onTap = [&] { ++taps; };
        Shown w(look);
        w.tapAt(0.5);
        // A separate press, because the click above has already been released and could no longer
        // show a running hold.
        QTest::mousePress(w.avatar, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!w.state()->isHoldRunning());
        QTest::mouseRelease(w.avatar, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps, 0);
        QVERIFY(!w.state()->queuedClip());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.avatar);
        QVERIFY(a->role() != QAccessible::Button);
        QVERIFY(a->state().invisible);
        QVERIFY(a->text(QAccessible::Name).isEmpty());
    }

    void dizzyAfterSixQuickPokes()
    {
        Rig rig(true);
        int poked = 0;
        PetAvatarLook look;
        look.onPoked = [&] { ++poked; };
        auto pet = rig.avatar(look);
        double elapsed = 1000;
        // poke takes no time of its own; the onTick calls move the time on between pokes.
        pet->onTick(elapsed);
        for (int i = 0; i < 5; ++i) {
            pet->poke(0.9);
            QCOMPARE(pet->queuedClip(), QStringLiteral("tickle"));
            elapsed += 300;
            pet->onTick(elapsed);
        }
        QCOMPARE(poked, 0);
        // The sixth poke comes at 2500, after five that were 300 ms apart from 1000 on. It alone
        // spins the pet and calls onPoked.
        pet->poke(0.9);
        QCOMPARE(pet->queuedClip(), QStringLiteral("spin"));
        QCOMPARE(pet->expressionOverride(), QStringLiteral("dizzy"));
        QCOMPARE(pet->rig().emojis.last().text, QStringLiteral("\U0001F4AB"));
        QCOMPARE(poked, 1);
        QCOMPARE(touchSounds(rig.sounds).last(), QStringLiteral("poke"));
        // Brackets the end of the dizzy look: still there 2590 ms after the sixth poke, gone at
        // 2610 ms.
        pet->onTick(elapsed + 2590);
        QCOMPARE(pet->expressionOverride(), QStringLiteral("dizzy"));
        pet->onTick(elapsed + 2610);
        QVERIFY(!pet->expressionOverride());
        // A new run starts: the next poke is the first again.
        pet->poke(0.9);
        QCOMPARE(pet->queuedClip(), QStringLiteral("tickle"));
        QCOMPARE(poked, 1);
    }

    // Ten pokes, 2500 ms apart, run from 1000 to 23500 and none of them spins the pet. The count
    // alone is not enough; the pokes must also follow each other quickly.
    void slowPokesNeverDizzy()
    {
        Rig rig(true);
        int poked = 0;
        PetAvatarLook look;
        look.onPoked = [&] { ++poked; };
        auto pet = rig.avatar(look);
        for (int i = 0; i < 10; ++i) {
            pet->onTick(1000 + 2500.0 * i);
            pet->poke(0.5);
            QVERIFY(pet->queuedClip() != QStringLiteral("spin"));
        }
        QCOMPARE(poked, 0);
    }

    // Seven pokes within 600 ms give seven head shakes and emotes but only two sounds, so the
    // sound is thinned out while the clip is not. Seven is also more than the six that make an
    // unlocked pet dizzy, yet onPoked is not called.
    void lockedShakesItsHead()
    {
        Rig rig(true);
        int poked = 0;
        PetAvatarLook look;
        look.locked = true;
        look.onPoked = [&] { ++poked; };
        auto pet = rig.avatar(look);
        pet->onTick(1000);
        for (int i = 0; i < 7; ++i) {
            pet->poke(0.3);
            QCOMPARE(pet->queuedClip(), QStringLiteral("shakeNo"));
            QCOMPARE(pet->rig().emojis.last().text, QStringLiteral("\U0001F4A2"));
            pet->onTick(1000 + 100.0 * (i + 1));
        }
        QCOMPARE(touchSounds(rig.sounds), (QStringList { QStringLiteral("poke"), QStringLiteral("poke") }));
        QCOMPARE(poked, 0);
    }

    void hug()
    {
        Rig rig;
        int taps = 0;
        PetAvatarLook look;
        look.onTap = [&] { ++taps; };
        Shown w(look);
        QTest::mousePress(w.avatar, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(w.state()->isHoldRunning());
        // The hug comes while the button is still down, and it already counts as the tap.
        QTRY_COMPARE(w.state()->queuedClip(), QStringLiteral("hug"));
        QCOMPARE(w.state()->rig().emojis.last().text, QStringLiteral("\U0001F49E"));
        QCOMPARE(w.state()->rig().emojis.last().x, 40.0);
        QCOMPARE(taps, 1);
        QTest::mouseRelease(w.avatar, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps, 1); // the release is not a poke
        QCOMPARE(w.state()->rig().emojis.size(), 1);
        // Only the release that ended the hug was swallowed; the next click is an ordinary poke
        // again.
        w.tapAt(0.5);
        QCOMPARE(taps, 2);
        // The hug moved the poke count as well: one for it and one for the click.
        QCOMPARE(w.state()->pokeCounter(), 2);
    }

    void pressOnSleepingPet()
    {
        Rig rig;
        int taps = 0;
        PetAvatarLook look;
        look.asleep = true;
        look.onTap = [&] { ++taps; };
        Shown w(look);
        QTest::mousePress(w.avatar, Qt::LeftButton, {}, QPoint(50, 85));
        // On a sleeping pet the hold runs out without a hug or a tap. The release is therefore not
        // swallowed as it is after a hug, and still counts as a poke at 85 %.
        QTRY_VERIFY(!w.state()->isHoldRunning());
        QCOMPARE(taps, 0);
        QTest::mouseRelease(w.avatar, Qt::LeftButton, {}, QPoint(50, 85));
        QCOMPARE(taps, 1);
        QCOMPARE(w.state()->queuedClip(), QStringLiteral("tickle"));
    }

    void emotesRise()
    {
        Rig rig;
        auto pet = rig.avatar();
        // Each new emote starts 3 further left than the one before, from 67 down to 52.
        const double xs[] = { 67, 64, 61, 58, 55, 52 };
        for (int i = 0; i < 6; ++i) {
            pet->poke(0.5);
            QCOMPARE(pet->rig().emojis.last().x, xs[i]);
        }
        // No time passes between the pokes, so an emote can leave only by being pushed out. Five
        // are kept, and the sixth removes the one at 67.
        QCOMPARE(pet->rig().emojis.size(), 5);
        QCOMPARE(pet->rig().emojis.first().x, 64.0); // the oldest pushed out
    }

    void hoverFeedsLastPointerOnce()
    {
        Rig rig;
        auto pet = rig.avatar();
        QVERIFY(!lastPointer().value());
        // The avatar fills in the pointer only while none is known: (10, 20) is taken, and the
        // later (50, 50) is not.
        pet->onHover(QPointF(10, 20), true);
        QVERIFY(lastPointer().value());
        QCOMPARE(lastPointer().value()->global, QPointF(10, 20));
        pet->onHover(QPointF(50, 50), true);
        QCOMPARE(lastPointer().value()->global, QPointF(10, 20)); // the app-level tracker owns it now
    }
};

QV_TEST(PetTouchTest)
#include "pet_touch_test.moc"
