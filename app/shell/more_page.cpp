/*
 * Shows a scrolling list of further pages, built from one fixed table. buildRows fills the table
 * with text keys and page builders, and build turns it into section headers and cards whose rows
 * push their page when tapped. The constructor builds the list once; followLanguage throws it away
 * and builds it again only when the UI language code has changed. Because the table holds keys
 * rather than finished texts, it stays the same across languages.
 */
#include "shell/more_page.h"

#include "account/account_pages.h"
#include "citizenship/citizenship_pages.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "exams/exams_pages.h"
#include "home/home_pages.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "ui/kit/elements.h"
#include "ui/kit/menu_rows.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "videos/videos_pages.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Rows of one section must stand together: build starts a new header whenever the section key
// differs from that of the row before.
QList<MorePage::Row> buildRows()
{
    using T = MorePage::Tint;
    // Both MyVideosPage rows pass this value; the flag beside it is what tells the two pages
    // apart.
    const QString video = QStringLiteral("video");
    auto row = [](const char *section, const char *icon, T tint, const char *title, const char *subtitle,
                  PageBuilder page) {
        return MorePage::Row{QLatin1String(section), QLatin1String(icon), tint, QLatin1String(title),
                             QLatin1String(subtitle), std::move(page)};
    };
    return {
        row("more_play", "sports_esports", T::accent, "more_play_t", "more_play_s", pageOf<PlayHubPage>()),
        row("more_play", "record_voice_over", T::secondAccent, "course_sp_title", "course_sp_sub",
            pageOf<SpeakingPartnerHubPage>()),
        row("more_exams", "assignment", T::accent, "more_exams_t", "more_exams_s", pageOf<ExamHubPage>()),
        row("more_exams", "speed", T::success, "more_ready_t", "more_ready_s", pageOf<ExamReadinessPage>()),
        row("more_exams", "history", T::standard, "more_hist_t", "more_hist_s", pageOf<ExamHistoryPage>()),
        row("more_exams", "account_balance", T::gold, "more_einb_t", "more_einb_s", pageOf<CitizenshipHomePage>()),
        row("more_exams", "hearing", T::secondAccent, "more_shadow_t", "more_shadow_s",
            pageOf<MyVideosPage>(video, false)),
        row("more_exams", "edit_note", T::secondAccent, "more_dict_t", "more_dict_s",
            pageOf<MyVideosPage>(video, true)),
        row("more_courses", "school", T::accent, "course_title", "course_sub", pageOf<CourseListPage>()),
        row("more_courses", "menu_book", T::standard, "more_my_t", "more_my_s", pageOf<MyCoursesPage>()),
        row("more_courses", "groups", T::standard, "more_teach_t", "more_teach_s", pageOf<TeachersPage>()),
        row("more_tools", "palette", T::secondAccent, "more_cust_t", "more_cust_s", pageOf<CustomizeProfilePage>()),
        row("more_tools", "timer", T::streak, "more_focus_t", "more_focus_s", pageOf<FocusPage>(false)),
        row("more_tools", "send", T::accent, "more_tg_t", "more_tg_s", pageOf<TelegramSettingsPage>()),
    };
}

} // namespace

// Made on the first call and kept until the program ends, so references to the table and its rows
// stay valid.
const QList<MorePage::Row> &MorePage::rows()
{
    static const QList<Row> table = buildRows();
    return table;
}

QColor MorePage::tintColor(Tint tint)
{
    const Palette &pal = appPalette();
    // standard has no colour of its own and falls back to accent here, though build passes no
    // colour at all for such rows.
    switch (tint) {
    case Tint::secondAccent:
        return pal.accent2;
    case Tint::success:
        return pal.success;
    case Tint::gold:
        return pal.gold;
    case Tint::streak:
        return pal.streak;
    case Tint::accent:
    case Tint::standard:
        break;
    }
    return pal.accent;
}

MorePage::MorePage(QWidget *parent) : TitledPage(textFor(QStringLiteral("more_title")), new QWidget, parent)
{
    // build adds the scroll area to this layout, so the layout must exist first.
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    m_lang = readAppState().uiLangCode();
    build();
    connect(&readAppState(), &AppState::changed, this, &MorePage::followLanguage);
}

void MorePage::followLanguage()
{
    const QString lang = readAppState().uiLangCode();
    if (lang == m_lang)
        return; // other changes leave the list (and where it is scrolled to) alone
    m_lang = lang;
    appBar()->setTitle(textFor(QStringLiteral("more_title")));
    build();
}

void MorePage::build()
{
    // Takes the content with its cards and rows along, which is why m_cards is emptied next. On
    // the first call the pointer is null and nothing is deleted.
    delete m_scroll;
    m_cards.clear();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("moreList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    QString section;
    QList<MenuRow *> sectionRows;
    // Puts the rows gathered so far into one card. At the first row nothing is gathered yet, so it
    // does nothing; at the first more_exams row it makes the card of the two more_play rows.
    auto flush = [&] {
        if (sectionRows.isEmpty())
            return;
        auto *card = new MenuRowCard(sectionRows, content);
        col->addWidget(card);
        m_cards << card;
        sectionRows.clear();
    };
    for (const Row &r : rows()) {
        if (r.sectionKey != section) {
            flush();
            // Added only between sections, so there is no extra gap above the first.
            if (!section.isEmpty())
                col->addSpacing(14);
            section = r.sectionKey;
            auto *header = new SectionHeader(textFor(section), {}, nullptr, content);
            header->setProperty("sectionKey", section);
            col->addWidget(header);
        }
        const std::optional<QColor> tint =
            r.tint == Tint::standard ? std::nullopt : std::optional<QColor>(tintColor(r.tint));
        const PageBuilder page = r.page;
        auto *menuRow = new MenuRow(r.icon, tint, textFor(r.titleKey), textFor(r.subtitleKey), [this, page] {
            // The stack is looked up at the tap, since this page may not be in one while the list
            // is built.
            if (auto *stack = PageStack::of(this)) {
                if (auto *nav = qobject_cast<Navigator *>(stack))
                    nav->push(page());
                else
                    stack->push(page());
            }
        });
        menuRow->setProperty("titleKey", r.titleKey);
        sectionRows << menuRow;
    }
    // No new header follows the last section, so its card is made here.
    flush();
    col->addStretch();
    m_scroll->setWidget(content);
    body()->layout()->addWidget(m_scroll);
}

QList<MenuRow *> MorePage::menuRows() const
{
    // The rows come in table order. The pointers hold until the next build, which deletes the
    // rows.
    QList<MenuRow *> out;
    for (MenuRowCard *card : m_cards)
        out << card->rows();
    return out;
}
