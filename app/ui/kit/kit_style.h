#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QPainter;
class QRectF;
class QWidget;
namespace QCoro { template <typename T> class Task; }

// Small drawing helpers shared by the kit's controls.
namespace kit {

// c at a fraction of its opacity.
QColor alpha(const QColor &c, qreal fraction);
// a composited over b.
QColor blend(const QColor &a, const QColor &b);
// The theme font at a point size and CSS-like weight (100 … 900).
QFont font(qreal pointSize, int weight = 400);
// True when the text holds a letter of the Arabic script (Persian, Arabic).
bool hasArabicScript(QStringView text);
// f with px of letter spacing for text; without any when the text holds Arabic script, whose
// joined letters spacing tears apart.
QFont spacedFont(QFont f, qreal px, QStringView text);
// The font text is drawn in: f, less its letter spacing for Arabic-script text.
QFont fontForText(const QFont &f, QStringView text);

// Draws icons/<name>.svg (a 24 × 24 rounded-stroke icon) into rect in the colour. The icons
// stroke with currentColor, which is swapped for the colour before rendering.
void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color);
// Arrows and chevrons that point along the line ("arrow_forward", "chevron_left", ...): a
// right-to-left layout draws them turned round, so "next" points the way the text reads.
bool isDirectionalIcon(const QString &name);
// paintIcon in a layout of the given direction: a directional icon turned round in right to left.
void paintIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color,
    Qt::LayoutDirection direction);
// Names that assets/icons lacks are drawn from the system's Material icon font (the names of its
// ligature list: "home", "sports_esports", ...). False when neither has the name.
bool hasIcon(const QString &name);
bool hasMaterialIcon(const QString &name);
void paintMaterialIcon(QPainter &p, const QRectF &rect, const QString &name, const QColor &color);

} // namespace kit

namespace kit {

// The app state's online flag.
bool isOnline();
// True when a user record and a session token are present.
bool isSignedIn();

// Entrance and looping animations start at their end (and loops stand still) while the platform
// asks for reduced motion or the process is an automated test run (QV_TEST_RUN=1, read once).
bool animationsOff();
bool isTestRun();
void setReducedMotion(bool reduced);
bool reducedMotion();
// Emits changed() when reduced motion is switched, so running controllers can jump to their end.
class MotionSettings : public QObject {
    Q_OBJECT
public:
    static MotionSettings &instance();
    // Tests flip the test-run flag to watch the animations run.
    void setTestRunForTest(std::optional<bool> on);
Q_SIGNALS:
    void changed();
};

// The narrator of ListenButton until the narrator service installs itself.
void setSpeaker(std::function<void(const QString &)> speak);
void speak(const QString &text);

} // namespace kit
