/*
 * Shows the learner's exam history and opens the page behind an entry. The page hands its frame a
 * loader; the loader awaits the exam_history_all request and turns each record into a card. A card
 * reads its record once, in the constructor, and keeps the link as text. A tap resolves that link
 * to a new page and pushes it, so no target page exists before it is asked for.
 */
#include "exams/exam_history_page.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "exams/exam_page_parts.h"
#include "ui/values/exam_text.h"
#include "exams/lesen_pages.h"
#include "exams/listening_pages.h"
#include "ui/values/localized_field.h"
#include "exams/submission_histories.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

// The page comes back without a parent, and a null result tells the caller that the link leads
// nowhere.
QWidget *examHistoryLinkPage(const QString &link)
{
    // Anchored at both ends: "/lesen/review/42" gives "lesen" and "42", while "/lesen/review/42/"
    // does not match and falls through to null.
    static const QRegularExpression review(QStringLiteral("^/(lesen|listening)/review/(\\d+)$"));
    const QRegularExpressionMatch m = review.match(link);
    if (m.hasMatch()) {
        bool ok = false;
        const qint64 id = m.captured(2).toLongLong(&ok);
        // The pattern admits digits alone, so the conversion fails just for a number too large for
        // qint64. Such a link opens nothing rather than a wrong attempt.
        if (!ok)
            return nullptr;
        if (m.captured(1) == QLatin1String("lesen"))
            return new LesenReviewPage(id);
        return new ListeningReviewPage(id);
    }
    if (link == QLatin1String("/writing/history"))
        return new WritingHistoryPage;
    if (link == QLatin1String("/sprechen/history"))
        return new SprechenHistoryPage;
    return nullptr;
}

ExamHistoryEntryCard::ExamHistoryEntryCard(const QJsonObject &entry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("examHistoryEntry"));
    const Palette &pal = appPalette();
    // A type that examSkillFromKind does not know gets the name, icon and color of listening, so
    // the card can still be drawn.
    const ExamSkill skill = examSkillFromKind(asText(entry.value(QStringLiteral("type")))).value_or(ExamSkill::listening);
    m_skillName = examSkillGermanName(skill);
    // localizedField looks for title_* keys, but history records carry exam_title*, so the values
    // are put under the expected names first. The unsuffixed exam_title fills the title_fa slot.
    m_title = localizedField(
        QJsonObject {
            { QStringLiteral("title_fa"), entry.value(QStringLiteral("exam_title")) },
            { QStringLiteral("title_de"), entry.value(QStringLiteral("exam_title_de")) },
            { QStringLiteral("title_en"), entry.value(QStringLiteral("exam_title_en")) },
        },
        uiLanguageCode());
    // A missing or non-text link leaves m_link empty, which makes the card plain and isTappable()
    // false.
    if (entry.value(QStringLiteral("link")).isString())
        m_link = entry.value(QStringLiteral("link")).toString();

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(examSkillIcon(skill), examSkillColor(skill), 44), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ClampedText(m_title, kit::font(14.5, 800), pal.text, 2);
    title->setObjectName(QStringLiteral("examHistoryTitle"));
    texts->addWidget(title);
    texts->addWidget(examStartLabel(m_skillName, 12, 500, pal.textMuted));
    row->addLayout(texts, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(4);
    const QJsonValue score = entry.value(QStringLiteral("score"));
    QString icon;
    // A score takes precedence over the status: with correct 18 and total 25 the pill shows
    // countOfTotal(18, 25) in the success color with a check. The status is read just when the
    // score is absent or null.
    if (!score.isUndefined() && !score.isNull()) {
        const QJsonObject map = asJsonMapOrEmpty(score);
        m_pillText = countOfTotal(asInt(map.value(QStringLiteral("correct"))), asInt(map.value(QStringLiteral("total"))));
        m_pillColor = pal.success;
        icon = QStringLiteral("check");
    } else {
        const QString status = asText(entry.value(QStringLiteral("status")));
        // The status becomes part of the text key, so each status the server sends needs its own
        // w_examhistory_status_ text.
        m_pillText = textFor(QStringLiteral("w_examhistory_status_") + status);
        m_pillColor = examStatusColor(status);
    }
    auto *pill = new StatPill(m_pillText, m_pillColor, icon);
    pill->setObjectName(QStringLiteral("examHistoryPill"));
    end->addWidget(pill, 0, Qt::AlignTrailing);
    QLabel *date = kit::label(shownDate(entry.value(QStringLiteral("date"))), 12, 500, pal.textMuted);
    date->setObjectName(QStringLiteral("examHistoryDate"));
    end->addWidget(date, 0, Qt::AlignTrailing);
    row->addLayout(end);

    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (m_link.isEmpty()) {
        lay->addWidget(card);
    } else {
        // The tap handler holds a guarded pointer, because the handler may outlive the entry card.
        QPointer<ExamHistoryEntryCard> self(this);
        lay->addWidget(tappableCard(card, [self] {
            if (self)
                self->open();
        }));
    }
}

// A non-empty link that examHistoryLinkPage does not recognize still looks tappable, but the tap
// ends here without effect.
void ExamHistoryEntryCard::open()
{
    if (QWidget *page = examHistoryLinkPage(m_link))
        auto run = pushThen(this, page);
}

namespace {

// A failed request is not caught here; the exception travels through the task to the loader that
// awaits it.
QCoro::Task<QList<QJsonObject>> examHistoryLoad()
{
    const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("exam_history_all"), ApiQuery {});
    co_return asMapItems(reply.data);
}

LoaderView *examHistoryLoader()
{
    std::function<QCoro::Task<QList<QJsonObject>>()> load = [] { return examHistoryLoad(); };
    // Runs for each finished load. The header is added in either case, and an empty history gets a
    // message panel below it.
    std::function<QWidget *(const QList<QJsonObject> &, std::function<void()>)> build
        = [](const QList<QJsonObject> &items, std::function<void()>) -> QWidget * {
        QVBoxLayout *col = nullptr;
        QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("examHistoryScroll"));
        col->addWidget(new PageHeader(textFor(QStringLiteral("w_examhistory_title"))));
        if (items.isEmpty()) {
            auto *panel = new MessagePanel(QStringLiteral("history"), textFor(QStringLiteral("w_examhistory_empty")));
            panel->setObjectName(QStringLiteral("examHistoryEmpty"));
            col->addWidget(panel);
        }
        for (const QJsonObject &entry : items)
            col->addWidget(new ExamHistoryEntryCard(entry));
        col->addStretch(1);
        return scroll;
    };
    return makeAsyncLoader<QList<QJsonObject>>(std::move(load), std::move(build));
}

} // namespace

ExamHistoryPage::ExamHistoryPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_history_title")), examHistoryLoader(), parent)
{
    setObjectName(QStringLiteral("examHistoryPage"));
    // The base class has already taken the loader as its body, so it is fetched back from there,
    // typed, for loader().
    m_loader = qobject_cast<LoaderView *>(body());
}

QWidget *examHistoryRoute()
{
    return new ExamHistoryPage;
}
