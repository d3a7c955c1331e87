#include "gallery_support.h"
#include "kit_support.h"
#include "pet_screens/pet_screens_pages.h"
#include "shell/onboarding_flow.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/kit/topic_art.h"
#include "ui/painters/arcade.h"
#include "ui/painters/feature_painters.h"
#include "ui/painters/flag_painter.h"
#include "ui/painters/home_card_painters.h"
#include "ui/painters/progress_chart.h"
#include "ui/painters/ring_painters.h"
#include "ui/painters/social_logo_painter.h"
#include "ui/values/digits.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

// Renders every painter and drawn element in Persian and English, light and dark, at pixel
// ratios 1 and 2, to build/gallery/<element>_<theme>_<lang>@<ratio>x.png for a look by eye; and
// the onboarding's language chooser with its flags.
class PainterGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gallery_data();
    void gallery();
    void onboardingLanguageChooser_data();
    void onboardingLanguageChooser();
};

namespace {
using gallerytest::column;
using gallerytest::Entry;
using gallerytest::pick;

// The drawings of a row sit on their middle line.
QWidget *centredRow(const QList<QWidget *> &items, int spacing = 10)
{
    return gallerytest::row(items, spacing, Qt::AlignVCenter);
}

// A fixed-size box that draws with a function.
class PaintBox : public QWidget {
public:
    PaintBox(QSize size, std::function<void(QPainter &, const QRectF &)> draw)
        : m_draw(std::move(draw))
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_draw(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter &, const QRectF &)> m_draw;
};

template <typename P> QWidget *box(QSize size, P painter)
{
    return new PaintBox(size, [painter](QPainter &p, const QRectF &r) { painter.paint(p, r); });
}

QWidget *painterCaption(const QString &text)
{
    return kit::label(text, 11, 700, appPalette().textMuted);
}

QList<Entry> entries()
{
    QList<Entry> out;
    out << Entry { "flags", { 640, 230 },
        [] {
            QList<QWidget *> chips, big;
            for (const char *code : { "de", "fa", "hi", "zh", "ar", "tr", "en", "xx" })
                chips << column(
                    { new LanguageFlagChip(QString::fromLatin1(code)), painterCaption(QString::fromLatin1(code)) }, 4);
            for (const char *code : { "de", "fa", "hi", "zh", "ar", "tr", "en" })
                big << box(QSize(75, 50), FlagPainter(QString::fromLatin1(code)));
            return column({ centredRow(chips, 14), centredRow(big, 8),
                centredRow({ box(QSize(13, 9), FlagPainter(QStringLiteral("de"))),
                               box(QSize(13, 9), FlagPainter(QStringLiteral("fa"))),
                               box(QSize(20, 13), FlagPainter(QStringLiteral("hi"))),
                               box(QSize(22, 11), FlagPainter(QStringLiteral("en"))) },
                    6) });
        } };
    out << Entry { "social_logos", { 560, 330 }, [] {
                      QList<QWidget *> rows;
                      for (int side : { 16, 24, 48, 96 }) {
                          QList<QWidget *> marks;
                          for (const char *s : { "telegram", "whatsapp", "instagram", "youtube" })
                              marks << new SocialLogo(QString::fromLatin1(s), side);
                          rows << centredRow(marks, side / 2);
                      }
                      return column(rows, 12);
                  } };
    out << Entry { "rings", { 640, 300 },
        [] {
            const Palette &pal = appPalette();
            return column(
                { centredRow({ new ProgressRing(0, pal.accent, 72, 7),
                      new ProgressRing(0.62, pal.accent, 72, 7, kit::label(localizeDigits(62), 15, 900, pal.text)),
                      new ProgressRing(1, pal.success, 72, 7),
                      box(QSize(120, 60), ProgressRingPainter(0.3, pal.gold, pal.border, 8)) }),
                    centredRow({ new AnswerRatioRing(7, 2, 1), new AnswerRatioRing(3, 1, 0),
                        new AnswerRatioRing(0, 3, 0), new AnswerRatioRing(0, 0, 0),
                        box(QSize(100, 100),
                            SplitRingPainter(1, 1, 4, QColor(0x58CC02), QColor(0xFB7185), pal.border)) }) });
        } };
    out << Entry { "readiness_ring", { 560, 200 }, [] {
                      const Palette &pal = appPalette();
                      const QColor track = pal.isDark ? QColor::fromRgba(0x14FFFFFF) : QColor::fromRgba(0x140F172A);
                      QList<QWidget *> rings;
                      const std::pair<int, QColor> scores[]
                          = { { 92, QColor(0x58CC02) }, { 67, QColor(0xA3E635) }, { 30, QColor(0xFB923C) } };
                      for (const auto &[score, colour] : scores) {
                          auto *ring = box(QSize(160, 160), ReadinessRingPainter(score / 100.0, colour, track));
                          auto *l = new QVBoxLayout(ring);
                          auto *text = kit::label(localizeDigits(score)
                                  + (uiLang() == Lang::fa ? QStringLiteral("٪") : QStringLiteral("%")),
                              26, 900, pal.text);
                          text->setAlignment(Qt::AlignCenter);
                          l->addWidget(text);
                          rings << ring;
                      }
                      return centredRow(rings, 16);
                  } };
    out << Entry { "category_wheel", { 720, 370 },
        [] {
            const Palette &pal = appPalette();
            const QColor base = pal.isDark ? QColor(0x12131C) : QColor(0xF1F3F9);
            QList<QColor> twelve;
            for (const char *c : { "#4F8EF7", "#F59E0B", "#EC4899", "#EF4444", "#10B981", "#8B5CF6", "#06B6D4",
                     "#64748B", "#F97316", "#0EA5E9", "#6366F1", "#D946EF" })
                twelve << QColor(QString::fromLatin1(c));
            const QList<QColor> four = twelve.mid(0, 4);
            return centredRow(
                { box(QSize(330, 330),
                      CategoryWheelPainter(std::make_shared<const QList<QColor>>(twelve), base, pal.border)),
                    column({ box(QSize(160, 160),
                                 CategoryWheelPainter(std::make_shared<const QList<QColor>>(four), base, pal.border)),
                        box(QSize(160, 160), CategoryWheelPainter(nullptr, base, pal.border)) }) });
        } };
    out << Entry { "pet_confetti", { 1290, 360 }, [] {
                      QList<QWidget *> frames;
                      for (qreal t : { 0.0, 0.1, 0.3, 0.8 })
                          frames << column({ box(QSize(300, 300), PetConfettiPainter(PetConfetti::easedAt(t))),
                                               painterCaption(QString::number(t)) },
                              2);
                      return centredRow(frames, 4);
                  } };
    out << Entry { "bubble_tail", { 360, 140 }, [] {
                      return new PaintBox(QSize(300, 100), [](QPainter &p, const QRectF &) {
                          p.setRenderHint(QPainter::Antialiasing);
                          p.fillRect(QRectF(0, 0, 300, 100), QColor(0x7DD3FC));
                          const QRectF bubble(60, 16, 180, 50);
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          p.drawRoundedRect(bubble, 18, 18);
                          p.setPen(QColor(0x1E293B));
                          p.setFont(kit::font(13, 700));
                          p.drawText(bubble, Qt::AlignCenter, QStringLiteral("Super!"));
                          BubbleTailPainter().paint(p, QRectF(bubble.center().x() - 7, bubble.bottom(), 14, 7));
                      });
                  } };
    out << Entry { "home_cards", { 720, 520 }, [] {
                      auto card = [](QSize size, std::function<void(QPainter &, const QRectF &)> draw) {
                          // The goal flag of the path drawing rises above its box, so each sits 24 into a white card.
                          return new PaintBox(size + QSize(48, 48), [size, draw](QPainter &p, const QRectF &r) {
                              p.setPen(QPen(QColor(0xE2E8F0), 1));
                              p.setBrush(Qt::white);
                              p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
                              draw(p, QRectF(QPointF(24, 24), QSizeF(size)));
                          });
                      };
                      auto dash = [](auto painter) {
                          return [painter](QPainter &p, const QRectF &r) { painter.paint(p, r); };
                      };
                      return column({ centredRow({ card({ 104, 104 }, dash(PlacementCardPainter())),
                                          card({ 110, 96 }, dash(WordOfDayCardPainter())),
                                          card({ 150, 84 }, dash(LearningPathCardPainter())) }),
                          centredRow({ card({ 156, 156 }, dash(PlacementCardPainter())),
                              card({ 220, 84 }, dash(LearningPathCardPainter())) }) });
                  } };
    out << Entry { "progress_chart", { 560, 800 }, [] {
                      auto labelled = [](QList<qreal> values) {
                          QStringList labels;
                          for (int i = 0; i < values.size(); ++i)
                              labels << localizeDigits(i + 1);
                          return new ProgressChart(
                              values, labels, [](int v) { return localizeDigits(v); },
                              [](int i) { return pick("امتیاز روز ", "Day ") + localizeDigits(i + 1); });
                      };
                      auto *twelve = labelled({ 3, 8, 5, 12, 0, 7, 15, 9, 22, 18, 4, 11 });
                      auto *picked = labelled({ 2, 4, 3, 6, 5, 7, 9 });
                      picked->setObjectName(QStringLiteral("picked"));
                      auto *sixty = labelled([] {
                          QList<qreal> v;
                          for (int i = 0; i < 60; ++i)
                              v << (i * 37 % 23) + i / 3;
                          return v;
                      }());
                      auto *single = labelled({ 7 });
                      auto *zeros = labelled({ 0, 0, 0, 0 });
                      return column({ twelve, picked, sixty, centredRow({ single, zeros }),
                                        new ProgressChart(QList<qreal> {}, {}, {}, {}) },
                          6);
                  } };
    out << Entry { "arcade_screen", { 760, 560 },
        [] {
            auto *page = new QWidget;
            new ArcadeBackground(QColor(0x8B5CF6), page);
            auto *col = new QVBoxLayout(page);
            col->setContentsMargins(20, 16, 20, 16);
            col->addWidget(new ArcadeTitle(pick("بازی‌های واژه", "Word games"), 30));
            QList<QWidget *> tiles;
            for (int v = 0; v <= 6; ++v)
                tiles << new MascotTile(v, v % 2 ? QStringLiteral("zh") : QStringLiteral("de"), v == 6);
            auto *grid = new QWidget;
            auto *g = new QGridLayout(grid);
            g->setSpacing(4);
            for (int i = 0; i < tiles.size(); ++i) {
                tiles[i]->setFixedSize(92, 118);
                g->addWidget(tiles[i], 0, i);
            }
            col->addWidget(grid);
            auto *owl = new OwlMascot(QStringLiteral("tr"));
            owl->setFixedSize(120, 120);
            auto *mascot = new ReactionMascot(QuoriReaction::cheer);
            mascot->setFixedSize(120, 120);
            col->addWidget(centredRow({ owl, mascot }));
            const Palette &pal = appPalette();
            auto icon = [&] { return new IconBadge(QStringLiteral("star"), pal.gold, 40); };
            col->addWidget(new SpotlightCard(icon(),
                pick("داستان‌های تعاملی با یک عنوان خیلی خیلی بلند که جا "
                     "نمی‌شود",
                    "Interactive stories with a very long title that cannot fit"),
                kit::label(pick("۱۲ داستان تازه", "12 new stories"), 12, 400, pal.textMuted),
                new IconView(QStringLiteral("chevron_right"), pal.textMuted, 18, true), [] {}));
            col->addWidget(new SpotlightCard(icon(), pick("دوستان", "Friends"),
                kit::label(pick("۳ درخواست", "3 requests"), 12, 400, pal.textMuted), nullptr, [] {}));
            col->addStretch();
            return page;
        } };
    out << Entry { "owl_mascot", { 960, 240 }, [] {
                      QList<QWidget *> owls;
                      for (const char *code : { "de", "zh", "en", "tr", "fa" }) {
                          auto *owl = new OwlMascot(QString::fromLatin1(code));
                          owl->setFixedSize(120, 120);
                          owls << column({ owl, painterCaption(QString::fromLatin1(code)) }, 2);
                      }
                      auto *big = new OwlMascot(QStringLiteral("de"));
                      big->setFixedSize(180, 180);
                      return centredRow(owls + QList<QWidget *> { big }, 6);
                  } };
    out << Entry { "reaction_mascot", { 480, 180 }, [] {
                      QList<QWidget *> pets;
                      for (QuoriReaction r : { QuoriReaction::cheer, QuoriReaction::calm, QuoriReaction::sorry }) {
                          auto *m = new ReactionMascot(r);
                          m->setFixedSize(130, 130);
                          pets << m;
                      }
                      return centredRow(pets, 16);
                  } };
    out << Entry { "arcade_title", { 620, 200 }, [] {
                      return column({ new ArcadeTitle(pick("قهرمان واژه‌ها", "Word champion"), 34),
                                        new ArcadeTitle(pick("دوئل", "Duel"), 22) },
                          16);
                  } };
    out << Entry { "topic_art", { 760, 500 }, [] {
                      auto *grid = new QWidget;
                      auto *g = new QGridLayout(grid);
                      g->setSpacing(10);
                      const std::pair<int, const char *> topics[] = { { 101, "" }, { 101, "Begrüßung" },
                          { 103, "Familienmitglieder" }, { 104, "Im Restaurant" }, { 107, "Verkehrsmittel" },
                          { 110, "Das Wetter" }, { 111, "Akkusativ" }, { 201, "" }, { 412, "var und yok" } };
                      int i = 0;
                      for (const auto &[id, name] : topics) {
                          auto *art = new TopicArt(id, QString::fromUtf8(name));
                          art->setFixedSize(230, 138);
                          g->addWidget(art, i / 3, i % 3);
                          ++i;
                      }
                      return grid;
                  } };
    return out;
}

QString galleryDir()
{
    return qvtest::buildPath("gallery");
}

// The widget over the page colour at a pixel ratio, saved as <name>_<theme>_<lang>@<ratio>x.png.
QString shoot(QWidget *page, const QString &name, bool dark, const QString &lang, qreal dpr, QSize size)
{
    page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    page->resize(size);
    // Shown (off screen) so every element gets its resize and show events as in the app.
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("gallery: %s was never shown", qPrintable(name));
    if (auto *l = page->layout())
        l->activate();
    QCoreApplication::processEvents();
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(appPalette().background);
    page->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    QDir().mkpath(galleryDir());
    const QString path = QStringLiteral("%1/%2_%3_%4@%5x.png")
                             .arg(galleryDir(), name, dark ? QStringLiteral("dark") : QStringLiteral("light"), lang)
                             .arg(int(dpr));
    img.save(path);
    return path;
}

void addVariants()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("dpr");
    for (const char *lang : { "fa", "en" })
        for (bool dark : { false, true })
            for (qreal dpr : { 1.0, 2.0 })
                QTest::addRow("%s %s @%dx", lang, dark ? "dark" : "light", int(dpr))
                    << QString::fromLatin1(lang) << dark << dpr;
}
} // namespace

void PainterGalleryTest::initTestCase()
{
    setReactionMascotFactory([](QuoriReaction reaction, int size) { return new PetMascot(reaction, size); });
    resetTopicArtForTest();
    // The topic pictures come from the shared index: load it first so the tiles draw at once.
    TopicArtIndex index;
    QVERIFY(kittest::start(topicArtIndex(), &index).wait());
    QVERIFY(!index.isEmpty());
}

void PainterGalleryTest::cleanupTestCase()
{
    setReactionMascotFactory({});
    resetTopicArtForTest();
}

void PainterGalleryTest::gallery_data()
{
    addVariants();
}

void PainterGalleryTest::gallery()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    QFETCH(qreal, dpr);
    kittest::Host host(QSize(300, 200), lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    for (const Entry &e : entries()) {
        auto *inner = new QWidget;
        auto *pad = new QVBoxLayout(inner);
        pad->setContentsMargins(16, 16, 16, 16);
        QWidget *content = e.make();
        pad->addWidget(content);
        if (QLatin1String(e.name) == QLatin1String("progress_chart")) {
            // Show a pick with its tooltip on the second chart.
            inner->resize(e.size);
            pad->activate();
            if (auto *picked = content->findChild<ProgressChart *>(QStringLiteral("picked"))) {
                picked->setTapClearMs(600000);
                const QPoint at(picked->width() * 5 / 6, 60);
                QTest::mousePress(picked, Qt::LeftButton, {}, at);
                QTest::mouseRelease(picked, Qt::LeftButton, {}, at);
            }
        }
        PageBackground page(inner);
        const QString path = shoot(&page, QString::fromLatin1(e.name), dark, lang, dpr, e.size);
        const QImage saved(path);
        QVERIFY2(!saved.isNull(), e.name);
        QCOMPARE(saved.size(), e.size * dpr);
    }
    setThemeBrightness(ThemeBrightness::dark);
}

void PainterGalleryTest::onboardingLanguageChooser_data()
{
    addVariants();
}

void PainterGalleryTest::onboardingLanguageChooser()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    QFETCH(qreal, dpr);
    kittest::Host host(QSize(300, 200), lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    OnboardingFlow flow([] {});
    // Every UI language's card carries its flag chip.
    for (const auto &o : OnboardingFlowState::uiOptions()) {
        QWidget *card = flow.option(o.code);
        QVERIFY2(card, qPrintable(o.code));
        auto *chip = card->findChild<LanguageFlagChip *>();
        QVERIFY2(chip, qPrintable(o.code));
        QCOMPARE(chip->language(), o.code);
    }
    const QString path = shoot(&flow, QStringLiteral("onboarding_ui_language"), dark, lang, dpr, QSize(480, 940));
    QVERIFY(!QImage(path).isNull());
    setThemeBrightness(ThemeBrightness::dark);
}

QV_TEST(PainterGalleryTest)
#include "painter_gallery_test.moc"
