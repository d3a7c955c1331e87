/*
 * Builds the drawing records of the pet species from ovals and path texts, and caches the paint
 * for each species and skin. Each builder starts with make, then sets head, face, body, limbs,
 * tail and mouth through small shape helpers, with mirrored deriving right-hand paths from
 * left-hand ones. table() runs the builders once, on first use, and owns the records from then on.
 * petSpeciesRecord looks one up, and petTintPaint joins its palette and accent with a skin tint.
 * All parts share one grid centred on x 50, with y growing downwards.
 */
#include "ui/learning/pet_drawing/pet_kinds.h"

#include "ui/learning/pet_drawing/pet_idle_plan.h"

#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace {

using S = PetShape;

// The shared proportions every species is built on: a big head over a small round body, so the
// fixed eye, brow, cheek and mouth places of the face fall inside the head.
struct Look {
    quint32 outline;
    double line = 1.4;
};

// The fill is a palette name rather than a colour, so the key must be one that make stores: fur,
// light, deep or gold. The outline, in contrast, is a fixed colour from the Look.
S fur(S s, const Look &k, const char *key = "fur")
{
    return std::move(s).filled(PetFill::shade(QString::fromLatin1(key))).stroked(k.outline, k.line).roundJoin();
}
// Takes a literal ARGB colour and adds no outline. Where the value repeats a palette colour, as
// the panda's patches repeat its deep 0xFF3B2F2A, the two must be edited together.
S flat(S s, quint32 argb) { return std::move(s).filled(argb); }
S soft(S s, const char *key = "light") { return std::move(s).filled(PetFill::softOf(QString::fromLatin1(key))); }
// One path text may hold several separate strokes, each starting with its own M, as the otter's
// four face lines do.
S lines(QString d, quint32 argb, double width)
{
    return S::pathOf(std::move(d)).noFill().stroked(argb, width).roundCap().roundJoin();
}
// Children are listed back to front, so a shape that has to cover another comes after it.
S grp(std::vector<S> c) { return S::groupOf(std::move(c)); }

// The x-mirror (about x 50) of a path text of absolute commands M, L, Q, C and Z.
QString mirrored(const QString &d)
{
    // Splits into single letters and plain decimals; a number like 1e3 would fall into three
    // tokens, so exponents must not appear.
    static const QRegularExpression token(QStringLiteral("[A-Za-z]|-?[0-9]*\\.?[0-9]+"));
    QStringList out;
    // Tells whether the next number is an x. Each letter resets it and each number flips it, which
    // works only for commands that take x, y pairs: V or A would get the wrong values mirrored.
    bool x = true;
    for (auto it = token.globalMatch(d); it.hasNext();) {
        const QString t = it.next().captured();
        if (t[0].isLetter()) {
            out << t;
            x = true;
            continue;
        }
        // "M26 94 Q14 100" becomes "M 74 94 Q 86 100". A negative x lands beyond 100, so -4 gives
        // 104.
        out << QString::number(x ? 100 - t.toDouble() : t.toDouble());
        x = !x;
    }
    return out.join(QLatin1Char(' '));
}

// belly scales both radii of the light patch and leaves the body itself alone: 0.9 turns 19 by 15
// into 17.1 by 13.5.
S defaultBody(const Look &k, double belly = 1)
{
    return grp({ fur(S::oval(50, 108, 30, 25), k), soft(S::oval(50, 113, 19 * belly, 15 * belly)) });
}
S defaultFoot(double cx, const Look &k, const char *key = "deep") { return fur(S::oval(cx, 129, 10, 6), k, key); }
// Only the left arm is written out, so one edit changes both sides. Its path starts at 26 94,
// close to the left wing pivot 27 96 set by make; moving one calls for a look at the other.
S defaultArm(bool left, const Look &k, const char *key = "fur")
{
    const QString d = QStringLiteral("M26 94 Q14 100 15 113 Q17 120 24 116 Q30 108 32 100 Z");
    return fur(S::pathOf(left ? d : mirrored(d)), k, key);
}

struct Builder {
    PetSpecies s;
    Look k;
};

// The eight colours are positional and of one type, so swapping two still compiles. Parts that a
// builder leaves alone, such as the ears of wave, cloud and frog, keep the defaults of PetSpecies.
std::unique_ptr<PetSpecies> make(const char *key, quint32 base, quint32 outline, quint32 line, quint32 accent,
    quint32 furC, quint32 light, quint32 deep, quint32 gold)
{
    auto s = std::make_unique<PetSpecies>();
    s->key = QString::fromLatin1(key);
    s->baseColor = base;
    s->outlineColor = outline;
    s->lineColor = line;
    s->accent = accent;
    s->palette = { { QStringLiteral("fur"), furC }, { QStringLiteral("light"), light }, { QStringLiteral("deep"), deep },
        { QStringLiteral("gold"), gold } };
    // Two x, y points, left then right, mirrored about x 50: 100 - 27 = 73.
    s->wingPivots = { 27, 96, 73, 96 };
    return s;
}

// Overwrites all four limbs, so a builder with a limb of its own must set it after this call, as
// the frog does with its feet.
void standardLimbs(PetSpecies &s, const Look &k, const char *footKey = "deep", const char *armKey = "fur")
{
    s.footLeft = defaultFoot(37, k, footKey);
    s.footRight = defaultFoot(63, k, footKey);
    s.wingLeft = defaultArm(true, k, armKey);
    s.wingRight = defaultArm(false, k, armKey);
}

std::unique_ptr<PetSpecies> panda()
{
    auto s = make("panda", 0xFFE6D6C4, 0xFF2A2230, 0xFF2A2230, 0xFF7A4A2A, 0xFFF5E6D4, 0xFFFFFBF5, 0xFF3B2F2A,
        0xFFF2B84B);
    const Look k { 0xFF2A2230 };
    s->ears = PetEars { { 23, 40, 77, 40 }, fur(S::oval(21, 35, 11, 10.5), k, "deep"),
        fur(S::oval(79, 35, 11, 10.5), k, "deep") };
    // The patches lie between the head oval and the light oval, which covers their lower inner
    // edges. Their path text stands here twice, once for each side.
    s->head = grp({ fur(S::oval(50, 61, 41, 30), k),
        flat(S::pathOf(QStringLiteral("M11 70 C7 52 25 42 39 49 C52 56 49 82 36 86 C22 90 13 82 11 70 Z")), 0xFF3B2F2A),
        flat(S::pathOf(mirrored(QStringLiteral("M11 70 C7 52 25 42 39 49 C52 56 49 82 36 86 C22 90 13 82 11 70 Z"))),
            0xFF3B2F2A),
        soft(S::oval(50, 80, 15, 10)) });
    s->face = grp({ flat(S::pathOf(QStringLiteral("M45.6 73.4 Q50 71.2 54.4 73.4 Q52.4 77.2 50 77.4 Q47.6 77.2 45.6 73.4 Z")),
                        0xFF2A2230),
        flat(S::oval(48.6, 73.6, 1.1, 0.6), 0x99FFFFFF) });
    s->body = grp({ fur(S::oval(50, 108, 30, 25), k), soft(S::oval(50, 114, 18, 14)),
        fur(S::pathOf(QStringLiteral("M24 95 Q50 86 76 95 Q70 100 50 98 Q30 100 24 95 Z")), k, "deep") });
    standardLimbs(*s, k, "deep", "deep");
    s->tail = fur(S::oval(78, 118, 7, 6.5), k);
    s->mouth = { 80.4, 5.5, 1.0, true, 0xFF2A2230 };
    return s;
}

std::unique_ptr<PetSpecies> wave()
{
    auto s = make("wave", 0xFF6658E6, 0xFF2A1F7A, 0xFF2A1F7A, 0xFF1FA7C9, 0xFF7466F0, 0xFFD9D6FF, 0xFF3E31B8,
        0xFF9DE7FF);
    const Look k { 0xFF2A1F7A };
    s->head = grp({ fur(S::pathOf(QStringLiteral(
                            "M28 40 C30 18 58 12 68 26 C72 32 68 38 62 37 C64 30 56 26 50 30 C44 34 40 38 28 40 Z")),
                        k, "gold"),
        fur(S::oval(50, 62, 41, 29), k), soft(S::oval(50, 81, 16, 8)) });
    s->face = grp({ flat(S::oval(50, 74.5, 2.6, 1.8), 0xFF2A1F7A), flat(S::oval(30, 84, 1.2, 1.2), 0xCCFFFFFF),
        flat(S::oval(70, 84, 1.2, 1.2), 0xCCFFFFFF), flat(S::oval(26, 80, 0.9, 0.9), 0xCCFFFFFF),
        flat(S::oval(74, 80, 0.9, 0.9), 0xCCFFFFFF) });
    s->body = grp({ fur(S::oval(50, 108, 30, 25), k), soft(S::oval(50, 113, 19, 15)),
        lines(QStringLiteral("M34 118 Q40 114 46 118 Q52 122 58 118 Q64 114 68 118"), 0x99FFFFFF, 1.4) });
    // The fin starts exactly at the shared left pivot 27 96, so the pivots from make fit it
    // unchanged.
    const QString fin = QStringLiteral("M27 96 Q10 98 8 112 Q18 112 24 108 Q30 104 32 100 Z");
    s->wingLeft = fur(S::pathOf(fin), k, "deep");
    s->wingRight = fur(S::pathOf(mirrored(fin)), k, "deep");
    s->footLeft = fur(S::oval(38, 130, 9, 5), k, "deep");
    s->footRight = fur(S::oval(62, 130, 9, 5), k, "deep");
    s->tail = fur(S::pathOf(QStringLiteral("M70 120 Q84 114 88 104 Q92 112 96 108 Q94 120 84 124 Q76 126 70 124 Z")), k,
        "deep");
    s->mouth = { 79.2, 5.0, 1.0, true, 0xFF2A1F7A };
    return s;
}

std::unique_ptr<PetSpecies> fox()
{
    auto s = make("fox", 0xFFE88A34, 0xFF6B2E10, 0xFF5A260C, 0xFF2E7D32, 0xFFF0963C, 0xFFFFF3E4, 0xFF9A4A1C,
        0xFFFFD08A);
    const Look k { 0xFF6B2E10 };
    const QString ear = QStringLiteral("M14 50 L17 10 L44 33 Z");
    const QString inner = QStringLiteral("M20 41 L22 20 L36 33 Z");
    // The dark tip starts at 17 10, the apex of the ear triangle. Moving that point means moving
    // the tip as well, in both of its path texts.
    s->ears = PetEars { { 26, 40, 74, 40 },
        grp({ fur(S::pathOf(ear), k), flat(S::pathOf(inner), 0xFFFFE2C4), flat(S::pathOf(QStringLiteral("M17 10 L19 22 L25 16 Z")), 0xFF5A260C) }),
        grp({ fur(S::pathOf(mirrored(ear)), k), flat(S::pathOf(mirrored(inner)), 0xFFFFE2C4),
            flat(S::pathOf(mirrored(QStringLiteral("M17 10 L19 22 L25 16 Z"))), 0xFF5A260C) }) };
    s->head = grp({ fur(S::oval(50, 61, 41, 30), k),
        soft(S::pathOf(QStringLiteral("M10 68 Q22 64 34 76 Q44 85 50 85 Q56 85 66 76 Q78 64 90 68 Q86 88 50 90 Q14 88 10 68 Z"))) });
    s->face = grp({ flat(S::oval(50, 74, 4, 2.8), 0xFF2A1408), flat(S::oval(48.8, 73.2, 1.2, 0.7), 0x99FFFFFF) });
    s->body = defaultBody(k);
    standardLimbs(*s, k, "deep", "fur");
    // The pale tip begins with the tail's own curve between 100 100 and 88 84, run backwards, so
    // their outer edges coincide. Change the two paths together.
    s->tail = grp({ fur(S::pathOf(QStringLiteral("M64 122 C76 126 96 120 100 100 C102 88 94 80 88 84 C90 96 80 108 64 112 Z")),
                        k),
        flat(S::pathOf(QStringLiteral("M88 84 C94 80 102 88 100 100 C96 98 90 94 88 84 Z")), 0xFFFFF3E4) });
    s->mouth = { 79.4, 5.0, 1.0, true, 0xFF4A1E08 };
    return s;
}

std::unique_ptr<PetSpecies> axolotl()
{
    auto s = make("axolotl", 0xFFF08DB6, 0xFF8E2350, 0xFF8E2350, 0xFF3B1C4A, 0xFFF7A1C4, 0xFFFFE3EE, 0xFFD9467E,
        0xFFFFD1DF);
    const Look k { 0xFF8E2350 };
    const QString gills = QStringLiteral("M18 48 C10 38 4 36 4 30 C10 31 16 40 21 46 Z");
    const QString gills2 = QStringLiteral("M14 58 C4 54 -4 54 -3 48 C3 47 10 52 15 55 Z");
    const QString gills3 = QStringLiteral("M15 67 C6 70 -2 74 -2 68 C2 63 10 63 15 64 Z");
    // Builds the three gills of one side as a group; the inner lambda mirrors each path for the
    // right side only.
    auto side = [&](bool left) {
        auto m = [&](const QString &d) { return left ? d : mirrored(d); };
        return grp({ fur(S::pathOf(m(gills)), k, "deep"), fur(S::pathOf(m(gills2)), k, "deep"),
            fur(S::pathOf(m(gills3)), k, "deep") });
    };
    s->ears = PetEars { { 17, 56, 83, 56 }, side(true), side(false) };
    s->head = grp({ fur(S::oval(50, 62, 42, 29), k), soft(S::oval(50, 82, 20, 8)) });
    s->face = grp({ flat(S::oval(44, 44, 1.4, 1.4), 0xFFD9467E), flat(S::oval(50, 42, 1.4, 1.4), 0xFFD9467E),
        flat(S::oval(56, 44, 1.4, 1.4), 0xFFD9467E) });
    s->body = defaultBody(k, 0.9);
    standardLimbs(*s, k, "fur", "fur");
    s->tail = grp({ fur(S::pathOf(QStringLiteral("M64 112 C80 110 96 104 104 94 C104 110 90 124 66 124 Z")), k),
        flat(S::pathOf(QStringLiteral("M74 112 C86 110 96 104 103 96 C102 104 96 110 86 114 Z")), 0x88FFFFFF) });
    s->mouth = { 79.0, 8.0, 0.9, false, 0xFF8E2350 };
    return s;
}

std::unique_ptr<PetSpecies> dragon()
{
    auto s = make("dragon", 0xFF3FB37C, 0xFF145237, 0xFF145237, 0xFFE0A020, 0xFF4FC48A, 0xFFE6F7B8, 0xFF23865A,
        0xFFFFC94A);
    const Look k { 0xFF145237 };
    const QString horn = QStringLiteral("M26 38 Q20 22 28 12 Q30 24 38 32 Z");
    s->ears = PetEars { { 31, 36, 69, 36 }, fur(S::pathOf(horn), k, "gold"), fur(S::pathOf(mirrored(horn)), k, "gold") };
    s->head = grp({ fur(S::pathOf(QStringLiteral("M44 32 L50 22 L56 32 Z")), k, "deep"), fur(S::oval(50, 61, 41, 30), k),
        soft(S::oval(50, 81, 17, 9)) });
    s->face = grp({ flat(S::oval(46, 74, 1.3, 0.9), 0xFF145237), flat(S::oval(54, 74, 1.3, 0.9), 0xFF145237) });
    s->body = grp({ fur(S::oval(50, 108, 30, 25), k), soft(S::oval(50, 113, 18, 16)),
        lines(QStringLiteral("M38 106 Q50 109 62 106 M36 114 Q50 117 64 114 M39 122 Q50 125 61 122"), 0xFFB7D98A, 1.2) });
    // Wings take the place of the arms here, so the feet are set one by one instead of through
    // standardLimbs.
    const QString wing = QStringLiteral("M28 96 C14 86 4 88 2 96 C8 96 10 100 8 104 C14 102 16 106 14 110 C20 106 26 104 30 102 Z");
    s->wingLeft = fur(S::pathOf(wing), k, "deep");
    s->wingRight = fur(S::pathOf(mirrored(wing)), k, "deep");
    s->footLeft = defaultFoot(37, k);
    s->footRight = defaultFoot(63, k);
    s->tail = grp({ fur(S::pathOf(QStringLiteral("M64 114 C78 118 90 114 96 104 C98 112 92 122 66 126 Z")), k),
        fur(S::pathOf(QStringLiteral("M92 106 L104 98 L100 112 Z")), k, "deep") });
    // The other builders leave wingSign at its PetSpecies default.
    s->wingSign = -1;
    s->mouth = { 79.6, 6.5, 1.0, false, 0xFF145237 };
    return s;
}

std::unique_ptr<PetSpecies> otter()
{
    auto s = make("otter", 0xFF9A6E4E, 0xFF4A3120, 0xFF4A3120, 0xFF3B2A20, 0xFFA77B5A, 0xFFF1DFC8, 0xFF6B4A33,
        0xFFE8B877);
    const Look k { 0xFF4A3120 };
    s->ears = PetEars { { 20, 44, 80, 44 }, grp({ fur(S::oval(18, 42, 7, 6.5), k), flat(S::oval(18, 42.5, 3.6, 3.2), 0xFF6B4A33) }),
        grp({ fur(S::oval(82, 42, 7, 6.5), k), flat(S::oval(82, 42.5, 3.6, 3.2), 0xFF6B4A33) }) };
    // This path is symmetric in itself and needs no mirrored half. To keep it so, paired x values
    // must add up to 100, like 16 and 84 or 30 and 70.
    s->head = grp({ fur(S::oval(50, 62, 40, 29), k),
        soft(S::pathOf(QStringLiteral("M16 76 Q30 68 50 72 Q70 68 84 76 Q80 89 50 90 Q20 89 16 76 Z"))) });
    s->face = grp({ flat(S::oval(50, 73.4, 4.6, 3.2), 0xFF2E1E14), flat(S::oval(48.6, 72.4, 1.3, 0.7), 0x99FFFFFF),
        lines(QStringLiteral("M36 80 L22 77 M36 83 L21 84 M64 80 L78 77 M64 83 L79 84"), 0xCC4A3120, 0.8) });
    s->body = defaultBody(k);
    standardLimbs(*s, k, "deep", "deep");
    s->tail = fur(S::pathOf(QStringLiteral("M62 120 C76 124 92 122 104 112 C100 124 84 132 62 130 Z")), k, "deep");
    s->mouth = { 79.0, 5.0, 1.0, true, 0xFF2E1E14 };
    return s;
}

std::unique_ptr<PetSpecies> cloud()
{
    auto s = make("cloud", 0xFFD2E6F6, 0xFF5B8DB8, 0xFF4A78A0, 0xFF3D7CC9, 0xFFE3F1FB, 0xFFFFFFFF, 0xFF8DBFE6,
        0xFFFFE58A);
    const Look k { 0xFF5B8DB8 };
    // The five small puffs come before the large oval, which hides the inner parts of their
    // outlines and leaves a scalloped rim.
    s->head = grp({ fur(S::oval(26, 44, 14, 12), k), fur(S::oval(50, 36, 17, 14), k), fur(S::oval(74, 44, 14, 12), k),
        fur(S::oval(14, 68, 10, 11), k), fur(S::oval(86, 68, 10, 11), k), fur(S::oval(50, 62, 40, 29), k),
        soft(S::oval(50, 52, 28, 14)) });
    s->face = grp({ flat(S::pathOf(QStringLiteral("M50 38 L51.2 41 L54 42 L51.2 43 L50 46 L48.8 43 L46 42 L48.8 41 Z")),
        0xFFFFD54A) });
    s->body = grp({ fur(S::oval(30, 112, 13, 12), k), fur(S::oval(70, 112, 13, 12), k), fur(S::oval(50, 108, 28, 23), k),
        soft(S::oval(50, 112, 18, 12)) });
    const QString puff = QStringLiteral("M27 98 Q10 96 12 108 Q16 116 26 110 Q32 106 32 100 Z");
    s->wingLeft = fur(S::pathOf(puff), k);
    s->wingRight = fur(S::pathOf(mirrored(puff)), k);
    s->footLeft = fur(S::oval(38, 129, 9, 6), k, "deep");
    s->footRight = fur(S::oval(62, 129, 9, 6), k, "deep");
    s->tail = fur(S::oval(80, 122, 8, 7), k);
    s->mouth = { 79.0, 5.0, 1.0, false, 0xFF3A5F86 };
    return s;
}

std::unique_ptr<PetSpecies> frog()
{
    auto s = make("frog", 0xFF5FB843, 0xFF24561A, 0xFF24561A, 0xFFB8860B, 0xFF6EC850, 0xFFE4F7C4, 0xFF3E8A2C,
        0xFFFFD75A);
    const Look k { 0xFF24561A };
    // The wide oval covers all but the tops of the two bulges, so the three outlines read as one
    // head.
    s->head = grp({ fur(S::oval(33.6, 58, 18, 17), k), fur(S::oval(66.4, 58, 18, 17), k), fur(S::oval(50, 68, 44, 23), k),
        soft(S::oval(50, 83, 24, 7)) });
    s->face = grp({ flat(S::oval(46, 75, 1.2, 0.9), 0xFF24561A), flat(S::oval(54, 75, 1.2, 0.9), 0xFF24561A) });
    s->body = grp({ fur(S::oval(50, 109, 30, 24), k), soft(S::oval(50, 114, 20, 14)),
        flat(S::oval(33, 102, 3, 2.4), 0x663E8A2C), flat(S::oval(68, 100, 2.4, 2), 0x663E8A2C) });
    standardLimbs(*s, k, "fur", "fur");
    const QString webbed = QStringLiteral("M26 132 Q28 124 37 124 Q46 124 48 132 L44 130 L41 133 L37 130 L33 133 L30 130 Z");
    // Replaces the oval feet that standardLimbs has just set; the arms from that call stay.
    s->footLeft = fur(S::pathOf(webbed), k, "deep");
    s->footRight = fur(S::pathOf(mirrored(webbed)), k, "deep");
    s->tail = flat(S::oval(72, 122, 5, 4), 0xFF3E8A2C);
    s->mouth = { 80.0, 10.0, 0.8, false, 0xFF24561A };
    return s;
}

// The hedgehog's spines: a zigzag ring around the back of the head.
QString spineRing()
{
    QString d;
    // Even, so both ends fall on the inner radius 42, and half of it is odd, so the middle point i
    // = 11 is a spine pointing straight up. The loop includes n: 23 points, 11 of them tips.
    const int n = 22;
    for (int i = 0; i <= n; ++i) {
        // With y growing downwards, angles between pi and 2 pi lie above the centre 50 66. 1.1 * i
        // comes first and is a double; i / n on its own would be integer division and stay 0 until
        // the last step.
        const double a = M_PI * (0.95 + 1.1 * i / n); // from the left side over the top to the right
        const double r = (i % 2) ? 52 : 42;
        // The factor 0.9 flattens the ring. i = 0 gives 8.5 71.9, i = 11 gives 50.0 19.2 and i =
        // 22 gives 91.5 71.9.
        const double x = 50 + std::cos(a) * r, y = 66 + std::sin(a) * r * 0.9;
        d += QStringLiteral("%1%2 %3 ").arg(i == 0 ? QStringLiteral("M") : QStringLiteral("L")).arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    }
    return d + QStringLiteral("L50 80 Z");
}

std::unique_ptr<PetSpecies> hedgehog()
{
    auto s = make("hedgehog", 0xFFDDB88C, 0xFF4E321C, 0xFF4E321C, 0xFF2A1C12, 0xFFE9C9A0, 0xFFFFF1DE, 0xFF7A5232,
        0xFFE8B15A);
    const Look k { 0xFF4E321C };
    s->ears = PetEars { { 24, 40, 76, 40 }, grp({ fur(S::oval(22, 38, 6.5, 6), k), flat(S::oval(22, 38.5, 3.2, 3), 0xFFE2A98A) }),
        grp({ fur(S::oval(78, 38, 6.5, 6), k), flat(S::oval(78, 38.5, 3.2, 3), 0xFFE2A98A) }) };
    // The ring is wider than the head oval and comes first, so only its spiky rim shows and its
    // closing point 50 80 stays hidden.
    s->head = grp({ fur(S::pathOf(spineRing()), k, "deep"), fur(S::oval(50, 62, 38, 29), k), soft(S::oval(50, 81, 15, 8)) });
    s->face = grp({ flat(S::oval(50, 74, 3.6, 2.8), 0xFF2A1C12), flat(S::oval(49, 73.2, 1, 0.6), 0x99FFFFFF) });
    s->body = grp({ fur(S::pathOf(QStringLiteral("M18 110 L14 100 L22 100 L20 90 L28 92 L30 84 L70 84 L72 92 L80 90 L78 100 L86 100 L82 110 Z")),
                        k, "deep"),
        fur(S::oval(50, 108, 28, 24), k), soft(S::oval(50, 113, 18, 14)) });
    standardLimbs(*s, k, "deep", "fur");
    s->tail = fur(S::oval(78, 120, 5, 4.5), k, "deep");
    s->mouth = { 79.2, 4.8, 1.0, false, 0xFF2A1C12 };
    return s;
}

// list and byKey hold plain pointers to the records in owned. Each record is its own heap object,
// so its address survives growth of the vector and a move of the table.
struct Table {
    QList<const PetSpecies *> list;
    QHash<QString, const PetSpecies *> byKey;
    std::vector<std::unique_ptr<PetSpecies>> owned;
};

const Table &table()
{
    static const Table t = [] {
        Table t;
        // This order is the order of petSpeciesList. Panda must stay first, because
        // petSpeciesRecord falls back to the first entry. A new builder needs the same signature,
        // and its key must also be in petSpeciesKeys, or petTintPaint will treat it as panda.
        for (auto make : { panda, wave, fox, axolotl, dragon, otter, cloud, frog, hedgehog }) {
            t.owned.push_back(make());
            t.list << t.owned.back().get();
            t.byKey.insert(t.owned.back()->key, t.owned.back().get());
        }
        return t;
    }();
    return t;
}

} // namespace

const QList<const PetSpecies *> &petSpeciesList() { return table().list; }

// An unknown key gives the panda record, so there is always a record to refer to; callers do not
// own it.
const PetSpecies &petSpeciesRecord(const QString &key)
{
    const Table &t = table();
    return *t.byKey.value(key, t.list.first());
}

const PetTintPaint &petTintPaint(const QString &species, const std::optional<QString> &skin)
{
    // Paints are held by pointer: a later insert may rearrange the hash, but the paint itself does
    // not move, so references returned earlier stay valid. Entries are not removed; the cache
    // grows by one for each new species and skin pair.
    static QHash<QString, std::shared_ptr<const PetTintPaint>> cache;
    // Resolving the name first lets all unknown species share the panda entries instead of adding
    // one each.
    const QString name = petSpeciesOrPanda(species);
    const QString key = name + QLatin1Char('/') + skin.value_or(QString());
    auto it = cache.find(key);
    if (it == cache.end()) {
        const PetSpecies &s = petSpeciesRecord(name);
        it = cache.insert(key, std::make_shared<const PetTintPaint>(s.palette, s.accent, petSkinTint(name, skin)));
    }
    return **it;
}
