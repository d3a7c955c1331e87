/*
 * Builds the text, boxes and option tiles that a lesson screen is put together from, with no state
 * of its own. Every colour is picked from the current palette when a piece is built, so a piece
 * already on screen keeps its colours until its owner builds it anew. optionTile() puts its label
 * together with text() and takes its icon colours from the two text colour functions.
 */
#include "pet_screens/pet_lesson_parts.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/values/line_direction.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace petlesson {

QColor rightTextColor() { return appPalette().isDark ? kRightGreen : QColor(0x05, 0x96, 0x69); }

QColor wrongTextColor() { return appPalette().isDark ? kWrongRose : QColor(0xE1, 0x1D, 0x48); }

QVBoxLayout *column(QWidget *w, int spacing)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

QLabel *text(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // This policy replaces the one the label got with word wrap, and a new QSizePolicy has
    // height-for-width off. Without the next line a layout would not ask for the height of the
    // wrapped lines.
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grow.setHeightForWidth(true);
    l->setSizePolicy(grow);
    return l;
}

QString isolated(const QString &text)
{
    // Empty stays empty, so a later isEmpty() test is not misled by two invisible marks.
    if (text.isEmpty())
        return text;
    // U+2068 takes the direction from the first strong character inside, and U+2069 ends the
    // isolate.
    return QChar(0x2068) + text + QChar(0x2069);
}

QWidget *tintBox(QWidget *child, const QColor &tint, bool bordered)
{
    auto *card = new AppCard(child, QMargins(14, 11, 14, 11), 16);
    card->setColor(kit::alpha(tint, appPalette().isDark ? 0.16 : 0.12));
    card->setBorderColor(bordered ? kit::alpha(tint, 0.55) : kit::alpha(tint, 0.25));
    return card;
}

QWidget *optionTile(const QString &text, PetTileTone tone, std::function<void()> onTap, bool faded)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The parameter named text hides the function, hence the full name.
    QLabel *label = petlesson::text(text, 16, 800, pal.text);
    label->setObjectName(QStringLiteral("optionText"));
    // An option reads in its own direction whatever the UI's.
    label->setLayoutDirection(lineDirectionOf(text));
    row->addWidget(label, 1);
    QColor fill = pal.surface;
    QColor border = pal.border;
    if (tone != PetTileTone::neutral) {
        const bool right = tone == PetTileTone::right;
        const QColor c = right ? kRightGreen : kWrongRose;
        fill = kit::alpha(c, pal.isDark ? 0.18 : 0.14);
        border = c;
        row->addWidget(new IconView(right ? QStringLiteral("check") : QStringLiteral("close"),
                           right ? rightTextColor() : wrongTextColor(), 20),
            0, Qt::AlignVCenter);
    }
    auto *card = new TapCard(fill, border, QColor(), 16, 1.5, QMargins(14, 12, 14, 12), std::move(onTap), content);
    card->setObjectName(tone == PetTileTone::right ? QStringLiteral("optionRight")
            : tone == PetTileTone::wrong           ? QStringLiteral("optionWrong")
                                                   : QStringLiteral("option"));
    card->setAccessibleName(text);
    // Fading changes the drawing alone; whether the tile reacts depends on onTap.
    if (faded) {
        auto *fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.6);
        card->setGraphicsEffect(fade);
    }
    return card;
}

} // namespace petlesson
