/*
 * Keeps one process-wide builder and asks it for a menu column, falling back to an empty widget
 * when no builder is set or it returns null.
 */
#include "ui/kit/menu_bar_hook.h"

namespace {

FeatureMenuBarBuilder &featureMenuBarBuilder()
{
    // Created on first use, so installing a builder does not depend on static initialisation
    // order.
    static FeatureMenuBarBuilder builder;
    return builder;
}

} // namespace

void setFeatureMenuBarBuilder(FeatureMenuBarBuilder builder)
{
    featureMenuBarBuilder() = std::move(builder);
}

QWidget *makeFeatureMenuBar(
    int bar, QColor labelColor, QList<LabelShadow> shadows, MenuOpenCallback onOpen, QWidget *parent)
{
    const FeatureMenuBarBuilder &build = featureMenuBarBuilder();
    QWidget *column = build ? build(bar, labelColor, std::move(shadows), std::move(onOpen)) : nullptr;
    if (!column)
        column = new QWidget;
    column->setParent(parent);
    return column;
}
