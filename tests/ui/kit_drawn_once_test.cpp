// What the kit keeps between layouts and frames: a label's wrapped height, a framed avatar's face
// and a plain avatar's face. Whatever changes what they show is never answered from what was kept.
#include "support/qv_test.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/framed_avatar.h"
#include "ui/theme/palette.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

namespace {

QImage shot(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    w.render(&p);
    return image;
}

QImage filled(QColor colour)
{
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

std::unique_ptr<UserAvatar> avatarOf(const QString &kind, const QString &name)
{
    if (kind == QLatin1String("person"))
        return std::make_unique<PersonAvatar>(name, std::nullopt, 40);
    if (kind == QLatin1String("ring"))
        return std::make_unique<UserAvatar>(name, std::nullopt, 40, QColor(Qt::red));
    if (kind == QLatin1String("bigger"))
        return std::make_unique<UserAvatar>(name, std::nullopt, 48);
    return std::make_unique<UserAvatar>(name, std::nullopt, 40);
}

} // namespace

class KitDrawnOnceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { setThemeBrightness(ThemeBrightness::light); }
    void labelHeightFollowsEveryChange_data();
    void labelHeightFollowsEveryChange();
    void avatarFaceFollowsThemeAndPhoto();
    void plainAvatarsShareOnlyTheSameLook_data();
    void plainAvatarsShareOnlyTheSameLook();
};

void KitDrawnOnceTest::labelHeightFollowsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("longer text") << "text";
    QTest::newRow("bigger font") << "font";
    QTest::newRow("no more wrapping") << "wrap";
    QTest::newRow("margin") << "margin";
    QTest::newRow("contents margins") << "contents";
    QTest::newRow("indent") << "indent";
}

// Each row asks the label at a width, changes one thing, and asks again at the same width: the
// answer is a fresh label's with the same settings.
void KitDrawnOnceTest::labelHeightFollowsEveryChange()
{
    QFETCH(QString, change);
    const QString words = QStringLiteral("Ein Satz, der über mehrere Zeilen umbricht, wenn die Breite klein ist.");
    QLabel *label = kit::label(words, 13, 500, Qt::black);
    std::unique_ptr<QLabel> owner(label);
    label->setWordWrap(true);
    QLabel fresh(words);
    fresh.setTextFormat(Qt::PlainText);
    fresh.setFont(label->font());
    fresh.setWordWrap(true);
    const int width = 120;
    QCOMPARE(label->heightForWidth(width), fresh.heightForWidth(width));
    for (QLabel *l : {label, &fresh}) {
        if (change == QLatin1String("text"))
            l->setText(words + QLatin1Char(' ') + words);
        else if (change == QLatin1String("font")) {
            QFont f = l->font();
            f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 30);
            l->setFont(f);
        } else if (change == QLatin1String("wrap"))
            l->setWordWrap(false);
        else if (change == QLatin1String("margin"))
            l->setMargin(12);
        else if (change == QLatin1String("contents"))
            l->setContentsMargins(0, 20, 0, 20);
        else
            l->setIndent(40);
    }
    const int before = label->heightForWidth(width);
    QCOMPARE(before, fresh.heightForWidth(width));
    // Asked again, the same answer.
    QCOMPARE(label->heightForWidth(width), before);
}

// Two avatars of the same look share a face; the plate follows the theme, and a photo set later
// (or replaced) is what shows.
void KitDrawnOnceTest::avatarFaceFollowsThemeAndPhoto()
{
    setThemeBrightness(ThemeBrightness::light);
    FramedAvatarArgs args;
    args.avatarKey = QStringLiteral("cat");
    args.size = 40;
    FramedAvatar first(args), second(args);
    first.resize(40, 40);
    second.resize(40, 40);
    const QImage light = shot(first);
    QCOMPARE(shot(second), light);
    // Inside the ring, away from the emoji: the plate.
    const QPoint plate(int(FramedAvatar::ringWidth(40)) + 2, 20);
    QCOMPARE(light.pixelColor(plate), QColor(Qt::white));
    setThemeBrightness(ThemeBrightness::dark);
    QCOMPARE(shot(first).pixelColor(plate), QColor(0xFF131F24));

    first.setPicture(filled(Qt::red));
    QCOMPARE(shot(first).pixelColor(20, 20), QColor(Qt::red));
    first.setPicture(filled(Qt::blue));
    QCOMPARE(shot(first).pixelColor(20, 20), QColor(Qt::blue));
    // The other avatar still shows its emoji face.
    QCOMPARE(shot(second).pixelColor(plate), QColor(0xFF131F24));
}

void KitDrawnOnceTest::plainAvatarsShareOnlyTheSameLook_data()
{
    QTest::addColumn<QString>("firstKind");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<bool>("same");
    QTest::newRow("same name") << "plain" << "Sara" << "plain" << "Sara" << true;
    QTest::newRow("same initial") << "plain" << "Sara" << "plain" << "sam" << true;
    QTest::newRow("other initial") << "plain" << "Sara" << "plain" << "Mina" << false;
    QTest::newRow("persian initials") << "plain" << QStringLiteral("مریم") << "plain" << QStringLiteral("سارا") << false;
    QTest::newRow("person's border and colour") << "plain" << "Sara" << "person" << "Sara" << false;
    QTest::newRow("ring") << "ring" << "Sara" << "ring" << "Sara" << true;
    QTest::newRow("bigger") << "bigger" << "Sara" << "bigger" << "Sara" << true;
}

// Each pair is drawn from a fresh cache, then again in the other order from the kept faces: a
// kept face never stands in for another look.
void KitDrawnOnceTest::plainAvatarsShareOnlyTheSameLook()
{
    QFETCH(QString, firstKind);
    QFETCH(QString, firstName);
    QFETCH(QString, secondKind);
    QFETCH(QString, secondName);
    QFETCH(bool, same);
    QPixmapCache::clear();
    const auto first = avatarOf(firstKind, firstName);
    const auto second = avatarOf(secondKind, secondName);
    const QImage firstFresh = shot(*first);
    QPixmapCache::clear();
    const QImage secondFresh = shot(*second);
    QCOMPARE(firstFresh == secondFresh, same);
    QCOMPARE(shot(*second), secondFresh);
    QCOMPARE(shot(*first), firstFresh);
    // Something is drawn: the circle's tint (or the ring) near the top.
    QVERIFY(firstFresh.pixelColor(first->width() / 2, 3).alpha() > 0);
}

QV_TEST(KitDrawnOnceTest)
#include "kit_drawn_once_test.moc"
