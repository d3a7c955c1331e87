/*
 * Builds a dashboard page out of link rows, where pressing a row creates its target page and
 * pushes it. The constructor registers the three links, and placeLinkRows() turns the registered
 * list into widgets. It runs again after each registration and on a language change, because a
 * row's label is looked up only when the row is built.
 */
#include "teacher/teacher_pages.h"

#include "core/ui_language_state.h"
#include "teacher/review_queue_page.h"
#include "teacher/teacher_courses_page.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QBoxLayout>
#include <QLocale>

TeacherHubPage::TeacherHubPage(QWidget *parent)
    : StandInPage("داشبورد معلم", "Teacher dashboard", "Lehrkraft-Übersicht", parent)
{
    setObjectName(QStringLiteral("teacherHubPage"));
    addLinkRow(QStringLiteral("hubCoursesLink"), QStringLiteral("w_teacher_dash_my_courses_heading"),
        [] { return static_cast<QWidget *>(new TeacherCoursesPage); });
    addLinkRow(QStringLiteral("hubReviewsLink"), QStringLiteral("w_nav_teacher_homeworks"),
        [] { return static_cast<QWidget *>(new ReviewQueuePage); });
    addLinkRow(QStringLiteral("hubLiveQuizLink"), QStringLiteral("live_host_title"),
        [] { return static_cast<QWidget *>(new LiveHostPage); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &TeacherHubPage::placeLinkRows);
}

void TeacherHubPage::addLinkRow(const QString &objectName, const QString &labelKey, std::function<QWidget *()> open)
{
    m_links.append({objectName, labelKey, std::move(open), nullptr});
    placeLinkRows();
}

void TeacherHubPage::placeLinkRows()
{
    // Replacing rows one by one keeps their order, since each new row goes in behind those still
    // there: A B C becomes B C A, then C A B, then A B C.
    auto *col = qobject_cast<QBoxLayout *>(body()->layout());
    if (!col)
        return;
    for (LinkRow &link : m_links) {
        delete link.row.data();
        // The row's callback takes its own copy, as the entries of m_links can move when another
        // link is appended.
        auto open = link.open;
        auto *row = new ActionRow(QStringLiteral("menu_book"), appPalette().accent, textFor(link.labelKey), {}, nullptr,
            [this, open] { auto opening = pushPage(this, open()); });
        row->setObjectName(link.objectName);
        row->setMaximumWidth(420);
        // Under the notice, before the closing stretch.
        col->insertWidget(col->count() - 1, row, 0, Qt::AlignHCenter);
        link.row = row;
    }
}
