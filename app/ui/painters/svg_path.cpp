/*
 * Turns SVG path data into a QPainterPath in one pass. The scanner hands out numbers and flags,
 * and the main loop keeps the command in force, reads one argument group at a time and appends the
 * matching segment, with arcs rewritten as cubic curves. The current point, the subpath's start
 * and the last control points carry over from segment to segment. Malformed data raises no error:
 * reading stops there and the segments built so far are returned.
 */
#include "ui/painters/svg_path.h"

#include <cmath>
#include <optional>

namespace {

bool svgPathIsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool svgPathIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool svgPathIsCommand(QChar c)
{
    return QStringLiteral("MmLlHhVvCcSsQqTtAaZz").contains(c);
}

// Reads the tokens of path data; every read leaves the position unchanged when it fails.
class SvgPathScanner {
public:
    explicit SvgPathScanner(QStringView s)
        : m_s(s)
    { }

    bool atEnd() const { return m_i >= m_s.size(); }
    // At the end this gives a null character, which matches no letter, digit or comma, so callers
    // can compare without a bounds check.
    QChar peek() const { return atEnd() ? QChar() : m_s[m_i]; }
    void advance() { ++m_i; }

    void skipSpace()
    {
        while (!atEnd() && svgPathIsSpace(m_s[m_i]))
            ++m_i;
    }
    // comma-wsp?: white space, at most one comma, white space.
    void skipSeparator()
    {
        skipSpace();
        if (peek() == QLatin1Char(',')) {
            ++m_i;
            skipSpace();
        }
    }

    // Scans on a local index and moves the position only on success. A number ends at the first
    // character that cannot continue it, so 6.5-3 holds 6.5 and -3, and 1.5.5 holds 1.5 and 0.5.
    std::optional<double> number()
    {
        qsizetype i = m_i;
        const qsizetype start = i;
        if (i < m_s.size() && (m_s[i] == QLatin1Char('+') || m_s[i] == QLatin1Char('-')))
            ++i;
        qsizetype digits = 0;
        while (i < m_s.size() && svgPathIsDigit(m_s[i])) {
            ++i;
            ++digits;
        }
        if (i < m_s.size() && m_s[i] == QLatin1Char('.')) {
            ++i;
            while (i < m_s.size() && svgPathIsDigit(m_s[i])) {
                ++i;
                ++digits;
            }
        }
        if (digits == 0)
            return std::nullopt;
        // An exponent only when a digit follows the letter (and its sign).
        if (i < m_s.size() && (m_s[i] == QLatin1Char('e') || m_s[i] == QLatin1Char('E'))) {
            // 2e3 reads as 2000, while 2e reads as 2 and leaves the e unread.
            qsizetype j = i + 1;
            if (j < m_s.size() && (m_s[j] == QLatin1Char('+') || m_s[j] == QLatin1Char('-')))
                ++j;
            if (j < m_s.size() && svgPathIsDigit(m_s[j])) {
                while (j < m_s.size() && svgPathIsDigit(m_s[j]))
                    ++j;
                i = j;
            }
        }
        bool ok = false;
        const double v = m_s.mid(start, i - start).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        m_i = i;
        return v;
    }

    // An arc flag is one digit, 0 or 1, and needs no separator after it.
    std::optional<double> flag()
    {
        // In 0110 5 the flags take 0 and 1, leaving 10 and 5 as the end point; number() would
        // swallow 0110 whole.
        if (peek() == QLatin1Char('0') || peek() == QLatin1Char('1')) {
            const double v = peek() == QLatin1Char('1') ? 1 : 0;
            ++m_i;
            return v;
        }
        return std::nullopt;
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

// Reads one argument group of count values (flags at the positions given), separated as the
// grammar allows. False, with the position unchanged in meaning, when the group is incomplete.
bool svgPathReadGroup(SvgPathScanner &sc, int count, double *out, unsigned flagMask = 0)
{
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            sc.skipSeparator();
        const std::optional<double> v = (flagMask & (1u << k)) ? sc.flag() : sc.number();
        // Values before the failing one are already consumed and written to out, so the caller
        // must drop the whole group.
        if (!v)
            return false;
        out[k] = *v;
    }
    return true;
}

QPointF svgPathArcPoint(QPointF centre, double rx, double ry, double cosPhi, double sinPhi, double x, double y)
{
    // Takes a point of the unit circle, stretches it by the radii, turns it by the ellipse's
    // rotation and moves it to the centre.
    const double px = rx * x, py = ry * y;
    return { centre.x() + cosPhi * px - sinPhi * py, centre.y() + sinPhi * px + cosPhi * py };
}

// The endpoint arc of SVG's implementation notes, as cubic curves of at most 90° each.
void svgPathArc(
    QPainterPath &path, QPointF from, double rx, double ry, double angleDeg, bool large, bool sweep, QPointF to)
{
    // An arc back to its own start draws nothing, so a full circle has to be written as two arcs.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Besides drawing the straight line, this keeps the divisions by the radii below from dividing
    // by zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = angleDeg * M_PI / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx2 = (from.x() - to.x()) / 2, dy2 = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes, where the rotation drops out of the
    // equations.
    const double x1 = cosPhi * dx2 + sinPhi * dy2;
    const double y1 = -sinPhi * dx2 + cosPhi * dy2;
    // Radii too small to reach the end are scaled up just enough.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        // From (0, 0) to (20, 0) with radii of 5, lambda is 100 / 25 = 4, so the radii double to
        // 10, exactly half the distance.
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such scaling num is zero in theory, and rounding may push it below; the clamp keeps
    // the square root real and puts the centre at the chord's midpoint.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses of this size usually pass through both ends; the flags choose between their
    // centres by this sign.
    if (large == sweep)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const QPointF centre(
        cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2, sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2);
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double theta = std::atan2(uy, ux);
    // The signed angle from start to end, between -π and π. With sweep set the angle must grow,
    // which is clockwise with y down, so -90° becomes 270°.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    if (!std::isfinite(delta) || !std::isfinite(theta) || !std::isfinite(centre.x()) || !std::isfinite(centre.y())) {
        path.lineTo(to);
        return;
    }
    // The small allowance keeps rounding from adding a piece: 180° gives 2 curves, 200° gives 3.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // The control distance along the tangent on a unit circle, about 0.5523 for 90°. It takes the
    // sign of step, so anticlockwise arcs need no case of their own.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = theta;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const QPointF c1 = svgPathArcPoint(centre, rx, ry, cosPhi, sinPhi, ca - k * sa, sa + k * ca);
        const QPointF c2 = svgPathArcPoint(centre, rx, ry, cosPhi, sinPhi, cb + k * sb, sb - k * cb);
        // The last curve ends on the given point itself, so rounding opens no gap before the next
        // segment.
        const QPointF end = i == segments - 1 ? to : svgPathArcPoint(centre, rx, ry, cosPhi, sinPhi, cb, sb);
        path.cubicTo(c1, c2, end);
        a = b;
    }
}

} // namespace

QPainterPath svgPathToPath(QStringView data)
{
    QPainterPath path;
    SvgPathScanner sc(data);
    sc.skipSpace();
    if (sc.atEnd() || (sc.peek() != QLatin1Char('M') && sc.peek() != QLatin1Char('m')))
        return path;

    QPointF cur, start;
    QPointF lastCubic, lastQuad; // the previous segment's last control point
    QChar cmd, prev; // the command in force and the last segment's command
    bool needMove = false; // a segment after Z starts a new subpath at the start point

    while (true) {
        sc.skipSpace();
        if (sc.atEnd())
            break;
        const QChar c = sc.peek();
        if (svgPathIsCommand(c)) {
            sc.advance();
            cmd = c;
            if (cmd == QLatin1Char('Z') || cmd == QLatin1Char('z')) {
                path.closeSubpath();
                // Drawing resumes from the subpath's start. Z takes no numbers, so the loop goes
                // straight on to the next command.
                cur = start;
                prev = cmd;
                needMove = true;
                continue;
            }
            sc.skipSpace();
        } else if (cmd.isNull() || cmd == QLatin1Char('Z') || cmd == QLatin1Char('z')) {
            break; // numbers with no command to repeat
        }
        const bool rel = cmd.isLower();
        // Absolute commands add to a zero point, so one addition serves both forms.
        const QPointF base = rel ? cur : QPointF();
        const char16_t up = cmd.toUpper().unicode();
        double v[7];
        bool ok = true;
        // Must run after the group is read, so that a failed group adds no stray move, and before
        // cur changes, because it moves to the old point.
        auto startSegment = [&] {
            if (needMove) {
                path.moveTo(cur);
                needMove = false;
            }
        };
        switch (up) {
        case u'M':
            if ((ok = svgPathReadGroup(sc, 2, v))) {
                cur = base + QPointF(v[0], v[1]);
                start = cur;
                path.moveTo(cur);
                needMove = false;
                // Later groups of the same letter are lines.
                cmd = rel ? QLatin1Char('l') : QLatin1Char('L');
                prev = QLatin1Char('M');
            }
            break;
        case u'L':
            if ((ok = svgPathReadGroup(sc, 2, v))) {
                startSegment();
                cur = base + QPointF(v[0], v[1]);
                path.lineTo(cur);
                prev = QLatin1Char('L');
            }
            break;
        case u'H':
            if ((ok = svgPathReadGroup(sc, 1, v))) {
                startSegment();
                cur.setX((rel ? cur.x() : 0) + v[0]);
                path.lineTo(cur);
                prev = QLatin1Char('H');
            }
            break;
        case u'V':
            if ((ok = svgPathReadGroup(sc, 1, v))) {
                startSegment();
                cur.setY((rel ? cur.y() : 0) + v[0]);
                path.lineTo(cur);
                prev = QLatin1Char('V');
            }
            break;
        case u'C':
            if ((ok = svgPathReadGroup(sc, 6, v))) {
                startSegment();
                const QPointF c1 = base + QPointF(v[0], v[1]), c2 = base + QPointF(v[2], v[3]);
                cur = base + QPointF(v[4], v[5]);
                path.cubicTo(c1, c2, cur);
                lastCubic = c2;
                prev = QLatin1Char('C');
            }
            break;
        case u'S':
            if ((ok = svgPathReadGroup(sc, 4, v))) {
                startSegment();
                const bool after = prev == QLatin1Char('C') || prev == QLatin1Char('S');
                // The previous control point is mirrored through the current point: with cur (10,
                // 0) and lastCubic (8, 4), c1 is (12, -4). This has to happen before cur moves on.
                const QPointF c1 = after ? 2 * cur - lastCubic : cur;
                const QPointF c2 = base + QPointF(v[0], v[1]);
                cur = base + QPointF(v[2], v[3]);
                path.cubicTo(c1, c2, cur);
                lastCubic = c2;
                prev = QLatin1Char('S');
            }
            break;
        case u'Q':
            if ((ok = svgPathReadGroup(sc, 4, v))) {
                startSegment();
                const QPointF q = base + QPointF(v[0], v[1]);
                cur = base + QPointF(v[2], v[3]);
                path.quadTo(q, cur);
                lastQuad = q;
                prev = QLatin1Char('Q');
            }
            break;
        case u'T':
            if ((ok = svgPathReadGroup(sc, 2, v))) {
                startSegment();
                const bool after = prev == QLatin1Char('Q') || prev == QLatin1Char('T');
                const QPointF q = after ? 2 * cur - lastQuad : cur;
                cur = base + QPointF(v[0], v[1]);
                path.quadTo(q, cur);
                // The mirrored point is stored too, so a chain of T commands keeps reflecting.
                // With no quadratic before it, q equals the old point and the segment is straight.
                lastQuad = q;
                prev = QLatin1Char('T');
            }
            break;
        case u'A':
            // rx ry x-axis-rotation large-arc-flag sweep-flag x y
            if ((ok = svgPathReadGroup(sc, 7, v, (1u << 3) | (1u << 4)))) {
                startSegment();
                const QPointF to = base + QPointF(v[5], v[6]);
                // cur is still the arc's starting point here and moves on only afterwards.
                svgPathArc(path, cur, v[0], v[1], v[2], v[3] != 0, v[4] != 0, to);
                cur = to;
                prev = QLatin1Char('A');
            }
            break;
        default:
            ok = false;
        }
        if (!ok)
            break;
        // Allows a comma between repeated groups, as in L0 0,10 10; the next turn sees a number
        // and reuses cmd.
        sc.skipSeparator();
    }
    return path;
}
