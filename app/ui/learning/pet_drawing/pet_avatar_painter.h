#pragma once

// Draws one frame of the pet from its live rig: the ground shadow, the body with limbs, head and
// face, accessories, stage marks, the flag and the props in a 128-unit design space moved, turned
// and stretched by the rig; the sleep and paleness colour filter over the pet; the drifting "z"
// letters and the floating emoji on top. The painter keeps no frame state: each paint reads the
// rig as it is. The pet is never mirrored for right-to-left layouts.

#include "ui/learning/pet_drawing/pet_rig.h"
#include "ui/learning/pet_drawing/pet_shapes.h"
#include "ui/learning/pet_drawing/pet_kinds.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

class QPainter;

struct PetAvatarPaintInputs {
    int stage = 4;
    bool asleep = false;
    double dirt = 0;
    double tiredness = 0;
    double paleness = 0;
    std::optional<QString> hat, face, neck;
    QString language = QStringLiteral("de");
    bool animated = true;
};

// The accessory shapes by key: hats, face pieces, neck pieces, stage marks and the four flags.
const QHash<QString, PetShape> &petAccessoryShapes();
// What a slot value draws: the accessory key, or empty for an unset slot.
QString petHatKey(const std::optional<QString> &hat);
QString petFaceKey(const std::optional<QString> &face);
QString petNeckKey(const std::optional<QString> &neck);
QString petFlagKey(const QString &language);

using PetColorMatrix = std::array<double, 20>; // rows red, green, blue, alpha; the fifth column an offset

class PetAvatarPainter {
public:
    PetAvatarPainter(const PetRig &rig, const PetSpecies &species, const PetTintPaint &palette, PetPathCache &cache,
        PetAvatarPaintInputs inputs);

    // Draws the frame into the square of rect's width at rect's top-left.
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const PetAvatarPainter &old) const;
    const PetAvatarPaintInputs &inputs() const { return m_in; }
    // Whether the last paint went through the colour layer.
    bool usedColourLayer() const { return m_usedLayer; }
    // A pet that moves frame after frame takes the parts that stay the same within its look (tail,
    // feet, body, wings, ears, head, pupils, marks and accessories) from images made once per look
    // and size and moves those, so only what animates is rasterised anew; a pet painted once draws
    // every part as paths. Either way the parts are placed by the same rig.
    void setPartsFromImages(bool on) { m_partsFromImages = on; }
    bool partsFromImages() const { return m_partsFromImages; }
    // Whether the last paint took its still parts from images.
    bool usedPartImages() const { return m_partScale > 0; }
    // How many part images the process keeps, and their bytes.
    static int partImageCount();
    static qint64 partImageBytes();

    // The pieces of a frame a test can check without reading pixels.
    struct Shadow {
        QRectF oval;
        double alpha;
    };
    static Shadow shadowFor(double side, double bx, double by, int stage);
    static std::optional<PetColorMatrix> bodyColorMatrix(bool asleep, double paleness);
    static PetColorMatrix composeColorMatrices(const PetColorMatrix &a, const PetColorMatrix &b);
    static PetColorMatrix saturationMatrix(double p);
    static PetColorMatrix brightnessMatrix(double b);
    // Applies a matrix without offsets to a premultiplied image, each channel kept within its alpha.
    static void applyColorMatrix(QImage &image, const PetColorMatrix &m);
    struct EmojiLook {
        double opacity, scale, rise;
    };
    static EmojiLook emojiLook(double ageMs);
    static double mouthLineAlpha(double mouth);
    QPainterPath mouthLinePath(const PetPose &pose) const;
    // The pupils fade out as the sparkle, heart or dizzy eyes come in.
    static double pupilOpacity(const PetPose &pose);
    static double browAlpha(double brow, double browY);
    static double bubblePopScale(double x);
    // The pop scale and bob of a bubble prop started at start, at time t.
    static std::pair<double, double> bubbleAt(double t, double start, double amplitude, bool animated);
    // The phase of a cycling prop element, none before its delay.
    static std::optional<double> cyclePhase(double T, double delay, double period);
    // The chew card's opacity, none when no card is drawn.
    static std::optional<double> chewCardOpacity(double chew);
    static double easeOut(double x);

    // Text laid out once per (text, size, colour, weight) and kept for the process.
    struct Glyph {
        QImage image; // at the device pixel ratio it was made for
        QPointF offset; // of the image's top-left from the text's top-left
        double width = 0, height = 0, baseline = 0;
    };
    // A copy (the picture is shared): a later look-up may move what the cache holds.
    static Glyph glyph(const QString &text, quint32 argb, double size, int weight, double dpr, quint32 outline = 0);

private:
    void drawPet(QPainter &p, double s) const;
    void drawBody(QPainter &p, const PetPose &pose, double t) const;
    void drawHead(QPainter &p, const PetPose &pose, double t) const;
    void drawMouthLine(QPainter &p, const PetPose &pose) const;
    void drawProps(QPainter &p, double t) const;
    void drawSleepZ(QPainter &p, double s, double t, double peak, double delay, double size, double inset, double top) const;
    void drawBubble(QPainter &p, const QString &prop, const std::function<void()> &draw, double ax, double ay,
        double amplitude = 1.6) const;
    void outlinedGlyph(QPainter &p, const QString &text, quint32 fill, quint32 outline, double baseline, double size) const;
    void drawAlongPath(QPainter &p, const QString &path, const std::function<void()> &draw, double fraction) const;
    void drawShape(QPainter &p, const PetShape &shape, bool tinted = false, double opacity = 1) const;
    void strokeLine(QPainter &p, const QPainterPath &path, quint32 argb, double width, bool roundCap = true,
        double alpha = 1) const;
    void fillArea(QPainter &p, const QPainterPath &path, quint32 argb, double alpha = 1) const;
    void drawGlyph(QPainter &p, const Glyph &g, QPointF topLeft) const;
    // From eyes on, the parts hold the face's fine lines.
    enum class Part : int { tail, footLeft, footRight, torso, wingLeft, wingRight, front, earLeft, earRight, head, blush, eyes, pupil, marks, crown, headAndEyes, joy, browLeft, browRight, vein };
    // Draws one still part through draw, or its image when this frame takes parts from images.
    void drawPart(QPainter &p, Part part, const std::function<void(QPainter &)> &draw,
        std::pair<double, double> shape = {}) const;

    const PetRig &m_rig;
    const PetSpecies &m_species;
    const PetTintPaint &m_palette;
    PetPathCache &m_cache;
    PetAvatarPaintInputs m_in;
    mutable QImage m_layer;
    mutable bool m_usedLayer = false;
    mutable double m_dpr = 1;
    bool m_partsFromImages = false;
    mutable double m_partScale = 0; // device pixels per design unit of this frame's part images; 0: paths
    mutable std::array<std::pair<double, double>, 2> m_lastBrow { { { NAN, NAN }, { NAN, NAN } } }; // lift and height
};

QPainterPath ovalPath(double cx, double cy, double rx, double ry);
