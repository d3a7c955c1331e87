/*
 * Picks the colour for the result of a clip round and adds its two closing buttons to the end of a
 * layout the caller supplies.
 */
#include "ui/learning/clip_player/clip_round_end.h"

#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"

#include <QBoxLayout>

QColor clipRoundColour(double learnedShare)
{
    const Palette &pal = appPalette();
    return learnedShare >= 0.6 ? pal.success : (learnedShare >= 0.4 ? pal.warning : pal.wrong);
}

void addClipRoundButtons(QBoxLayout *col, QWidget *page, const QString &againText, std::function<void()> again,
                         const QString &backText)
{
    auto *againButton = new AppButton(againText, std::move(again), BtnKind::primary);
    againButton->setObjectName(QStringLiteral("again"));
    againButton->setIconName(QStringLiteral("replay")).setExpand(true);
    col->addWidget(againButton);
    // The stack is looked up on the click, not while building, so page may be put on its stack
    // after this call; if there is none by then, the click does nothing.
    auto *back = new AppButton(backText, [page] {
        if (PageStack *stack = PageStack::of(page))
            stack->closePage(page);
    }, BtnKind::secondary);
    back->setObjectName(QStringLiteral("back"));
    back->setExpand(true);
    col->addWidget(back);
}
