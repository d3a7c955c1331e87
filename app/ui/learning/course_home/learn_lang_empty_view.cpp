/*
 * Centres one MessagePanel in the view and reads the title and body back from it, so the view
 * keeps no copies of its own.
 */
#include "ui/learning/course_home/learn_lang_empty_view.h"

#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"

#include <QVBoxLayout>

LearnLangEmptyView::LearnLangEmptyView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("learnLangEmptyView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 32, 24, 32);
    // Both texts are looked up once, at construction; the view offers no way to change them.
    m_panel = new MessagePanel(QStringLiteral("hourglass_empty"), textFor(QStringLiteral("learnlang_empty_title")),
                               textFor(QStringLiteral("learnlang_empty_sub")), nullptr, std::nullopt, this);
    col->addWidget(m_panel, 0, Qt::AlignCenter);
}

QString LearnLangEmptyView::titleText() const { return m_panel->title(); }
QString LearnLangEmptyView::bodyText() const { return m_panel->body(); }
