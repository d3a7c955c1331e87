#include "courses/courses_pages.h"

#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"

#include <QVBoxLayout>

CoursePage::CoursePage(const QString &titleKey, QWidget *body, QWidget *parent)
    : TitledPage(textFor(titleKey), new PageBackground(nullptr), parent)
{
    auto *box = new QVBoxLayout(TitledPage::body());
    box->setContentsMargins(0, 0, 0, 0);
    if (body)
        setBody(body);
}

void CoursePage::setBody(QWidget *content)
{
    auto *box = static_cast<QVBoxLayout *>(TitledPage::body()->layout());
    if (m_content) {
        box->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        box->addWidget(content, 1);
}

void CoursePage::showEvent(QShowEvent *e)
{
    // One bar on screen: the shell's top bar for a tab, the outer bar when a titled page wraps this one.
    bool wrapped = false;
    for (QWidget *w = parentWidget(); w && !wrapped; w = w->parentWidget())
        wrapped = qobject_cast<TitledPage *>(w) != nullptr;
    setAppBarVisible(!wrapped && !kit::insideBarScope(this));
    TitledPage::showEvent(e);
}
