/*
 * Draws one frame of the pet from the rig's current pose: paint() lays down the shadow, the pet,
 * the sleep letters and the floating emoji, in that order. The pet passes through drawPet to
 * drawBody, which calls drawHead and drawProps, in a design sheet 100 units wide and 128 high.
 * When a part scale is set, drawPart takes still pieces from an image store shared by the process,
 * under the moving transforms; otherwise the same callbacks draw paths. Sleep and paleness become
 * one colour matrix applied to a separate layer.
 */
#include "ui/learning/pet_drawing/pet_avatar_painter.h"

#include "ui/kit/kit_style.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QRadialGradient>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using S = PetShape;

S circle(double cx, double cy, double r) { return S::oval(cx, cy, r, r); }
S two(std::vector<S> shapes) { return S::groupOf({ S::groupOf(std::move(shapes)) }); }

// One side's lens and glint of the face pieces.
S lens(double cx, const char *glint, quint32 fill, double fillOpacity, quint32 ring, double ringWidth, double glintWidth,
    double glintOpacity)
{
    // The lens is centred on the eye and, at radius 15.2, just covers the white's 14.6. The inner
    // edges fall at 33.6 + 15.2 = 48.8 and 66.4 - 15.2 = 51.2, exactly the ends of the bridge
    // drawn by both face pieces.
    return S::groupOf({ circle(cx, 65.5, 15.2).filled(fill).fillAlpha(fillOpacity).stroked(ring, ringWidth),
        S::pathOf(QString::fromLatin1(glint)).noFill().stroked(0xFFFFFFFF, glintWidth).roundCap().strokeAlpha(glintOpacity) });
}

S flag(std::vector<S> inner)
{
    // The border is appended last so that it follows the flag's own fields. The matrix below moves
    // the 13 by 9 flag to (43.5, 105), which centres it on x = 50.
    inner.push_back(S::box(0, 0, 13, 9, 1.2).noFill().stroked(0xFF0F172A, 0.6).strokeAlpha(0.55));
    return two({ S::groupOf(std::move(inner)).matrix({ 1, 0, 0, 1, 43.5, 105 }) });
}

S stripes(quint32 a, quint32 b, quint32 c)
{
    return S::groupOf({ S::box(0, 0, 13, 3).filled(a), S::box(0, 3, 13, 3).filled(b), S::box(0, 6, 13, 3).filled(c) });
}

// Hat, face and neck keys come from petHatKey, petFaceKey and petNeckKey, and the drawing code
// dereferences those lookups without a test, so a key renamed here has to be renamed there too.
// Stage and head marks exist for some stages and are looked up with a null test, so a stage
// without an entry draws no mark.
QHash<QString, PetShape> buildAccessories()
{
    QHash<QString, PetShape> m;
    m.insert(QStringLiteral("hat_party"),
        two({ S::pathOf(QStringLiteral("M37 47 L63 47 L50 12 Z")).filled(0xFFF472B6).stroked(0xFFBE185D, 1).roundJoin(),
            circle(46, 36, 2).filled(0xFFFDE047), circle(53, 28, 1.8).filled(0xFF38BDF8),
            circle(50, 40, 1.6).filled(0xFFFFFFFF), circle(50, 11.5, 3.4).filled(0xFFFDE047).stroked(0xFFCA8A04, 0.8) }));
    m.insert(QStringLiteral("hat_crown"),
        two({ S::pathOf(QStringLiteral("M34 47 L34 28 L42 37 L50 23 L58 37 L66 28 L66 47 Z"))
                  .filled(0xFFFBBF24)
                  .stroked(0xFFB45309, 1.2)
                  .roundJoin(),
            S::box(34, 42, 32, 5).filled(0xFFF59E0B).stroked(0xFFB45309, 1),
            circle(50, 35, 2.4).filled(0xFFEF4444).stroked(0xFF7F1D1D, 0.6), circle(41, 40, 1.6).filled(0xFF38BDF8),
            circle(59, 40, 1.6).filled(0xFF34D399) }));
    {
        std::vector<S> petals;
        // Each row is a rotation matrix, in steps of 72 degrees: cos 72 = 0.309 and sin 72 =
        // 0.9511, cos 144 = -0.809 and sin 144 = 0.5878. They turn one petal, drawn above the
        // origin, around the flower's centre.
        const std::array<std::array<double, 6>, 5> turns = { { { 1, 0, 0, 1, 0, 0 }, { 0.309, 0.9511, -0.9511, 0.309, 0, 0 },
            { -0.809, 0.5878, -0.5878, -0.809, 0, 0 }, { -0.809, -0.5878, 0.5878, -0.809, 0, 0 },
            { 0.309, -0.9511, 0.9511, 0.309, 0, 0 } } };
        for (const auto &t : turns)
            petals.push_back(S::oval(0, -5.2, 3.3, 4.4).filled(0xFFF9A8D4).stroked(0xFFDB2777, 0.6).matrix(t));
        // The middle disc comes after the petals so that it covers their inner ends; the whole
        // flower is then moved from the origin to (68, 45).
        petals.push_back(circle(0, 0, 2.6).filled(0xFFFDE047).stroked(0xFFCA8A04, 0.6));
        m.insert(QStringLiteral("hat_flower"), two({ S::groupOf(std::move(petals)).matrix({ 1, 0, 0, 1, 68, 45 }) }));
    }
    m.insert(QStringLiteral("face_shades"),
        two({ lens(33.6, "M25.6 58.5 q4 -4 9 -3", 0xFF0B1020, 0.9, 0xFFFBBF24, 1.6, 1.6, 0.7),
            lens(66.4, "M58.400000000000006 58.5 q4 -4 9 -3", 0xFF0B1020, 0.9, 0xFFFBBF24, 1.6, 1.6, 0.7),
            S::pathOf(QStringLiteral("M48.8 65.5 L51.2 65.5")).noFill().stroked(0xFFFBBF24, 2) }));
    m.insert(QStringLiteral("face_glasses"),
        two({ lens(33.6, "M25.6 58.5 q4 -4 9 -3", 0x12FFFFFF, 1, 0xFFF8FAFC, 1.7, 1.4, 0.55),
            lens(66.4, "M58.400000000000006 58.5 q4 -4 9 -3", 0x12FFFFFF, 1, 0xFFF8FAFC, 1.7, 1.4, 0.55),
            S::pathOf(QStringLiteral("M48.8 65.5 L51.2 65.5")).noFill().stroked(0xFFF8FAFC, 1.8) }));
    // The stripes are strokes only: their default black fill encloses no area.
    m.insert(QStringLiteral("neck_scarf"),
        two({ S::pathOf(QStringLiteral("M20 84 Q50 96 80 84 L80 91 Q50 103 20 91 Z")).filled(0xFFEF4444).stroked(0xFF991B1B, 0.9),
            S::pathOf(QStringLiteral("M30 90 l0 8 M42 94 l0 8 M58 94 l0 8 M70 90 l0 8")).stroked(0xFFFECACA, 1.2),
            S::pathOf(QStringLiteral("M66 92 l5 12 l-8 1 Z")).filled(0xFFEF4444).stroked(0xFF991B1B, 0.9).roundJoin() }));
    m.insert(QStringLiteral("neck_medal"),
        two({ S::pathOf(QStringLiteral("M43 84 L50 95 L57 84 L53 84 L50 89 L47 84 Z")).filled(0xFF38BDF8).stroked(0xFF0369A1, 0.8),
            circle(50, 97, 4.4).filled(0xFFFBBF24).stroked(0xFFB45309, 1),
            S::pathOf(QStringLiteral("M50 94.2 l1 2 l2.2 .3 l-1.6 1.5 l.4 2.2 l-2 -1.1 l-2 1.1 l.4 -2.2 l-1.6 -1.5 l2.2 -.3 Z"))
                .filled(0xFFB45309) }));
    m.insert(QStringLiteral("neck_bow"),
        two({ S::pathOf(QStringLiteral("M50 92 L38 86 L38 98 Z")).filled(0xFFEC4899).stroked(0xFF9D174D, 0.9).roundJoin(),
            S::pathOf(QStringLiteral("M50 92 L62 86 L62 98 Z")).filled(0xFFEC4899).stroked(0xFF9D174D, 0.9).roundJoin(),
            circle(50, 92, 3).filled(0xFFF472B6).stroked(0xFF9D174D, 0.9) }));
    m.insert(QStringLiteral("stage_3"),
        two({ S::pathOf(QStringLiteral("M33 88 Q50 95 67 88 L63.5 111 Q50 117 36.5 111 Z"))
                  .filled(0xFFF8FAFC)
                  .stroked(0xFF94A3B8, 1)
                  .roundJoin(),
            S::pathOf(QStringLiteral("M36 109.6 Q50 115 64 109.6")).noFill().stroked(0xFF38BDF8, 1.6).dash(),
            circle(50, 100, 3.4).filled(0xFF38BDF8).stroked(0xFF0369A1, 0.7), circle(49, 99, 1).filled(0xFFFFFFFF).alpha(0.8) }));
    m.insert(QStringLiteral("stage_4"),
        two({ S::pathOf(QStringLiteral("M33 88 Q30 100 31 114")).noFill().stroked(0xFF1E3A8A, 4.6).roundCap(),
            S::pathOf(QStringLiteral("M67 88 Q70 100 69 114")).noFill().stroked(0xFF1E3A8A, 4.6).roundCap(),
            S::pathOf(QStringLiteral("M33 88 Q30 100 31 114")).noFill().stroked(0xFF3B82F6, 2.8).roundCap(),
            S::pathOf(QStringLiteral("M67 88 Q70 100 69 114")).noFill().stroked(0xFF3B82F6, 2.8).roundCap(),
            S::box(28.6, 101, 5, 3.4, 1).filled(0xFFFBBF24).stroked(0xFFB45309, 0.6),
            S::box(66.4, 101, 5, 3.4, 1).filled(0xFFFBBF24).stroked(0xFFB45309, 0.6) }));
    m.insert(QStringLiteral("head_2"),
        two({ S::oval(50, 84, 6.4, 4).filled(0xFFFBCFE8).stroked(0xFFDB2777, 1), circle(50, 84, 2.2).filled(0xFFF472B6),
            circle(50, 89.4, 2.6).noFill().stroked(0xFFDB2777, 1.2),
            S::oval(47.6, 82.6, 1.6, 0.8).filled(0xFFFFFFFF).alpha(0.7) }));
    m.insert(QStringLiteral("head_5"),
        two({ S::pathOf(QStringLiteral("M15 64 C12 18 88 18 85 64")).noFill().stroked(0xFF0F4F4A, 5.4).roundCap(),
            S::pathOf(QStringLiteral("M15 64 C12 18 88 18 85 64")).noFill().stroked(0xFF14B8A6, 3.4).roundCap(),
            S::box(7, 54, 12, 22, 5.5).filled(0xFF14B8A6).stroked(0xFF0F4F4A, 1.2),
            S::box(81, 54, 12, 22, 5.5).filled(0xFF14B8A6).stroked(0xFF0F4F4A, 1.2),
            S::box(9, 57, 3, 12, 1.5).filled(0xFFFFFFFF).alpha(0.4), S::box(83, 57, 3, 12, 1.5).filled(0xFFFFFFFF).alpha(0.4) }));
    m.insert(QStringLiteral("flag_de"), flag({ stripes(0xFF111827, 0xFFDC2626, 0xFFFBBF24) }));
    m.insert(QStringLiteral("flag_en"), flag({ stripes(0xFF1D4ED8, 0xFFFFFFFF, 0xFFDC2626) }));
    // The crescent is a white disc with a smaller red one laid over it, shifted right. On the left
    // the white starts at 2.1 and the red at 3.4, which leaves 1.3 units of white; on the right
    // the red reaches past the white, so the crescent opens there.
    m.insert(QStringLiteral("flag_tr"),
        flag({ S::box(0, 0, 13, 9).filled(0xFFE30A17), circle(4.7, 4.5, 2.6).filled(0xFFFFFFFF),
            circle(5.5, 4.5, 2.1).filled(0xFFE30A17),
            S::pathOf(QStringLiteral("M8.8 3.24 l0.405 0.9 l0.9450000000000001 0.09000000000000001 l-0.7200000000000001 0.63 "
                                     "l0.225 0.9900000000000001 l-0.855 -0.54 l-0.855 0.54 l0.225 -0.9900000000000001 "
                                     "l-0.7200000000000001 -0.63 l0.9450000000000001 -0.09000000000000001 Z"))
                .filled(0xFFFFFFFF) }));
    m.insert(QStringLiteral("flag_zh"),
        flag({ S::box(0, 0, 13, 9).filled(0xFFDE2910),
            S::pathOf(QStringLiteral("M3.4 0.7600000000000002 l0.7200000000000001 1.6 l1.6800000000000002 0.16000000000000003 "
                                     "l-1.2800000000000002 1.1199999999999999 l0.4 1.7600000000000002 l-1.52 -0.96 "
                                     "l-1.52 0.96 l0.4 -1.7600000000000002 l-1.2800000000000002 -1.1199999999999999 "
                                     "l1.6800000000000002 -0.16000000000000003 Z"))
                .filled(0xFFFFDE00),
            circle(6.6, 1.4, 0.5).filled(0xFFFFDE00), circle(7.8, 2.6, 0.5).filled(0xFFFFDE00),
            circle(7.8, 4.2, 0.5).filled(0xFFFFDE00), circle(6.6, 5.4, 0.5).filled(0xFFFFDE00) }));
    return m;
}

// The constant shapes of the face and the props, built once.
struct Constants {
    // Eye whites and the pupil's iris name a kind of fill instead of a colour value, because these
    // constants are shared by every species and the palette goes along with each draw call.
    S eyeWhiteL = S::oval(33.6, 65.5, 14.6, 14.6).filled(PetFill::ofKind(PetFill::eyeWhite));
    S eyeWhiteR = S::oval(66.4, 65.5, 14.6, 14.6).filled(PetFill::ofKind(PetFill::eyeWhite));
    // Pupils and special eyes are drawn around the origin, so that drawHead can move, scale and
    // turn them about their own centre.
    S pupil = S::groupOf({ S::oval(0, 0, 8.9, 8.9).filled(PetFill::ofKind(PetFill::accent)),
        S::oval(0, 0, 8.9, 8.9).noFill().stroked(0xFF1E1230, 0.8).strokeAlpha(0.55), circle(0, -0.4, 5).filled(0xFF1E1230),
        S::pathOf(QStringLiteral("M-5.6 3.6 Q0 8.4 5.6 3.6")).noFill().stroked(0xFFFFFFFF, 1.1).roundCap().strokeAlpha(0.35),
        S::oval(3, -3.6, 3.3, 2.9).filled(0xFFFFFFFF), circle(-3, 2.4, 1.25).filled(0xFFFFFFFF).alpha(0.9) });
    // The three special eyes have a disc of radius 12.2, wide enough to hide the pupil's 8.9 and
    // still inside the white's 14.6.
    S sparkleEye = S::groupOf({ circle(0, 0, 12.2).filled(0xFF0B1B6B),
        S::pathOf(QStringLiteral("M0 -8 L2.2 -2.2 L8 0 L2.2 2.2 L0 8 L-2.2 2.2 L-8 0 L-2.2 -2.2Z"))
            .filled(0xFFFDE047)
            .stroked(0xFFFFFFFF, 0.6)
            .roundJoin() });
    S heartEye = S::groupOf({ circle(0, 0, 12.2).filled(0xFF0B1B6B),
        S::pathOf(QStringLiteral("M0 6 C-9 0 -6.5 -7.5 0 -3 C6.5 -7.5 9 0 0 6Z")).filled(0xFFF472B6).stroked(0xFFFFFFFF, 0.7).roundJoin() });
    S dizzyEye = S::groupOf({ circle(0, 0, 12.2).filled(0xFFBFE3F5),
        S::pathOf(QStringLiteral("M0 0 m-1 0 a1 1 0 1 1 2 0 a2.3 2.3 0 1 1 -4.6 0 a3.7 3.7 0 1 1 7.4 0 a5.1 5.1 0 1 1 "
                                 "-10.2 0 a6.5 6.5 0 1 1 13 0"))
            .noFill()
            .stroked(0xFF01015A, 1.3)
            .roundCap() });
    S gloom = S::groupOf({ S::oval(50, 48, 30, 11).filled(0xFF2E2B80).alpha(0.2),
        S::pathOf(QStringLiteral("M31 40 v8 M39 37.5 v10 M47 36.5 v11 M55 36.5 v11 M63 37.5 v10 M71 40 v8"))
            .noFill()
            .stroked(0xFF2E2B80, 1.5)
            .roundCap()
            .alpha(0.55) });
    S vein = S::pathOf(QStringLiteral("M-4.4 -1.6 Q-1.6 -1.6 -1.6 -4.4 M1.6 -4.4 Q1.6 -1.6 4.4 -1.6 M4.4 1.6 Q1.6 1.6 1.6 4.4 "
                                      "M-1.6 4.4 Q-1.6 1.6 -4.4 1.6"))
                 .noFill()
                 .stroked(0xFFE11D48, 1.9)
                 .roundCap();
    S tongue = S::groupOf({ S::pathOf(QStringLiteral("M-3.4 0 Q-3.8 7.6 0 8 Q3.8 7.6 3.4 0 Z"))
                                .filled(0xFFF47C95)
                                .stroked(0xFFB33D5A, 0.7)
                                .roundJoin(),
        S::pathOf(QStringLiteral("M0 1.2 v4.6")).noFill().stroked(0xFFD65673, 0.8).roundCap() });
    S tears = S::groupOf({ S::pathOf(QStringLiteral("M27 79 q-3 6 0 9 q3 -3 0 -9 Z")).filled(0xFF7DD3FC).stroked(0xFF0284C7, 0.6),
        S::pathOf(QStringLiteral("M72 79 q-3 6 0 9 q3 -3 0 -9 Z")).filled(0xFF7DD3FC).stroked(0xFF0284C7, 0.6) });
    S sweat = S::pathOf(QStringLiteral("M84 46 q-3.2 6 0 9 q3.2 -3 0 -9 Z")).filled(0xFFBAE6FD).stroked(0xFF0284C7, 0.7);

    // Props.
    QString heartPath = QStringLiteral("M0 3.4 C-5.4 0 -3.8 -4.6 0 -1.8 C3.8 -4.6 5.4 0 0 3.4Z");
    // Members are initialised in the order they are declared, so heartPath has to stay above the
    // hearts that read it, and sparklePath above sparkle and star.
    S kissHeart = S::pathOf(heartPath).filled(0xFFF43F5E).stroked(0xFF9F1239, 0.5);
    S hearts[3] = { S::pathOf(heartPath).filled(0xFFF472B6).stroked(0xFF9F1239, 0.5),
        S::pathOf(heartPath).filled(0xFFFB7185).stroked(0xFF9F1239, 0.5),
        S::pathOf(heartPath).filled(0xFFF43F5E).stroked(0xFF9F1239, 0.5) };
    S drop = S::pathOf(QStringLiteral("M0 -2.6 Q-2 1 0 2.2 Q2 1 0 -2.6Z")).filled(0xFF7DD3FC).stroked(0xFF0284C7, 0.5);
    QString sparklePath = QStringLiteral("M0 -4 L1 -1 L4 0 L1 1 L0 4 L-1 1 L-4 0 L-1 -1Z");
    S sparkle = S::pathOf(sparklePath).filled(0xFFFDE047).stroked(0xFFFFFFFF, 0.4);
    S star = S::pathOf(sparklePath).filled(0xFFFEF9C3);
    // Kept as path text, not as a shape, because drawProps fills it with an alpha that changes
    // from frame to frame.
    QString flame = QStringLiteral("M50 84 Q47 90 50 96 Q53 90 50 84Z");
    // The highlight's matrix is a turn of 25 degrees (cos 0.9063, sin 0.4226) about the oval's own
    // centre (-2, -3); the last two numbers are the shift that keeps this centre in place.
    S bulb = S::groupOf({ circle(0, 0, 11).filled(0x40FDE047),
        S::pathOf(QStringLiteral("M-5.6 1 A6.4 6.4 0 1 1 5.6 1 Q3.6 3.4 3.4 6 L-3.4 6 Q-3.6 3.4 -5.6 1 Z"))
            .filled(0xFFFDE047)
            .stroked(0xFFB45309, 0.9)
            .roundJoin(),
        S::box(-3.2, 6.2, 6.4, 3.6, 1).filled(0xFF94A3B8).stroked(0xFF475569, 0.6),
        S::oval(-2, -3, 1.6, 2.4).filled(0xFFFFFFFF).alpha(0.8).matrix({ 0.9063, -0.4226, 0.4226, 0.9063, 1.0804, -1.1263 }),
        S::pathOf(QStringLiteral("M0 -13 v-3 M-9 -9 l-2 -2 M9 -9 l2 -2 M-12 0 h-3 M12 0 h3"))
            .noFill()
            .stroked(0xFFF59E0B, 1.4)
            .roundCap() });
    S umbrella = S::groupOf({ S::pathOf(QStringLiteral("M50 14 L50 38")).noFill().stroked(0xFF9F1239, 2).roundCap(),
        S::pathOf(QStringLiteral("M12 14 Q50 -30 88 14 Q78 6 69 14 Q60 6 50 14 Q40 6 31 14 Q22 6 12 14 Z"))
            .filled(0xFFFB7185)
            .stroked(0xFF9F1239, 1.3)
            .roundJoin(),
        S::pathOf(QStringLiteral("M50 -9 L50 -14")).noFill().stroked(0xFF9F1239, 2).roundCap() });
    S book = S::groupOf({ S::pathOf(QStringLiteral("M24 100 Q37 93 50 100 Q63 93 76 100 L76 116 Q63 109 50 116 Q37 109 24 116 Z"))
                              .filled(0xFFFFF7ED)
                              .stroked(0xFF9A3412, 1.3)
                              .roundJoin(),
        S::pathOf(QStringLiteral("M50 100 L50 116")).noFill().stroked(0xFF9A3412, 1.1),
        S::pathOf(QStringLiteral("M30 104 q9 -3 16 0 M30 108 q9 -3 16 0 M54 104 q9 -3 16 0 M54 108 q9 -3 16 0"))
            .noFill()
            .stroked(0xFFFDBA74, 1)
            .roundCap() });
    // Body pieces of the painter's own.
    S cushion = S::oval(50, 128, 44, 10).filled(0xFFA16207).stroked(0xFF713F12, 1);
    S cushionLines = S::pathOf(QStringLiteral("M12 126 q6 -5 12 0 M30 130 q6 -5 12 0 M52 131 q6 -5 12 0 M70 128 q6 -5 12 0"))
                         .noFill()
                         .stroked(0xFFFACC15, 1.3)
                         .roundCap();
    S blanket = S::pathOf(QStringLiteral("M20 108 Q35 103 50 108 Q65 103 80 108 L82 128 Q50 136 18 128 Z"))
                    .filled(0xFF6366F1)
                    .stroked(0xFF3730A3, 1.2)
                    .roundJoin();
    S blanketStars = S::pathOf(QStringLiteral("M30 116 l1 2.5 l2.5 .3 l-1.9 1.7 l.6 2.5 l-2.2 -1.3 l-2.2 1.3 l.6 -2.5 l-1.9 -1.7 "
                                              "l2.5 -.3 Z M64 119 l1 2.5 l2.5 .3 l-1.9 1.7 l.6 2.5 l-2.2 -1.3 l-2.2 1.3 l.6 -2.5 "
                                              "l-1.9 -1.7 l2.5 -.3 Z"))
                         .filled(0xFFFDE047);
    S eggShell = S::pathOf(QStringLiteral("M10 106 L19 98 L28 107 L38 97 L50 108 L62 97 L72 107 L81 98 L90 106 L90 124 Q50 140 10 124 Z"))
                     .filled(0xFFFFF7E6)
                     .stroked(0xFFD9C7A3, 1.2)
                     .roundJoin();
    // Each spot has its own alpha, and drawBody passes the amount of dirt as an opacity on top of
    // it, so the spots keep their relative strength as the pet gets dirtier.
    S mud[5] = { S::oval(41, 101, 3.4, 2.2).filled(0xFF8B6B3D).alpha(0.75), S::oval(58, 112, 4, 2.6).filled(0xFF7A5C33).alpha(0.7),
        S::oval(47, 118, 2.6, 1.8).filled(0xFF8B6B3D).alpha(0.7), S::oval(30, 104, 3, 2).filled(0xFF6B4F2A).alpha(0.55),
        S::oval(68, 100, 2.8, 1.8).filled(0xFF6B4F2A).alpha(0.55) };
    S stink = S::pathOf(QStringLiteral("M0 34 q-2.5 -3 0 -6 q2.5 -3 0 -6")).noFill().stroked(0xFF9AA35A, 1.3).roundCap();
    S card = S::groupOf({ S::box(-9, -6, 18, 12, 2).filled(0xFFFFFFFF).stroked(0xFF0369A1, 1),
        S::pathOf(QStringLiteral("M-5 -2 h10 M-5 2 h6")).noFill().stroked(0xFF0EA5E9, 1.2).roundCap() });
};

// One object for the process, built at first use. The shapes must keep their addresses because the
// path cache knows them by address.
const Constants &k()
{
    static const Constants c;
    return c;
}

// The remainder moved into the range from 0 up to b, for b above zero. std::fmod keeps the sign of
// a, so -300 over 2400 gives -300, which becomes 2100.
double fmodPositive(double a, double b)
{
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

// The cubic ease with control points (0, 0) and (0.58, 1): solved for x by bisection.
double cubicEaseOut(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    double lo = 0, hi = 1, u = x;
    // The curve's x grows steadily with u, so halving the interval closes in on one solution; 24
    // halvings leave an error below one ten-millionth.
    for (int i = 0; i < 24; ++i) {
        u = (lo + hi) / 2;
        const double bx = 3 * (1 - u) * u * u * 0.58 + u * u * u;
        (bx < x ? lo : hi) = u;
    }
    // The same u put into the curve's y. For u = 0.5 the x is 0.2175 + 0.125 = 0.3425 and the y is
    // 0.375 + 0.125 = 0.5, so an input of 0.3425 returns 0.5.
    return 3 * (1 - u) * u * u + u * u * u;
}

// Everything that changes a glyph's pixels. The pixel ratio is kept in whole hundredths so that it
// compares exactly, and an outline of 0 means filled text.
struct GlyphKey {
    QString text;
    double size;
    quint32 colour;
    int weight;
    int dpr100;
    quint32 outline;
    bool operator==(const GlyphKey &o) const = default;
};
size_t qHash(const GlyphKey &k, size_t seed) { return qHashMulti(seed, k.text, k.size, k.colour, k.weight, k.dpr100, k.outline); }

// A still part of one look at one scale.
struct PartKey {
    // Species and palette are known by address, so avatars that share them share images as well.
    // Every input that a drawPart callback reads must be in this key, or an image made for one
    // look would appear in another. Tiredness and paleness are absent because they are applied
    // outside the part images.
    const void *species;
    const void *palette;
    int part;
    int stage;
    bool asleep;
    double dirt;
    QString hat, face, neck, flag;
    qint64 scale; // device pixels per design unit, × 10^4
    std::pair<double, double> shape; // of a part whose shape follows the pose (a brow's lift and height)
    bool operator==(const PartKey &o) const = default;
};
// Takes in the same fields as the equality above; a field added to PartKey belongs in both.
size_t qHash(const PartKey &k, size_t seed)
{
    return qHashMulti(seed, k.species, k.palette, k.part, k.stage, k.asleep, k.dirt, k.hat, k.face, k.neck, k.flag, k.scale,
        k.shape.first, k.shape.second);
}

struct PartImage {
    QImage image; // null for a part that draws nothing in this look
    QRectF rect;  // the design units it covers
    // Where the image has ink, as the pixel box of each band of inkBand rows (an empty band has
    // none), widened so that no sample of a smooth transform reaches past it.
    std::vector<QRect> ink;
    // The store's clock at the last find or insert; the smallest value marks the image to drop
    // first.
    quint64 used = 0;
};

constexpr int inkBand = 8;

// The ink boxes of a part image: in each band of inkBand rows, each run of columns with any alpha
// (runs apart by fewer than 24 transparent columns count as one).
std::vector<QRect> inkOf(const QImage &img)
{
    std::vector<QRect> boxes;
    std::vector<char> inked(size_t(img.width()));
    for (int top = 0; top < img.height(); top += inkBand) {
        const int bottom = std::min(img.height(), top + inkBand);
        // The column flags are gathered for a whole band, so they are cleared before each one.
        std::fill(inked.begin(), inked.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                inked[size_t(x)] |= qAlpha(line[x]) != 0;
        }
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && !inked[size_t(x)])
                ++x;
            if (x == img.width())
                break;
            // right remembers the last inked column while x runs on through the gap. With ink at
            // 10 to 20 and 40 to 50 the gap is 19 columns and one box covers 10 to 50. If the
            // second run began at 45, the gap would reach 24 and two boxes would result.
            const int left = x;
            int right = x, gap = 0;
            for (; x < img.width() && gap < 24; ++x) {
                if (inked[size_t(x)]) {
                    right = x;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            // A QRect made from two points includes both corners, hence bottom - 1. A box of
            // columns 10 to 50 and rows 0 to 7 becomes 8 to 52 and -2 to 9, so boxes of
            // neighbouring bands overlap and may lie partly outside the image.
            boxes.push_back(QRect(QPoint(left, top), QPoint(right, bottom - 1)).adjusted(-2, -2, 2, 2));
        }
    }
    return boxes;
}

// The part images of every avatar of the process, the least recently used dropped past a budget
// (a few sizes of a few looks fit; a pet that changes size often builds its parts again).
class PartImages {
public:
    // 48 MiB, counted over the pixel data of all images.
    static constexpr qint64 budget = qint64(48) << 20;
    // The image of key, or null; valid until the next insert.
    const PartImage *find(const PartKey &key)
    {
        const auto it = m_parts.find(key);
        if (it == m_parts.end())
            return nullptr;
        // A lookup renews the image's age, so parts in use on screen stay ahead of those from
        // looks no longer shown.
        it->used = ++m_clock;
        return &*it;
    }
    // Call this after find() has returned null: the bytes are added without looking for an earlier
    // entry under the same key. The returned pointer holds until the next insert.
    const PartImage *insert(const PartKey &key, PartImage part)
    {
        part.used = ++m_clock;
        m_bytes += part.image.sizeInBytes();
        m_parts.insert(key, std::move(part));
        // The new image is skipped in the search, and the size test guarantees that some other
        // entry exists, so oldest is set when the loop ends. A single image larger than the budget
        // therefore stays. Parts that draw nothing are entries of zero bytes.
        while (m_bytes > budget && m_parts.size() > 1) {
            auto oldest = m_parts.end();
            for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
                if (!(it.key() == key) && (oldest == m_parts.end() || it->used < oldest->used))
                    oldest = it;
            m_bytes -= oldest->image.sizeInBytes();
            m_parts.erase(oldest);
        }
        // Looked up again because erasing from a QHash can move the entries that remain.
        return &*m_parts.find(key);
    }
    int count() const { return int(m_parts.size()); }
    qint64 bytes() const { return m_bytes; }

private:
    QHash<PartKey, PartImage> m_parts;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
};

PartImages &partImages()
{
    // Shared by every avatar without a lock, so painting has to stay on one thread, as widget
    // painting does.
    static PartImages images;
    return images;
}

// The raster engine hands a fill of more than about 96 spans to its thread pool and waits for the
// threads, which on a busy machine costs more than the fill itself. Draws what draw paints inside
// bounds (logical, under p's transform) in bands of at most rows device rows, each clipped to its
// band, so that a caller who knows its spans a row keeps every fill under that count. The clips
// are exact: the pixels are those of one whole draw.
void drawInBands(QPainter &p, const QRectF &bounds, int rows, const std::function<void()> &draw)
{
    const QTransform device = p.deviceTransform();
    const double dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const QRectF d = device.mapRect(bounds);
    // One extra row on either side takes in pixels that smoothing touches beyond the mapped
    // bounds.
    const int top = int(std::floor(d.top())) - 1, bottom = int(std::ceil(d.bottom())) + 1;
    // One plain draw when the area is low enough, when a fractional pixel ratio would put the clip
    // edges between device pixels, or when the transform has no inverse, as for a bubble whose pop
    // scale is still 0.
    if (bottom - top <= rows || dpr != std::round(dpr) || !device.isInvertible()) {
        draw();
        return;
    }
    const int left = int(std::floor(d.left())) - 1, right = int(std::ceil(d.right())) + 1;
    // Qt multiplies transforms from left to right, so device is logical followed by the base
    // mapping. Multiplying by the inverse of logical leaves the base part, and its inverse leads
    // from device pixels back to base coordinates.
    const QTransform logical = p.worldTransform();
    // From device pixels to the painter's coordinates without its world transform (the pixel
    // ratio and, for a widget painted into its window, its offset).
    const QTransform toBase = (logical.inverted() * device).inverted();
    // For device rows 9 to 161 and a limit of 64, the bands are 9 to 73, 73 to 137 and 137 to 161.
    // They share edges but no rows, so half-transparent pixels are not painted twice.
    for (int y = top; y < bottom; y += rows) {
        p.save();
        p.setWorldTransform(QTransform());
        // The clip rectangle is in base coordinates, so it is set while the world transform is the
        // identity, and the caller's transform comes back for the draw. Intersecting keeps any
        // clip the painter already had.
        p.setClipRect(toBase.mapRect(QRectF(left, y, right - left, std::min(rows, bottom - y))), Qt::IntersectClip);
        p.setWorldTransform(logical);
        draw();
        p.restore();
    }
}

// Fills r with brush in bands of at most rows device rows, cut at whole device rows (see
// drawInBands): a rectangle needs no clip to be cut.
void fillInBands(QPainter &p, const QRectF &r, const QBrush &brush, int rows)
{
    const QTransform device = p.deviceTransform();
    const QRectF d = device.mapRect(r);
    // Rotated or sheared rectangles have no horizontal cuts in device space and are filled whole,
    // as are those that fit into one band.
    if (device.type() > QTransform::TxScale || d.height() <= rows - 2) {
        p.fillRect(r, brush);
        return;
    }
    const QTransform back = device.inverted();
    double top = r.top();
    // A rectangle from device row 100.4 to 170 with a limit of 30 is cut at 130 and 160, and the
    // third piece ends at 170. Cuts at whole rows leave no half-covered pixels, which would show
    // as seams where two smoothed edges meet.
    for (int y = int(std::floor(d.top())) + rows;; y += rows) {
        const bool last = y >= d.bottom();
        const double edge = last ? r.bottom() : back.map(QPointF(0, y)).y();
        p.fillRect(QRectF(r.left(), top, r.width(), edge - top), brush);
        if (last)
            break;
        top = edge;
    }
}

// Part images are made at the screen's pixels, except the fine lines of the face on a
// standard-density screen and every part of a small pet (under 240 device pixels, where a line is
// a pixel or less): made at twice the pixels and scaled down as they are placed, they stay as sharp
// as paths drawn in place.
double partOversample(bool fine, double dpr, double sidePx)
{
    // A side of 240 device pixels or more at ratio 2 gives 1 for every part. At ratio 1 a side of
    // 300 gives 2 for fine parts and 1 for the others, and a side of 120 gives 2 for both.
    return sidePx < 240 || (dpr < 1.5 && fine) ? 2.0 : 1.0;
}

} // namespace

const QHash<QString, PetShape> &petAccessoryShapes()
{
    static const QHash<QString, PetShape> shapes = buildAccessories();
    return shapes;
}

// The shape of a key by reference: the path cache knows the nodes by address, so a copy would be
// a new tree to parse and shade every frame.
const PetShape *accessory(const QString &key)
{
    const auto &shapes = petAccessoryShapes();
    const auto it = shapes.constFind(key);
    return it == shapes.constEnd() ? nullptr : &*it;
}

// An unset hat has an empty key. Any name other than party or crown falls through to the flower,
// so a hat that is set has a shape in the table, which drawHead counts on.
QString petHatKey(const std::optional<QString> &hat)
{
    if (!hat)
        return {};
    if (*hat == QLatin1String("party"))
        return QStringLiteral("hat_party");
    if (*hat == QLatin1String("crown"))
        return QStringLiteral("hat_crown");
    return QStringLiteral("hat_flower");
}

// Any face piece other than shades becomes the glasses, so the key of a set face is found in the
// table.
QString petFaceKey(const std::optional<QString> &face)
{
    if (!face)
        return {};
    return *face == QLatin1String("shades") ? QStringLiteral("face_shades") : QStringLiteral("face_glasses");
}

// As with hats, an unknown name takes the last choice, here the bow, and the lookup in drawBody
// succeeds.
QString petNeckKey(const std::optional<QString> &neck)
{
    if (!neck)
        return {};
    if (*neck == QLatin1String("scarf"))
        return QStringLiteral("neck_scarf");
    if (*neck == QLatin1String("medal"))
        return QStringLiteral("neck_medal");
    return QStringLiteral("neck_bow");
}

// Languages without a flag of their own get flag_de. The result is never empty, so a flag is drawn
// for every pet.
QString petFlagKey(const QString &language)
{
    if (language == QLatin1String("en") || language == QLatin1String("tr") || language == QLatin1String("zh"))
        return QStringLiteral("flag_") + language;
    return QStringLiteral("flag_de");
}

QPainterPath ovalPath(double cx, double cy, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

PetAvatarPainter::PetAvatarPainter(const PetRig &rig, const PetSpecies &species, const PetTintPaint &palette,
    PetPathCache &cache, PetAvatarPaintInputs inputs)
    : m_rig(rig)
    , m_species(species)
    , m_palette(palette)
    , m_cache(cache)
    , m_in(std::move(inputs))
{
    // The stage is used as stage - 1 to index arrays of six keys, so it is clamped once here
    // before any drawing.
    m_in.stage = clampStage(m_in.stage);
}

// Compares the look alone. Changes of the rig ask for their repaints through the state's counter,
// and species and palette are compared by address, as in PartKey.
bool PetAvatarPainter::shouldRepaint(const PetAvatarPainter &old) const
{
    // Doubles compared with != so NaN counts as different.
    return &m_species != &old.m_species || &m_palette != &old.m_palette || m_in.stage != old.m_in.stage
        || m_in.asleep != old.m_in.asleep || m_in.dirt != old.m_in.dirt || m_in.tiredness != old.m_in.tiredness
        || m_in.paleness != old.m_in.paleness || m_in.hat != old.m_in.hat || m_in.face != old.m_in.face
        || m_in.neck != old.m_in.neck || m_in.language != old.m_in.language || m_in.animated != old.m_in.animated;
}

// ---------------------------------------------------------------- frame pieces

PetAvatarPainter::Shadow PetAvatarPainter::shadowFor(double s, double bx, double by, int stage)
{
    // Up is negative in by, so a pet below its resting line counts as not lifted. At by = -20 the
    // size factor is 1 - 20/45 = 0.56 and the strength factor 0.5, which gives an alpha of 0.15.
    // The floors hold from a lift of 24.75 for the size and of 30 for the strength, so a high jump
    // keeps a faint shadow.
    const double lift = std::max(0.0, -by);
    const double o = std::max(0.45, 1 - lift / 45);
    const double f = std::max(0.25, 1 - lift / 40);
    const double w = 0.5 * s * stageScale(stage) * o, h = 0.07 * s * o;
    // The shadow follows the pet sideways, with bx in percent of the side, but its height stays at
    // 97.5 percent of the box whatever the jump.
    const QPointF c(s * (0.5 + bx / 100), 0.975 * s);
    return { QRectF(c.x() - w / 2, c.y() - h / 2, w, h), 0.3 * f };
}

PetColorMatrix PetAvatarPainter::saturationMatrix(double p)
{
    // Four rows of five: factors for red, green, blue and alpha, then an offset. With p = 1 the
    // rows are the identity; with p = 0 each is 0.213, 0.715, 0.072 and the result is grey. Every
    // colour row sums to 1 for any p, so greys keep their brightness.
    return { 0.213 + 0.787 * p, 0.715 - 0.715 * p, 0.072 - 0.072 * p, 0, 0, 0.213 - 0.213 * p, 0.715 + 0.285 * p,
        0.072 - 0.072 * p, 0, 0, 0.213 - 0.213 * p, 0.715 - 0.715 * p, 0.072 + 0.928 * p, 0, 0, 0, 0, 0, 1, 0 };
}

PetColorMatrix PetAvatarPainter::brightnessMatrix(double b)
{
    // Scales the three colours and leaves alpha alone. Factors above 1 can push a channel past its
    // limit; matrixLine clamps it.
    return { b, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, b, 0, 0, 0, 0, 0, 1, 0 };
}

// The result acts like b first and a second, so the order of the arguments matters to every
// caller.
PetColorMatrix PetAvatarPainter::composeColorMatrices(const PetColorMatrix &a, const PetColorMatrix &b)
{
    PetColorMatrix out {};
    for (int j = 0; j < 4; ++j)
        for (int l = 0; l < 5; ++l) {
            double sum = 0;
            for (int kk = 0; kk < 4; ++kk)
                sum += a[j * 5 + kk] * b[kk * 5 + l];
            // The fifth column is the offset: b's offset has gone through a in the sum, and a's
            // own is added to it, as if both matrices had a last row of 0, 0, 0, 0, 1.
            out[j * 5 + l] = l == 4 ? sum + a[j * 5 + 4] : sum;
        }
    return out;
}

// Empty when the pet is awake and hardly pale, which lets paint() draw without a layer.
std::optional<PetColorMatrix> PetAvatarPainter::bodyColorMatrix(bool asleep, double paleness)
{
    std::optional<PetColorMatrix> sleep, pale;
    // By the order of composition the pet is first darkened to 0.78 and then reduced to 0.85 of
    // its saturation.
    if (asleep)
        sleep = composeColorMatrices(saturationMatrix(0.85), brightnessMatrix(0.78));
    // At a paleness of 0.5 the saturation falls to 0.725 first, then the brightness rises to 1.07.
    // Values up to 0.04 are left out, which saves the layer for a change too small to matter.
    if (paleness > 0.04)
        pale = composeColorMatrices(brightnessMatrix(1 + 0.14 * paleness), saturationMatrix(1 - 0.55 * paleness));
    // A pale sleeping pet takes the sleep colours first and the pale ones over them.
    if (sleep && pale)
        return composeColorMatrices(*pale, *sleep);
    return sleep ? sleep : pale;
}

namespace {

// One line of premultiplied pixels through the matrix's colour rows (16.16 fixed point). No branch
// per pixel, so the compiler works on several pixels at once: a transparent pixel (all channels 0)
// comes out as 0 anyway. The base instruction set has no vector multiply of 32-bit integers, so a
// second copy for processors with AVX2 is chosen at load time; both give the same pixels.
#if defined(__x86_64__) && defined(__clang__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
void matrixLine(QRgb *line, int w, const int *f)
{
    for (int x = 0; x < w; ++x) {
        const QRgb px = line[x];
        const int a = int(px >> 24);
        const int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF), b = int(px & 0xFF);
        // Adding 32768, half of 65536, rounds the shifted result to the nearest whole number. The
        // clamp to a keeps the pixel valid, since a premultiplied channel may not exceed its
        // alpha: 240 brightened by 1.14 comes to 274 and is cut to 255 in an opaque pixel.
        const int vr = std::clamp((f[0] * r + f[1] * g + f[2] * b + f[3] * a + 32768) >> 16, 0, a);
        const int vg = std::clamp((f[4] * r + f[5] * g + f[6] * b + f[7] * a + 32768) >> 16, 0, a);
        const int vb = std::clamp((f[8] * r + f[9] * g + f[10] * b + f[11] * a + 32768) >> 16, 0, a);
        line[x] = (QRgb(a) << 24) | (QRgb(vr) << 16) | (QRgb(vg) << 8) | QRgb(vb);
    }
}

} // namespace

void PetAvatarPainter::applyColorMatrix(QImage &image, const PetColorMatrix &m)
{
    // Offsets are 0, so the matrix applies to premultiplied values as they are.
    int f[12];
    // Takes the first four columns of the three colour rows; the alpha row is not read because
    // matrixLine passes alpha through. A factor of 0.78 becomes 51118 in 16.16 fixed point.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            f[row * 4 + col] = int(std::lround(m[row * 5 + col] * 65536));
    const int w = image.width();
    // Each line is read as 32-bit pixels with alpha in the top byte, so the image has to be
    // ARGB32_Premultiplied, as the layer in paint() is.
    for (int y = 0; y < image.height(); ++y)
        matrixLine(reinterpret_cast<QRgb *>(image.scanLine(y)), w, f);
}

double PetAvatarPainter::easeOut(double x) { return cubicEaseOut(x); }

PetAvatarPainter::EmojiLook PetAvatarPainter::emojiLook(double age)
{
    // The life of an emoji is 1100 ms. In the first 15 percent, 165 ms, it appears, grows from 0.5
    // to 1.1 and rises 6 units.
    const double a = std::clamp(age / 1100, 0.0, 1.0);
    if (a < 0.15) {
        const double q = cubicEaseOut(a / 0.15);
        return { q, 0.5 + 0.6 * q, -6 * q };
    }
    // Then it fades out, shrinks to 0.9 and rises to 46 units. At the change q is 0 and gives
    // opacity 1, scale 1.1 and rise -6, the very values the first phase ends on, so there is no
    // jump. Past 1100 ms the opacity stays 0 and paint() skips the emoji.
    const double q = cubicEaseOut((a - 0.15) / 0.85);
    return { 1 - q, 1.1 - 0.2 * q, -6 - 40 * q };
}

// The line is fully drawn up to an opening of 0.12 and gone at about 0.41, while drawHead brings
// in the open mouth, so the two shapes cross over.
double PetAvatarPainter::mouthLineAlpha(double mouth) { return 1 - std::clamp((mouth - 0.12) * 3.5, 0.0, 1.0); }

double PetAvatarPainter::bubblePopScale(double x)
{
    // Grows past its size to 1.3 at half time, dips to 0.92 and settles at 1. Between the points
    // it is linear: x = 0.25 gives 0.65.
    static const double xs[] = { 0, 0.5, 0.8, 1 }, ys[] = { 0, 1.3, 0.92, 1 };
    x = std::clamp(x, 0.0, 1.0);
    for (int i = 1; i < 4; ++i)
        if (x <= xs[i])
            return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return 1;
}

std::pair<double, double> PetAvatarPainter::bubbleAt(double t, double start, double amplitude, bool animated)
{
    // A still pet shows its bubble at full size without bobbing, because no later frame would
    // finish the pop.
    if (!animated)
        return { 1, 0 };
    // The pop takes 420 ms from the moment the prop appeared. The bob reads the shared clock
    // instead, so bubbles that appeared at different times move up and down together, once in 1.4
    // s.
    const double x = (t - start) / 420;
    const double pop = x >= 1 ? 1 : bubblePopScale(x);
    const double bob = rampAt({ 0, -amplitude, 0 }, fmodPositive(t / 1000 / 1.4, 1));
    return { pop, bob };
}

std::optional<double> PetAvatarPainter::cyclePhase(double T, double delay, double period)
{
    // Empty until the delay has passed, so a staggered piece stays hidden before its first cycle.
    // For T = 2, a delay of 0.45 and a period of 1.3 the phase is 1.55 / 1.3 = 1.19, wrapped to
    // 0.19.
    if (T < delay)
        return std::nullopt;
    return fmodPositive((T - delay) / period, 1);
}

std::optional<double> PetAvatarPainter::chewCardOpacity(double chew)
{
    if (chew < 0)
        return std::nullopt;
    // Opaque up to a chew of 0.8, then down to 0.5 at 0.9 and 0 at 1. A negative chew means that
    // there is no card.
    return 1 - 5 * std::max(0.0, chew - 0.8);
}

PetAvatarPainter::Glyph PetAvatarPainter::glyph(
    const QString &text, quint32 argb, double size, int weight, double dpr, quint32 outline)
{
    // Text is drawn once per key and later frames copy the image. The Glyph is returned by value,
    // but its QImage shares its pixels, so a hit copies no image data.
    static QHash<GlyphKey, Glyph> cache;
    const GlyphKey key { text, size, argb, weight, int(std::lround(dpr * 100)), outline };
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont font = kit::font(10, weight);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    const QFontMetricsF fm(font);
    // Line height 1.0: the box is the font size high, ascent and descent scaled into it.
    const double lineScale = size / std::max(1.0, fm.ascent() + fm.descent());
    Glyph g;
    g.width = fm.horizontalAdvance(text);
    g.height = size;
    // With a size of 22 and a font whose ascent is 20 and descent 6, the scale is 22 / 26 = 0.85
    // and the baseline lies about 17 below the top of the box.
    g.baseline = fm.ascent() * lineScale;
    // Accents, outlines and overhanging strokes can leave the box, so the image has a margin of 30
    // percent of the size on each side. The negative offset lets callers place the box and forget
    // the margin.
    const double pad = std::ceil(size * 0.3);
    g.offset = QPointF(-pad, -pad);
    // Width and margin are in logical units; the image is made at the screen's pixels, rounded up
    // so that no edge is cut.
    QImage img(QSize(int(std::ceil((g.width + 2 * pad) * dpr)), int(std::ceil((g.height + 2 * pad) * dpr))),
        QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QPointF origin(pad, pad + g.baseline);
        if (outline) {
            QPainterPath path;
            path.addText(origin, font, text);
            // Takes off the 7 that outlinedGlyph adds to the colour, so the pen has the colour its
            // caller named; the two numbers have to change together. The pen is 2 wide and centred
            // on the contour, and the half that lies inside is covered by the filled glyph drawn
            // over it.
            QPen pen(QColor::fromRgba(outline - 7), 2);
            pen.setJoinStyle(Qt::RoundJoin);
            p.strokePath(path, pen);
        } else {
            p.setFont(font);
            p.setPen(QColor::fromRgba(argb));
            p.drawText(origin, text);
        }
    }
    g.image = img;
    return *cache.insert(key, g);
}

void PetAvatarPainter::drawGlyph(QPainter &p, const Glyph &g, QPointF topLeft) const
{
    // Image pixels divided by the image's ratio give its size in the painter's units, so the glyph
    // lands one to one on the screen when no other scale applies.
    const QSizeF logical(g.image.width() / g.image.devicePixelRatio(), g.image.height() / g.image.devicePixelRatio());
    const QRectF target(topLeft + g.offset, logical);
    // The image's edge is transparent, so its quad needs no smoothed border; without one the quad
    // is a span a row.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawInBands(p, target, 64, [&] { p.drawImage(target, g.image); });
    p.setRenderHint(QPainter::Antialiasing, smooth);
}

int PetAvatarPainter::partImageCount() { return partImages().count(); }

qint64 PetAvatarPainter::partImageBytes() { return partImages().bytes(); }

void PetAvatarPainter::drawPart(
    QPainter &p, Part part, const std::function<void(QPainter &)> &draw, std::pair<double, double> shape) const
{
    // A scale of 0 means no images: the callback draws straight onto p and nothing is stored.
    if (m_partScale <= 0) {
        draw(p);
        return;
    }
    // The parts from Part::eyes on count as fine, so the order of the enumerators decides which
    // ones are made at twice the pixels. The scale times 128 is the side of the pet in device
    // pixels.
    const double k = m_partScale * partOversample(int(part) >= int(Part::eyes), m_dpr, m_partScale * 128);
    // The scale is rounded to four decimals so that tiny differences in the arithmetic find the
    // same image: 1.87504 and 1.87499 both become 18750.
    const PartKey key { &m_species, &m_palette, int(part), m_in.stage, m_in.asleep, m_in.dirt, petHatKey(m_in.hat),
        petFaceKey(m_in.face), petNeckKey(m_in.neck), petFlagKey(m_in.language), qRound64(k * 1e4), shape };
    const PartImage *image = partImages().find(key);
    if (!image) {
        PartImage made;
        // Where the part draws, in design units: recorded once, then widened for the edges' shading.
        QPicture extent;
        {
            // The callback runs twice when an image is made, here for its extent and below for its
            // pixels, so it must draw the same thing each time and depend on nothing but the key.
            QPainter ep(&extent);
            ep.setRenderHint(QPainter::Antialiasing);
            draw(ep);
        }
        const QRect bounds = extent.boundingRect();
        if (bounds.isValid() && !bounds.isEmpty()) {
            // QPicture reports whole-number bounds. Three more units on each side leave the image
            // a transparent edge, on which the unsmoothed placing below relies.
            const QRectF area = QRectF(bounds).adjusted(-3, -3, 3, 3);
            QImage img(QSize(int(std::ceil(area.width() * k)), int(std::ceil(area.height() * k))),
                QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter ip(&img);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.setRenderHint(QPainter::SmoothPixmapTransform);
                ip.scale(k, k);
                ip.translate(-area.topLeft());
                draw(ip);
            }
            // The rectangle is worked out from the rounded image, not from the area, so that one
            // pixel stays exactly 1 / k units. At k = 1.5 an area 41 wide needs 61.5 pixels, gets
            // 62, and covers 41.33 units.
            made.rect = QRectF(area.topLeft(), QSizeF(img.width() / k, img.height() / k));
            made.ink = inkOf(img);
            made.image = std::move(img);
        }
        // A part that draws nothing is stored too, with a null image, so the next frame does not
        // record it again.
        image = partImages().insert(key, std::move(made));
    }
    if (image->image.isNull())
        return;
    // The image's edge is transparent: no need to smooth the border of its quad.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Only where the image has ink is it drawn (a transformed image costs its every pixel, the
    // transparent ones too), in bands of device rows clipped to the ink's extent in each. The
    // raster engine also hands a fill of more than about 96 lines to its thread pool and waits for
    // it, which on a busy machine costs more than the fill: a band has fewer lines. The clips hold
    // every pixel that any sample of the ink reaches, so the pixels are those of one whole draw.
    const QTransform device = p.deviceTransform();
    const double dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    // The same conditions as in drawInBands: without whole device pixels or an inverse there are
    // no exact clips, so the image is drawn in one go.
    if (dpr != std::round(dpr) || !device.isInvertible()) {
        p.drawImage(image->rect, image->image);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        return;
    }
    const double unit = image->rect.width() / image->image.width(); // design units per image pixel
    // Leads from image pixels through design units to device pixels, so the ink boxes, which are
    // kept in image pixels, can be mapped in one step.
    const QTransform place = QTransform(unit, 0, 0, unit, image->rect.left(), image->rect.top()) * device;
    // The device rows and columns each ink box reaches.
    struct Reach {
        int top, bottom, left, right;
    };
    // A fixed array keeps this step free of heap allocation for each part and frame; 128 is the
    // number of ink boxes it can take.
    std::array<Reach, 128> reach;
    int boxes = 0, rows = INT_MAX, rowsEnd = INT_MIN;
    for (const QRect &box : image->ink) {
        if (boxes == int(reach.size()))
            break;
        const QRectF d = place.mapRect(QRectF(box));
        const Reach r { int(std::floor(d.top())) - 1, int(std::ceil(d.bottom())) + 1, int(std::floor(d.left())) - 1,
            int(std::ceil(d.right())) + 1 };
        reach[boxes++] = r;
        rows = std::min(rows, r.top);
        rowsEnd = std::max(rowsEnd, r.bottom);
    }
    // A full array may mean that boxes were left out, so the image is drawn whole and no ink is
    // lost. With no box at all there is nothing to draw.
    if (boxes == int(reach.size()) || boxes == 0) {
        if (boxes)
            p.drawImage(image->rect, image->image);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        return;
    }
    constexpr int band = 32;
    const QTransform logical = p.worldTransform();
    const QTransform toBase = (logical.inverted() * device).inverted(); // as in drawInBands
    std::array<std::pair<int, int>, 128> spans; // the columns of one band, merged where they meet
    for (int top = rows; top < rowsEnd; top += band) {
        const int bottom = std::min(rowsEnd, top + band);
        int n = 0;
        for (int i = 0; i < boxes; ++i)
            if (reach[i].top < bottom && reach[i].bottom > top)
                spans[n++] = { reach[i].left, reach[i].right };
        // Sorted by left edge, so each span needs comparing with the last merged one and no other.
        std::sort(spans.begin(), spans.begin() + n);
        int merged = 0;
        for (int i = 0; i < n; ++i) {
            // Spans that overlap or lie within 8 columns become one: 10 to 40, 45 to 60 and 80 to
            // 90 turn into 10 to 60 and 80 to 90. Overlapping clips would blend the shared
            // half-transparent pixels twice.
            if (merged > 0 && spans[i].first <= spans[merged - 1].second + 8)
                spans[merged - 1].second = std::max(spans[merged - 1].second, spans[i].second);
            else
                spans[merged++] = spans[i];
        }
        for (int i = 0; i < merged; ++i) {
            const auto [left, right] = spans[i];
            // Each span draws the same whole image under another clip, which keeps the sampling
            // identical to a single draw.
            p.save();
            p.setWorldTransform(QTransform());
            p.setClipRect(toBase.mapRect(QRectF(left, top, right - left, bottom - top)), Qt::IntersectClip);
            p.setWorldTransform(logical);
            p.drawImage(image->rect, image->image);
            p.restore();
        }
    }
    p.setRenderHint(QPainter::Antialiasing, smooth);
}

void PetAvatarPainter::drawShape(QPainter &p, const PetShape &shape, bool tinted, double opacity) const
{
    // The palette goes with every call, so the cache can serve several looks; tinted marks the
    // shapes that follow the pet's skin.
    m_cache.drawShape(p, shape, m_palette, tinted, opacity);
}

void PetAvatarPainter::strokeLine(QPainter &p, const QPainterPath &path, quint32 argb, double width, bool roundCap,
    double alpha) const
{
    // At most about half a step of 255, so nothing visible is dropped. It also spares callers a
    // test when a pose value is 0. Above it, the alpha multiplies the one the colour already has.
    if (alpha <= 0.002)
        return;
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(c.alphaF() * std::clamp(alpha, 0.0, 1.0)));
    QPen pen(c, width, Qt::SolidLine, roundCap ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
    p.strokePath(path, pen);
}

void PetAvatarPainter::fillArea(QPainter &p, const QPainterPath &path, quint32 argb, double alpha) const
{
    if (alpha <= 0.002)
        return;
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(c.alphaF() * std::clamp(alpha, 0.0, 1.0)));
    p.fillPath(path, c);
}

// ---------------------------------------------------------------- the frame

void PetAvatarPainter::paint(QPainter &p, const QRectF &rect) const
{
    // Just the width is used as the side, so the rectangle is expected to be a square, as petBox()
    // returns.
    const double s = rect.width();
    if (s <= 0)
        return;
    // Set before anything is drawn, because glyphs, part images and the layer are all sized by it.
    m_dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Part images once the stage scale has settled (while a new stage grows in, every frame has
    // another size).
    const double g = m_rig.stageScale;
    // Device pixels per design unit: a side of 120 at stage scale 1 and pixel ratio 2 gives 120 /
    // 128 * 2 = 1.875. The 0 in the other case turns images off in drawPart.
    m_partScale = m_partsFromImages && std::abs(g - stageScale(m_in.stage)) < 1e-3
        ? s / 128 * g * m_dpr
        : 0;
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const PetPose &pose = m_rig.pose;

    // 1. The shadow; a radial gradient stands in for the blur of sigma 3.
    const Shadow sh = shadowFor(s, pose[rig::bx], pose[rig::by], m_in.stage);
    {
        // Widened by 3 on each side to give the soft edge room to fade beyond the oval.
        const QRectF r = sh.oval.adjusted(-3, -3, 3, 3);
        QRadialGradient g(QPointF(0.5, 0.5), 0.5);
        QColor c(0, 0, 0);
        c.setAlphaF(float(sh.alpha));
        g.setColorAt(0, c);
        // The dark core ends a fixed 6 units' worth before the edge: for a height of 15 the stop
        // is 1 - 6 / 15 = 0.6. The limits keep some core in a flat shadow and some fade in a tall
        // one.
        g.setColorAt(std::clamp(1 - 6.0 / std::max(6.0, r.height()), 0.2, 0.8), c);
        c.setAlphaF(0);
        g.setColorAt(1, c);
        // The gradient spans the oval's box however the box is cut; a smoothed rectangle is three
        // spans a row.
        QBrush brush(g);
        // Stretches the unit circle of the gradient over the rectangle, which makes it an ellipse.
        brush.setTransform(QTransform(r.width(), 0, 0, r.height(), r.left(), r.top()));
        fillInBands(p, r, brush, 30);
    }

    // 2-5. The pet, through the colour layer when the sleep or pale matrix applies.
    const std::optional<PetColorMatrix> matrix = bodyColorMatrix(m_in.asleep, m_in.paleness);
    // The shadow is already drawn and the letters and emoji follow later, so the matrix recolours
    // the pet, with its props, and nothing else.
    m_usedLayer = bool(matrix);
    if (matrix) {
        const QSize px(int(std::ceil(s * m_dpr)), int(std::ceil(s * m_dpr)));
        // The layer is kept between frames and made anew when its pixel size changes, so it must
        // be cleared before each use.
        if (m_layer.size() != px)
            m_layer = QImage(px, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(m_dpr);
        m_layer.fill(Qt::transparent);
        {
            QPainter lp(&m_layer);
            lp.setRenderHint(QPainter::Antialiasing);
            drawPet(lp, s);
        }
        // The painter on the layer has ended with its block, so the pixels are complete when they
        // are changed directly.
        applyColorMatrix(m_layer, *matrix);
        const QRectF box(0, 0, s, s);
        // Its smoothed quad is up to three spans a row.
        drawInBands(p, box, 30, [&] { p.drawImage(box, m_layer); });
    } else {
        drawPet(p, s);
    }

    const double t = m_rig.time;
    // 6. The sleep letters.
    if (m_in.asleep && m_in.animated) {
        // Two letters on one 2400 ms cycle: the second is smaller, fainter, further right and
        // higher, and runs 900 ms behind the first.
        drawSleepZ(p, s, t, 0.85, 0, 0.16 * s, 0.14, 0.14);
        drawSleepZ(p, s, t, 0.7, 900, 0.12 * s, 0.07, 0.06);
    }
    // 7. Floating emoji.
    for (const PetFloatingEmoji &e : m_rig.emojis) {
        const EmojiLook look = emojiLook(t - e.born);
        if (look.opacity <= 0.002)
            continue;
        const Glyph &g = glyph(e.text, 0xFFFFFFFF, 0.15 * s, 400, m_dpr);
        p.save();
        // x is the left edge of the text in percent of the side. Half the glyph's size is added
        // and taken off again in drawGlyph's corner, so the scale works about the middle of the
        // emoji.
        p.translate(e.x * s / 100 + g.width / 2, look.rise + 0.18 * s + g.height / 2);
        p.scale(look.scale, look.scale);
        p.setOpacity(p.opacity() * look.opacity);
        drawGlyph(p, g, QPointF(-g.width / 2, -g.height / 2));
        p.restore();
    }
    p.restore();
}

void PetAvatarPainter::drawPet(QPainter &p, double s) const
{
    const PetPose &pose = m_rig.pose;
    p.save();
    // The origin moves to the bottom centre of the box first, so rotation and squash pivot at the
    // feet. The two translations after the scale undo the move.
    p.translate(s / 2 + pose[rig::bx] * s / 100, s + pose[rig::by] * s / 100);
    p.rotate(pose[rig::rot]);
    const double g = m_rig.stageScale;
    // A pose without a scale entry counts as 1; the plain lookup would give 0 and the pet would
    // vanish.
    p.scale(pose.value(rig::sx, 1) * g, pose.value(rig::sy, 1) * g);
    p.translate(-s / 2, -s);
    // The sheet is fitted by its height and centred: for a side of 120 a unit is 0.9375, the sheet
    // is 93.75 wide and starts at 13.125.
    p.translate((s - 100 * s / 128) / 2, 0);
    p.scale(s / 128, s / 128);
    p.translate(0, -6);
    drawBody(p, pose, m_rig.time);
    p.restore();
}

void PetAvatarPainter::drawSleepZ(
    QPainter &p, double s, double t, double peak, double delay, double size, double inset, double top) const
{
    // Before the delay has passed the difference is negative and wraps, so the second letter
    // starts in the middle of its cycle instead of waiting.
    const double c = fmodPositive((t - delay) / 2400, 1);
    const double kk = cubicEaseOut(c);
    // Rises to 1 in the first quarter of the cycle and falls to 0 at its end, so the jump back to
    // the start happens while the letter is invisible.
    const double fade = c < 0.25 ? c / 0.25 : 1 - (c - 0.25) / 0.75;
    const Glyph &g = glyph(QStringLiteral("z"), 0xFFFFFFFF, size, 900, m_dpr);
    p.save();
    // Over a cycle the letter drifts 14 units right and 26 up in the painter's units, whatever the
    // size of the pet, and grows from 0.7 to 1.15 about its centre.
    p.translate((1 - inset) * s - g.width / 2 + 14 * kk, s * top + g.height / 2 - 26 * kk);
    const double sc = 0.7 + 0.45 * kk;
    p.scale(sc, sc);
    p.setOpacity(p.opacity() * std::clamp(fade * peak, 0.0, 1.0));
    drawGlyph(p, g, QPointF(-g.width / 2, -g.height / 2));
    p.restore();
}

// ---------------------------------------------------------------- the body

void PetAvatarPainter::drawBody(QPainter &p, const PetPose &pose, double t) const
{
    const Constants &c = k();
    const PetSpecies &sp = m_species;
    // 1. Tail.
    p.save();
    // The turn is set on p outside drawPart, so the image holds the tail at rest and one image
    // serves every angle. The same holds for wings, ears, feet and pupils.
    p.setTransform(rotateAboutPivot(m_rig.tail, 58, 120), true);
    drawPart(p, Part::tail, [&](QPainter &q) { drawShape(q, sp.tail, true); });
    p.restore();
    // 2. Feet: a positive foot lifts the left one, a negative one the right.
    for (int side = 0; side < 2; ++side) {
        // A foot value of 1 lifts the left foot by 3 units and leaves the right one down; -0.5
        // lifts the right one by 1.5.
        const double v = side == 0 ? pose[rig::foot] : -pose[rig::foot];
        p.save();
        p.translate(0, -3 * std::max(0.0, v));
        drawPart(p, side == 0 ? Part::footLeft : Part::footRight,
            [&](QPainter &q) { drawShape(q, side == 0 ? sp.footLeft : sp.footRight, true); });
        p.restore();
    }
    // 3-5. Cushion, body and the mud on it.
    const double d = std::min(1.0, 1.1 * m_in.dirt);
    // Bedding, body and mud share one image. That works because sleep and dirt are both in the
    // part key. The mud reaches full strength at a dirt of about 0.91.
    drawPart(p, Part::torso, [&](QPainter &q) {
        if (m_in.asleep) {
            drawShape(q, c.cushion);
            drawShape(q, c.cushionLines);
        }
        drawShape(q, sp.body, true);
        if (d > 0.002)
            for (const S &spot : c.mud)
                drawShape(q, spot, false, d);
    });
    // 5. The stink over the dirt.
    if (d > 0.002) {
        // Three wisps at x = 34, 50 and 66 start 0.4 s apart and repeat every 1.8 s. At T = 1 the
        // third has run 0.2 s and is at phase 0.11. They move in every frame and are therefore
        // drawn as paths.
        const double T = t / 1000;
        for (int i = 0; i < 3; ++i) {
            if (T < 0.4 * i)
                continue;
            const double ph = fmodPositive((T - 0.4 * i) / 1.8, 1);
            p.save();
            p.translate(34 + 16 * i, rampAt({ 4, -6 }, ph));
            drawShape(p, c.stink, false, rampAt({ 0, 0.9, 0 }, ph) * d);
            p.restore();
        }
    }
    // 6-7. Wings turn in mirror image for one rig value.
    const int w = sp.wingSign;
    p.save();
    // The sign comes from the species and is reversed for the right wing, so equal rig values open
    // both wings to mirrored angles, each about its own pivot.
    p.setTransform(rotateAboutPivot(w * m_rig.wingL, sp.wingPivots[0], sp.wingPivots[1]), true);
    drawPart(p, Part::wingLeft, [&](QPainter &q) { drawShape(q, sp.wingLeft, true); });
    p.restore();
    p.save();
    p.setTransform(rotateAboutPivot(-w * m_rig.wingR, sp.wingPivots[2], sp.wingPivots[3]), true);
    drawPart(p, Part::wingRight, [&](QPainter &q) { drawShape(q, sp.wingRight, true); });
    p.restore();
    // 8-12. Blanket, egg shell, stage mark, flag, neck piece.
    drawPart(p, Part::front, [&](QPainter &q) {
        if (m_in.asleep) {
            drawShape(q, c.blanket);
            drawShape(q, c.blanketStars);
        }
        // A sleeping pet of stage 1 has the blanket in place of the shell.
        if (m_in.stage == 1 && !m_in.asleep)
            drawShape(q, c.eggShell);
        static const QString stageKeys[6] = { QStringLiteral("stage_1"), QStringLiteral("stage_2"), QStringLiteral("stage_3"),
            QStringLiteral("stage_4"), QStringLiteral("stage_5"), QStringLiteral("stage_6") };
        if (const PetShape *mark = accessory(stageKeys[m_in.stage - 1]))
            drawShape(q, *mark);
        if (const PetShape *flag = accessory(petFlagKey(m_in.language)))
            drawShape(q, *flag);
        // Dereferenced without a test because petNeckKey returns a key of the table for any neck
        // piece that is set.
        if (m_in.neck)
            drawShape(q, *accessory(petNeckKey(m_in.neck)));
    });
    // 13. Head: lags by the bounce and tilts about the neck.
    p.save();
    // The last transform set acts first: the head turns about the neck at (50, 92) and is then
    // moved by the lag, so the pivot travels with it.
    p.translate(0, m_rig.bodyLag);
    p.setTransform(rotateAboutPivot(m_rig.headTilt, 50, 92), true);
    drawHead(p, pose, t);
    p.restore();
    // 14. Props.
    drawProps(p, t);
    // 15. Chew card.
    if (const auto opacity = chewCardOpacity(m_rig.chew)) {
        // The card falls from y = -8 to 81.5, near the mouth, while it shrinks from full size to
        // 0.3 and straightens from a tilt of -12 degrees.
        const double e = smoothStep(m_rig.chew);
        p.save();
        p.translate(50, 89.5 * e - 8);
        p.scale(1 - 0.7 * e, 1 - 0.7 * e);
        p.rotate(-12 * (1 - e));
        drawShape(p, c.card, false, *opacity);
        p.restore();
    }
}

// ---------------------------------------------------------------- the head

double PetAvatarPainter::pupilOpacity(const PetPose &pose)
{
    // The strongest of the three special eyes decides. The pupil is gone once that one reaches
    // 0.83, a little before the special eye is complete.
    return 1 - std::min(1.0, 1.2 * std::max({ pose[rig::sparkle], pose[rig::heart], pose[rig::dizzy] }));
}

double PetAvatarPainter::browAlpha(double b, double y)
{
    // Small movements stay invisible: b = 0.15 with y = 0 gives 0, b = 0.3 gives 0.45, and b = 0.5
    // is already fully drawn.
    return std::clamp((2 * std::abs(b) + 1.2 * std::abs(y) - 0.3) * 1.5, 0.0, 1.0);
}

void PetAvatarPainter::drawMouthLine(QPainter &p, const PetPose &pose) const
{
    strokeLine(p, mouthLinePath(pose), m_species.mouth.colour, 1.7, true, mouthLineAlpha(pose[rig::mouth]));
}

QPainterPath PetAvatarPainter::mouthLinePath(const PetPose &pose) const
{
    const PetMouthStyle &m = m_species.mouth;
    const double smile = pose[rig::smile], puff = pose[rig::puff], smirk = pose[rig::smirk];
    // Puffed cheeks take up to 60 percent off the smile and narrow the mouth; a frown together
    // with a puff narrows it further.
    const double kk = smile * (1 - std::min(0.6 * puff, 1.0));
    const double hw = m.halfWidth * (1 - 0.35 * puff) * (1 - 0.25 * std::max(-smile, 0.0) * puff);
    const double y = m.y, d = m.depth;
    QPainterPath path;
    if (!m.split) {
        // With smile 1 and depth 1 the corners lie 1.6 above y and the control point 6.4 below, a
        // smile. With -1 the corners lie 1.6 below and the control point 0.8 below, so the middle
        // is higher and the mouth frowns. A smirk lowers the left corner and lifts the right one.
        path.moveTo(50 - hw, y - 1.6 * kk * d + 1.8 * smirk);
        path.quadTo(50 + 1.5 * smirk, y + (4 * kk + 2.4) * d, 50 + hw, y - 1.6 * kk * d - 1.8 * smirk);
    } else {
        // A split mouth is two curves that both start at the middle, so the centre stays put while
        // the corners move.
        path.moveTo(50, y);
        path.quadTo(50 - 0.5 * hw, 2.6 + y + 2.2 * kk + 0.6 * smirk, 50 - hw, 1.4 + y - 2 * kk + 1.8 * smirk);
        path.moveTo(50, y);
        path.quadTo(50 + 0.5 * hw, 2.6 + y + 2.2 * kk - 0.6 * smirk, 50 + hw, 1.4 + y - 2 * kk - 1.8 * smirk);
    }
    return path;
}

void PetAvatarPainter::drawHead(QPainter &p, const PetPose &pose, double t) const
{
    const Constants &c = k();
    const PetSpecies &sp = m_species;
    // The eye centres, 16.4 units on either side of the middle line x = 50. Whites, pupils, lids,
    // arcs and special eyes all hang on them.
    const double eyes[2][2] = { { 33.6, 65.5 }, { 66.4, 65.5 } };
    // 1. Ears.
    if (sp.ears) {
        p.save();
        // The left ear turns by the negative value and the right by the positive, so equal values
        // move both outwards or inwards together.
        p.setTransform(rotateAboutPivot(-m_rig.earL, sp.ears->pivots[0], sp.ears->pivots[1]), true);
        drawPart(p, Part::earLeft, [&](QPainter &q) { drawShape(q, sp.ears->left, true); });
        p.restore();
        p.save();
        p.setTransform(rotateAboutPivot(m_rig.earR, sp.ears->pivots[2], sp.ears->pivots[3]), true);
        drawPart(p, Part::earRight, [&](QPainter &q) { drawShape(q, sp.ears->right, true); });
        p.restore();
    }
    // 2-3. Head and the whites of the eyes.
    static const std::array<QPainterPath, 2> eyeRings = { ovalPath(eyes[0][0], eyes[0][1], 14.6, 14.6),
        ovalPath(eyes[1][0], eyes[1][1], 14.6, 14.6) };
    // The ring is drawn apart from the white so that it can take the outline colour of the
    // species, which the shared constants cannot know.
    auto eyeWhites = [&](QPainter &q) {
        for (int i = 0; i < 2; ++i) {
            drawShape(q, i == 0 ? c.eyeWhiteL : c.eyeWhiteR);
            strokeLine(q, eyeRings[i], sp.outlineColor, 0.9, false);
        }
    };
    // One image holds both where they are made at the same scale: the eyes are then not placed
    // a second time over the head.
    const double side = m_partScale * 128;
    // True for a small pet, where both are doubled, and for a large one on a dense screen, where
    // neither is. On a standard screen from 240 pixels up, only the eyes are doubled, and two
    // images are used.
    if (m_partScale > 0 && partOversample(false, m_dpr, side) == partOversample(true, m_dpr, side)) {
        drawPart(p, Part::headAndEyes, [&](QPainter &q) {
            drawShape(q, sp.head, true);
            eyeWhites(q);
        });
    } else {
        drawPart(p, Part::head, [&](QPainter &q) { drawShape(q, sp.head, true); });
        drawPart(p, Part::eyes, eyeWhites);
    }
    // 4. The pupils, fading as the special eyes come in (while they fade, each of their pieces
    // fades on its own, so they are drawn as paths).
    const double pupils = pupilOpacity(pose);
    for (int i = 0; i < 2; ++i) {
        const double cx = eyes[i][0], cy = eyes[i][1];
        p.save();
        // With 1 on both axes the pupil moves by about 3.8 units; its radius of 8.9 then reaches
        // 12.7, still inside the white's 14.6.
        p.translate(cx + 3 * pose[rig::pupilX], cy + 2.3 * pose[rig::pupilY]);
        p.scale(pose.value(rig::pupilS, 1), pose.value(rig::pupilS, 1));
        if (pupils >= 1)
            drawPart(p, Part::pupil, [&](QPainter &q) { drawShape(q, c.pupil); });
        else
            drawShape(p, c.pupil, false, pupils);
        p.restore();
    }
    // 5. Face marks.
    drawPart(p, Part::marks, [&](QPainter &q) { drawShape(q, sp.face); });
    // 6. Mouth line.
    drawMouthLine(p, pose);
    // 7. Puffed cheeks.
    const double puff = pose[rig::puff];
    // Each cheek is an oval in the tinted body colour with the tinted outline, so it reads as a
    // bulge of the head. The radii grow with the puff.
    if (puff > 0.03) {
        for (double cx : { 24.5, 75.5 }) {
            const QPainterPath cheek = ovalPath(cx, 80.5, std::max(0.01, 6.6 * puff), std::max(0.01, 5.4 * puff));
            fillArea(p, cheek, m_palette.tinted(sp.baseColor));
            strokeLine(p, cheek, m_palette.tinted(sp.outlineColor), 0.7, false);
        }
    }
    // 8. Tired marks.
    const double tiredAlpha = std::min(0.85, 0.9 * m_in.tiredness);
    // The marks sit on the lower rim of each eye. A tiredness of 0 is dropped by fillArea, and the
    // strength stops growing at 0.85. They come before the lids.
    for (int i = 0; i < 2; ++i)
        fillArea(p, ovalPath(eyes[i][0], eyes[i][1] + 14.6, 9.5, 2.6), 0xFF7C6BD9, tiredAlpha);
    // 9. Lids.
    const double squeeze = pose[rig::squeeze];
    for (int i = 0; i < 2; ++i) {
        const double cx = eyes[i][0], cy = eyes[i][1];
        // A squeeze closes both eyes at least as far as its own amount, whatever the single lids
        // say.
        const double cl = std::max(i == 0 ? pose[rig::lidL] : pose[rig::lidR], squeeze);
        // How far the middle of the upper lid comes down from cy - 14. At a closing of 0.5, a is
        // 14.5 and r is 3.4; the edge starts at cy - 2.9 and its control point lies 6.8 lower, so
        // the middle of the curve is at cy + 0.5, which is cy - 14 + a.
        const double a = 29 * std::min(cl, 1.0);
        const double r = std::min(3.4, 0.45 * a);
        const double y = 9.75 * pose[rig::squint], kk = std::min(3.0, 0.6 * y);
        // The last limit is where the lash's alpha, (cl - 0.04) * 6, reaches the 0.002 that
        // strokeLine ignores, so skipping here loses nothing that would have been drawn.
        if (a < 0.05 && y < 0.05 && cl <= 0.04 + 0.002 / 6)
            continue; // an open eye: no lid and no lash, so no clip to build
        p.save();
        // The clip radius of 13 is smaller than the white's 14.6, so a rim of the eye remains
        // around a closed lid, and the lids may be drawn as rough boxes.
        p.setClipPath(ovalPath(cx, cy, 13, 13), Qt::IntersectClip);
        if (y >= 0.05) {
            QPainterPath lower;
            lower.moveTo(cx - 14, cy + 14);
            lower.lineTo(cx + 14, cy + 14);
            // The edge of the lower lid bulges upwards: its ends lie kk below and its control
            // point kk above the line cy + 14 - y, which the middle of the curve touches.
            lower.lineTo(cx + 14, cy + 14 - y + kk);
            lower.quadTo(cx, cy + 14 - y - kk, cx - 14, cy + 14 - y + kk);
            lower.closeSubpath();
            fillArea(p, lower, m_palette.tinted(sp.baseColor));
        }
        const double e = cy - 14 + a - r;
        if (a >= 0.05) {
            QPainterPath upper;
            upper.moveTo(cx - 14, cy - 14);
            upper.lineTo(cx + 14, cy - 14);
            upper.lineTo(cx + 14, e);
            upper.quadTo(cx, e + 2 * r, cx - 14, e);
            upper.closeSubpath();
            fillArea(p, upper, m_palette.tinted(sp.baseColor));
        }
        // The lid goes on down to cy + 11.6 when shut, but the lash stops at cy + 1.5, so a closed
        // eye shows its line near the middle.
        const double e2 = std::min(e, cy + 1.5);
        const double r2 = std::max(r, std::min(3.4, 3.4 * cl));
        // The lash comes in between a closing of 0.04 and 0.21, and goes again as a squeeze grows,
        // being gone at 0.67, where the chevrons take over.
        const double lashAlpha = std::clamp((cl - 0.04) * 6, 0.0, 1.0) * (1 - std::min(1.5 * squeeze, 1.0));
        QPainterPath lash;
        lash.moveTo(cx - 11.8, e2);
        lash.quadTo(cx, e2 + 2 * r2, cx + 11.8, e2);
        strokeLine(p, lash, m_palette.tinted(sp.outlineColor), 1.6, true, lashAlpha);
        p.restore();
    }
    // 10. Joy arcs: one shape that only fades, so a moving pet takes it from an image faded as a
    // whole (the arcs never overlap).
    const double joy = pose[rig::joy] * (1 - std::min(1.5 * squeeze, 1.0));
    const auto joyArcs = [&](QPainter &q, double alpha) {
        for (int i = 0; i < 2; ++i) {
            const double cx = eyes[i][0], cy = eyes[i][1];
            QPainterPath arc;
            arc.moveTo(cx - 7.5, cy + 3);
            arc.quadTo(cx, cy - 8, cx + 7.5, cy + 3);
            strokeLine(q, arc, sp.lineColor, 3, true, alpha);
        }
    };
    // The image is made at full strength and the painter's opacity does the fading, so one image
    // serves every amount of joy and the key needs no alpha.
    if (m_partScale > 0 && joy > 0.002) {
        p.save();
        p.setOpacity(p.opacity() * std::min(joy, 1.0));
        drawPart(p, Part::joy, [&](QPainter &q) { joyArcs(q, 1); });
        p.restore();
    } else {
        joyArcs(p, joy);
    }
    // 11. Squeeze marks: chevrons pointing to the nose.
    for (int i = 0; i < 2; ++i) {
        // dd mirrors the chevron: the left one opens to the left with its tip 4.5 units right of
        // the eye centre, and the right one the other way round.
        const double cx = eyes[i][0], cy = eyes[i][1], dd = i == 0 ? 1 : -1;
        QPainterPath mark;
        mark.moveTo(cx - 5.5 * dd, cy - 5);
        mark.lineTo(cx + 4.5 * dd, cy);
        mark.lineTo(cx - 5.5 * dd, cy + 5);
        strokeLine(p, mark, sp.outlineColor, 2.6, true, squeeze);
    }
    // 12. Special eyes.
    for (int i = 0; i < 2; ++i) {
        const double cx = eyes[i][0], cy = eyes[i][1];
        if (pose[rig::sparkle] > 0.002) {
            p.save();
            p.translate(cx, cy);
            // One turn takes 2160 ms. Wrapping at 720 degrees, two whole turns, leaves no jump.
            p.rotate(fmodPositive(t / 6, 720));
            // Adding i puts the second eye one radian ahead, so the two do not pulse in step.
            const double sc = 0.85 + 0.2 * std::sin(i + t / 160);
            p.scale(sc, sc);
            drawShape(p, c.sparkleEye, false, pose[rig::sparkle]);
            p.restore();
        }
        if (pose[rig::heart] > 0.002) {
            p.save();
            p.translate(cx, cy);
            const double sc = 0.95 + 0.12 * std::sin(t / 130);
            p.scale(sc, sc);
            drawShape(p, c.heartEye, false, pose[rig::heart]);
            p.restore();
        }
        if (pose[rig::dizzy] > 0.002) {
            p.save();
            p.translate(cx, cy);
            // A turn takes 792 ms, and the eyes spin in opposite directions.
            const double turn = fmodPositive(t / 2.2, 720);
            p.rotate(i == 0 ? turn : -turn);
            drawShape(p, c.dizzyEye, false, pose[rig::dizzy]);
            p.restore();
        }
    }
    // 13. Brows, invisible at rest. A brow held where it was last frame (as through most of a
    // clip, within a thousandth of a unit: a hundredth of a pixel) is taken from an image of
    // that shape, faded as a whole.
    for (int i = 0; i < 2; ++i) {
        const double cx = eyes[i][0];
        double b = i == 0 ? pose[rig::browL] : pose[rig::browR], y = pose[rig::browY];
        const double alpha = browAlpha(b, y);
        const std::pair<double, double> shape { std::round(b * 1000) / 1000, std::round(y * 1000) / 1000 };
        const bool held = m_lastBrow[i] == shape;
        // Noted even when the brow is invisible and the loop goes on, so a brow that fades in
        // without changing shape can use its image at once.
        m_lastBrow[i] = shape;
        if (alpha <= 0.002)
            continue;
        // The path is built from the rounded values when an image is used, so that what is drawn
        // matches the key it is stored under. A moving brow stays a path, since each frame would
        // otherwise add an image used once.
        if (m_partScale > 0 && held)
            std::tie(b, y) = shape;
        const double base = 49 - 3.2 * y, out = i == 0 ? -12 : 12, in = i == 0 ? 11 : -11;
        // A positive b lifts the inner end and lowers the outer one. For b = 0.5 and y = 0 the
        // outer end is at 49.8 and the inner at 46.7. A y of 1 raises the whole brow by 3.2 units.
        const QPointF o(cx + out, base + 1.6 * b), n(cx + in, base - 4.6 * b);
        QPainterPath brow;
        brow.moveTo(o);
        brow.quadTo((o.x() + n.x()) / 2, std::min(o.y(), n.y()) - 1.4, n.x(), n.y());
        if (m_partScale > 0 && held) {
            p.save();
            p.setOpacity(p.opacity() * alpha);
            drawPart(p, i == 0 ? Part::browLeft : Part::browRight,
                [&](QPainter &q) { strokeLine(q, brow, sp.lineColor, 2.3, true, 1); }, shape);
            p.restore();
        } else {
            strokeLine(p, brow, sp.lineColor, 2.3, true, alpha);
        }
    }
    // 14-15. Gloom and vein.
    drawShape(p, c.gloom, false, pose[rig::gloom]);
    if (pose[rig::vein] > 0.002) {
        p.save();
        p.translate(77, 42);
        // The size swings between 0.84 and 1.16 about the vein's own middle, which the translation
        // has put at (77, 42).
        const double sc = 1 + 0.16 * std::sin(t / 85);
        p.scale(sc, sc);
        // One shape that pulses and fades: a moving pet scales and fades its image.
        if (m_partScale > 0) {
            p.setOpacity(p.opacity() * std::min(pose[rig::vein], 1.0));
            drawPart(p, Part::vein, [&](QPainter &q) { drawShape(q, c.vein); });
        } else {
            drawShape(p, c.vein, false, pose[rig::vein]);
        }
        p.restore();
    }
    // 16. Blush, always at 28 % or more.
    {
        const double alpha = std::min(1.0, 0.28 + 0.6 * pose[rig::cheeks]);
        // The two spots never overlap: faded together they look as faded one by one.
        p.save();
        p.setOpacity(p.opacity() * alpha);
        drawPart(p, Part::blush, [](QPainter &q) {
            // The outer stop has the same red, green and blue with alpha 0, so the spot fades out
            // without changing its hue. The vertical scale of 0.625 below makes the circle 6.4
            // wide and 4 high, as radii.
            QRadialGradient g(QPointF(0, 0), 6.4);
            g.setColorAt(0, QColor::fromRgba(0xF2F472B6));
            g.setColorAt(1, QColor::fromRgba(0x00F472B6));
            for (double cx : { 21.5, 78.5 }) {
                q.save();
                q.translate(cx, 80);
                q.scale(1, 0.625);
                q.fillPath(ovalPath(0, 0, 6.4, 6.4), QBrush(g));
                q.restore();
            }
        });
        p.restore();
    }
    // 17. Open mouth.
    const PetMouthStyle &ms = sp.mouth;
    const double mouth = pose[rig::mouth];
    // h is the vertical radius. At a mouth of 1 with a half width of 6.5, w is 4.4, h is 5.5 and
    // the centre lies 4.3 below the mouth line, so the opening grows mostly downwards. Wider
    // mouths stretch w, at most to double.
    const double h = 5.5 * mouth;
    if (h > 0.01) {
        const double w = (1.8 * mouth + 2.6) * std::clamp(ms.halfWidth / 6.5, 1.0, 2.0);
        const double my = ms.y + 1 + 0.6 * h;
        const QPainterPath outer = ovalPath(50, my, w, h);
        // Dark mouth and rim are opaque from an opening of 0.11, before the mouth line starts to
        // fade at 0.12, so there is no frame without a mouth.
        fillArea(p, outer, 0xFF5B1426, std::min(1.0, 9 * mouth));
        strokeLine(p, outer, 0xFF2A0A14, 0.8, false, std::min(1.0, 9 * mouth));
        fillArea(p, ovalPath(50, my + 0.5 * h, 0.62 * w, 0.42 * h), 0xFFF2788F, std::clamp((mouth - 0.12) * 6, 0.0, 1.0));
    }
    // 18. Tongue.
    if (pose[rig::tongue] > 0.03) {
        p.save();
        p.translate(50 + 2 * pose[rig::smirk], ms.y + 0.6);
        // The tongue shape hangs from y = 0, so scaling it in y lets it grow downwards from the
        // lip while its width stays the same.
        p.scale(1, std::max(0.01, pose[rig::tongue]));
        drawShape(p, c.tongue);
        p.restore();
    }
    // 19-20. Tears slide down and start again; sweat sinks with its amount.
    if (pose[rig::tear] > 0.002) {
        p.save();
        // The offset runs from -3 to 9 in 1680 ms and jumps back; the clock is shared, so both
        // tears fall together.
        p.translate(0, fmodPositive(t / 140, 12) - 3);
        drawShape(p, c.tears, false, pose[rig::tear]);
        p.restore();
    }
    if (pose[rig::sweat] > 0.002) {
        p.save();
        p.translate(0, 3 * pose[rig::sweat]);
        drawShape(p, c.sweat, false, pose[rig::sweat]);
        p.restore();
    }
    // 21-23. Head mark, face piece, hat.
    static const QString headKeys[6] = { QStringLiteral("head_1"), QStringLiteral("head_2"), QStringLiteral("head_3"),
        QStringLiteral("head_4"), QStringLiteral("head_5"), QStringLiteral("head_6") };
    // Stage mark, face piece and hat share one image, as their keys and the stage are part of the
    // part key. The hat comes last and covers what it overlaps. Its shapes are moved up by 6
    // units.
    drawPart(p, Part::crown, [&](QPainter &q) {
        if (const PetShape *mark = accessory(headKeys[m_in.stage - 1]))
            drawShape(q, *mark);
        if (m_in.face)
            drawShape(q, *accessory(petFaceKey(m_in.face)));
        if (m_in.hat) {
            q.save();
            q.translate(0, -6);
            drawShape(q, *accessory(petHatKey(m_in.hat)));
            q.restore();
        }
    });
}

// ---------------------------------------------------------------- props

void PetAvatarPainter::drawBubble(QPainter &p, const QString &prop, const std::function<void()> &draw, double ax,
    double ay, double amplitude) const
{
    const double t = m_rig.time;
    // propSince says when a prop appeared; one without an entry is treated as appearing in this
    // very frame.
    const double start = m_rig.propSince.value(prop, t);
    const auto [pop, bob] = bubbleAt(t, start, amplitude, m_in.animated);
    p.save();
    // The anchor is set first, so the bubble pops about its own origin, and the bob lies inside
    // the scale and grows with it.
    p.translate(ax, ay);
    p.scale(pop, pop);
    p.translate(0, bob);
    draw();
    p.restore();
}

void PetAvatarPainter::outlinedGlyph(
    QPainter &p, const QString &text, quint32 fill, quint32 outline, double baseline, double size) const
{
    const Glyph g = glyph(text, fill, size, 900, m_dpr);
    // The added 7 is taken off again in glyph(), where 0 stands for no outline. The outline image
    // is drawn first and the fill over it; both have the same metrics because text, size and
    // weight are equal, so one origin serves both.
    const Glyph o = glyph(text, fill, size, 900, m_dpr, outline + 7);
    const QPointF origin(-g.width / 2, baseline - g.baseline);
    drawGlyph(p, o, origin);
    drawGlyph(p, g, origin);
}

void PetAvatarPainter::drawAlongPath(QPainter &p, const QString &path, const std::function<void()> &draw, double fraction) const
{
    // Measured once per path text and kept, since the same few texts come back every frame. The
    // callback draws around the origin, which is moved to the point on the path.
    static QHash<QString, QPainterPath> metrics; // first contour of each path text
    auto it = metrics.find(path);
    if (it == metrics.end()) {
        const QPainterPath full = m_cache.svgPath(path);
        const QList<QPolygonF> parts = full.toSubpathPolygons();
        QPainterPath first;
        if (!full.isEmpty()) {
            // Keep the curves: copy elements up to the second move.
            for (int i = 0; i < full.elementCount(); ++i) {
                const QPainterPath::Element e = full.elementAt(i);
                if (e.isMoveTo() && i > 0)
                    break;
                if (e.isMoveTo())
                    first.moveTo(e);
                else if (e.isLineTo())
                    first.lineTo(e);
                else if (e.type == QPainterPath::CurveToElement && i + 2 < full.elementCount()) {
                    // A cubic takes three elements in a QPainterPath: the first control point, the
                    // second, and the end point. The index therefore skips two more.
                    first.cubicTo(e, full.elementAt(i + 1), full.elementAt(i + 2));
                    i += 2;
                }
            }
        }
        it = metrics.insert(path, first);
    }
    const double length = it->length();
    if (length <= 0)
        return;
    // The percentage of a curve does not grow evenly with its length, so the distance is converted
    // first. Equal steps of fraction then give equal steps along the path, and a fraction of 0.5
    // on a path 60 units long lands 30 units in.
    const QPointF at = it->pointAtPercent(it->percentAtLength(std::clamp(fraction, 0.0, 1.0) * length));
    p.save();
    p.translate(at);
    draw();
    p.restore();
}

// Props are tested in a fixed order, so what covers what depends on this code and not on the order
// of the list. T is in seconds, as are the delays and periods below, while the bubbles work in
// milliseconds.
void PetAvatarPainter::drawProps(QPainter &p, double t) const
{
    const QStringList &props = m_rig.props;
    if (props.isEmpty())
        return;
    const Constants &c = k();
    const double T = t / 1000;
    auto has = [&](const char *name) { return props.contains(QLatin1String(name)); };
    if (has("question"))
        drawBubble(p, QStringLiteral("question"),
            [&] { outlinedGlyph(p, QStringLiteral("?"), 0xFFFBBF24, 0xFF7C2D12, 7, 22); }, 82, 26, 1.6);
    if (has("exclaim"))
        drawBubble(p, QStringLiteral("exclaim"),
            [&] { outlinedGlyph(p, QStringLiteral("!"), 0xFFEF4444, 0xFF7F1D1D, 8, 24); }, 82, 24, 0.8);
    if (has("idea"))
        drawBubble(p, QStringLiteral("idea"), [&] { drawShape(p, c.bulb); }, 80, 20, 1.6);
    if (has("kiss")) {
        // Two hearts travel from the mouth up to the right, 0.45 s apart. Each is transparent at
        // both ends of the path, which hides its return to the start.
        for (double delay : { 0.0, 0.45 }) {
            const auto ph = cyclePhase(T, delay, 1.3);
            if (!ph)
                continue;
            drawAlongPath(p, QStringLiteral("M58 80 C70 70 78 60 92 40"),
                [&] { drawShape(p, c.kissHeart, false, rampAt({ 0, 1, 1, 0 }, *ph)); }, *ph);
        }
    }
    if (has("hearts")) {
        // Three columns of position and delay: each heart climbs from y = 50 to 14 in 1.6 s and is
        // strongest halfway, so it starts over unseen.
        const double xs[3] = { 14, 86, 50 }, delays[3] = { 0, 0.5, 1.0 };
        for (int i = 0; i < 3; ++i) {
            const auto ph = cyclePhase(T, delays[i], 1.6);
            if (!ph)
                continue;
            p.save();
            p.translate(xs[i], rampAt({ 50, 14 }, *ph));
            drawShape(p, c.hearts[i], false, rampAt({ 0, 1, 0 }, *ph));
            p.restore();
        }
    }
    if (has("drops")) {
        // Mirrored pairs of arcs, left then right. The drops start a quarter of a second apart and
        // take 0.9 s each.
        static const char *paths[4] = { "M26 52 Q12 44 6 56", "M74 52 Q88 44 94 56", "M30 44 Q18 30 10 38", "M70 44 Q82 30 90 38" };
        for (int i = 0; i < 4; ++i) {
            const auto ph = cyclePhase(T, 0.25 * i, 0.9);
            if (!ph)
                continue;
            drawAlongPath(p, QString::fromLatin1(paths[i]), [&] { drawShape(p, c.drop, false, rampAt({ 0, 1, 0 }, *ph)); }, *ph);
        }
    }
    if (has("smoke")) {
        // The flame flickers from the first frame on a 0.8 s cycle without a delay; the grey puffs
        // below start one after another.
        fillArea(p, m_cache.svgPath(c.flame), 0xFFFB923C, rampAt({ 0, 0.9, 0 }, fmodPositive(T / 0.8, 1)));
        for (double delay : { 0.0, 0.4, 0.8 }) {
            const auto ph = cyclePhase(T, delay, 1.2);
            if (!ph)
                continue;
            // A puff grows from radius 2.4 to 7 while it drifts from (50, 88) to (64, 70).
            const double r = rampAt({ 2.4, 7 }, *ph);
            fillArea(p, ovalPath(rampAt({ 50, 64 }, *ph), rampAt({ 88, 70 }, *ph), r, r), 0xFF94A3B8,
                rampAt({ 0, 0.7, 0 }, *ph));
        }
    }
    if (has("fly")) {
        // A lap takes 1.8 s. The path ends where it begins, at (50, 30), so the wrap from 1 to 0
        // does not show.
        const double ph = fmodPositive(T / 1.8, 1);
        // A wing beat of 80 ms: the vertical radius of both wings goes from 1 to 0.3 and back.
        const double flap = rampAt({ 1, 0.3, 1 }, fmodPositive(T / 0.08, 1));
        drawAlongPath(p, QStringLiteral("M50 30 C90 22 92 52 64 50 C40 48 8 52 10 32 C12 16 40 18 50 30Z"),
            [&] {
                fillArea(p, ovalPath(-1.2, -1.6, 1.8, flap), 0xFFE0F2FE, 0.9);
                fillArea(p, ovalPath(1.2, -1.6, 1.8, flap), 0xFFE0F2FE, 0.9);
                fillArea(p, ovalPath(0, 0, 1.5, 1.5), 0xFF111827);
            },
            ph);
    }
    if (has("sparkles")) {
        // Each row is x, y and delay in seconds.
        const double pts[5][3] = { { 12, 70, 0 }, { 88, 66, 0.3 }, { 20, 34, 0.6 }, { 80, 30, 0.9 }, { 50, 22, 1.2 } };
        for (const auto &e : pts) {
            const auto ph = cyclePhase(T, e[2], 1.2);
            if (!ph)
                continue;
            p.save();
            p.translate(e[0], e[1]);
            drawShape(p, c.sparkle, false, rampAt({ 0, 1, 0 }, *ph));
            p.restore();
        }
    }
    if (has("stars")) {
        // Each row is x, y, delay and size. Unlike the sparkles, the stars fade to 0.2 and not to
        // 0, so they twinkle without going out once they have started.
        const double pts[5][4] = { { 18, 8, 0, 1.2 }, { 36, -2, 0.5, 0.9 }, { 62, 2, 1.0, 1.4 }, { 84, 10, 0.3, 1.0 },
            { 50, -10, 0.8, 0.8 } };
        for (const auto &e : pts) {
            const auto ph = cyclePhase(T, e[2], 1.6);
            if (!ph)
                continue;
            p.save();
            p.translate(e[0], e[1]);
            p.scale(e[3], e[3]);
            drawShape(p, c.star, false, rampAt({ 0.2, 1, 0.2 }, *ph));
            p.restore();
        }
    }
    if (has("umbrella"))
        drawShape(p, c.umbrella);
    if (has("puff")) {
        // The delays are thirds of the 2.1 s period, so once all three have started the clouds
        // follow each other evenly.
        for (double delay : { 0.0, 0.7, 1.4 }) {
            const auto ph = cyclePhase(T, delay, 2.1);
            if (!ph)
                continue;
            const double r = rampAt({ 1.6, 5 }, *ph);
            fillArea(p, ovalPath(rampAt({ 50, 60 }, *ph), rampAt({ 92, 70 }, *ph), r, r), 0xFFFFFFFF,
                rampAt({ 0, 0.85, 0 }, *ph));
        }
    }
    if (has("notes")) {
        const struct {
            double x;
            quint32 colour;
            const char *glyph;
            double delay;
        } notes[3] = { { 8, 0xFFF472B6, "\u266A", 0 }, { 88, 0xFF38BDF8, "\u266B", 0.6 }, { 72, 0xFFFBBF24, "\u266A", 1.2 } };
        for (const auto &n : notes) {
            const auto ph = cyclePhase(T, n.delay, 1.8);
            if (!ph)
                continue;
            const Glyph &g = glyph(QString::fromUtf8(n.glyph), n.colour, 15, 900, m_dpr);
            p.save();
            p.setOpacity(p.opacity() * rampAt({ 0, 1, 0 }, *ph));
            // Subtracting the baseline makes the ramp describe where the note stands, not the top
            // of its box; x is the left edge of the note.
            drawGlyph(p, g, QPointF(n.x, rampAt({ 46, 10 }, *ph) - g.baseline));
            p.restore();
        }
    }
    if (has("foam")) {
        // Each row is x, y and delay. A bubble rises 24 units from its y and grows from radius 1.4
        // to 4.4 in 1.6 s; the scattered delays keep neighbours from rising together.
        const double pts[9][3] = { { 26, 100, 0 }, { 70, 96, 0.3 }, { 44, 112, 0.6 }, { 58, 76, 0.9 }, { 34, 70, 1.2 },
            { 74, 112, 1.5 }, { 50, 92, 0.2 }, { 22, 84, 0.8 }, { 78, 80, 1.1 } };
        for (const auto &e : pts) {
            const auto ph = cyclePhase(T, e[2], 1.6);
            if (!ph)
                continue;
            const double r = rampAt({ 1.4, 4.4 }, *ph);
            const QPainterPath bubble = ovalPath(e[0], rampAt({ e[1], e[1] - 24 }, *ph), r, r);
            fillArea(p, bubble, 0xFFFFFFFF, rampAt({ 0, 0.85, 0 }, *ph));
            // The rim is a little stronger than the fill at its peak, 1 against 0.85, so bubbles
            // stay readable where they overlap.
            strokeLine(p, bubble, 0xFFBAE6FD, 0.8, false, rampAt({ 0, 1, 0 }, *ph));
        }
    }
    // Drawn last, so the book lies over every other prop.
    if (has("book"))
        drawShape(p, c.book);
}
