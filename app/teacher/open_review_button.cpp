/*
 * Shows a foldable section with the answers to one homework. A tap on the header calls the state's
 * toggle(), which flips the fold and starts load() while no list is held. The state announces its
 * changes through changed, and rebuildList() then redraws the list area from expanded, submissions
 * and failed alone. Each card gets a callback that runs load() again, so a sent feedback refreshes
 * the list by the same path.
 */
#include "teacher/open_review_button.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/open_submission_card.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// ---------------------------------------------------------------- state

OpenReviewButtonState::OpenReviewButtonState(qint64 homeworkId, QObject *parent)
    : DashState(parent), m_homeworkId(homeworkId)
{
}

void OpenReviewButtonState::toggle()
{
    expanded = !expanded;
    // The fold is drawn first. load() then runs up to its wait within the same call and emits
    // again, which swaps an earlier failure caption for the loading view.
    Q_EMIT changed();
    if (expanded && !submissions)
        auto loading = load();
}

QCoro::Task<void> OpenReviewButtonState::load()
{
    // The list is the signed-in teacher's: nobody else asks, and never for teacher 0.
    if (!isTeacher() || currentUserId() <= 0 || isClosed())
        co_return;
    // The button and its state can be deleted during the wait, so the code after it goes through
    // self and not through this.
    QPointer<OpenReviewButtonState> self(this);
    const quint64 generation = generationNow();
    // When a second load starts while the first still waits, the first one's reply is dropped,
    // even if it arrives last.
    const quint64 number = m_loads.next();
    failed = false;
    Q_EMIT changed();
    // Stays without a value when the request throws, which tells a failure apart from a homework
    // with an empty list.
    std::optional<QList<QJsonObject>> list;
    try {
        list = asMapList(co_await ApiClient::instance().get(QStringLiteral("homework_open_review_list"),
            {{QStringLiteral("homework_id"), m_homeworkId}, {QStringLiteral("teacher_id"), currentUserId()}}));
    } catch (...) {
    }
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    // Only a success overwrites submissions, so a failed reload keeps the cards loaded before.
    if (list)
        self->submissions = list;
    else
        self->failed = true;
    Q_EMIT self->changed();
}

// ---------------------------------------------------------------- button

OpenReviewButton::OpenReviewButton(qint64 homeworkId, QWidget *parent)
    : QWidget(parent), m_homeworkId(homeworkId), m_state(new OpenReviewButtonState(homeworkId, this))
{
    setObjectName(QStringLiteral("openReviewButton"));
    m_state->setContext(this);
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(10);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(pal.border.name()));
    col->addWidget(line);
    col->addSpacing(10);
    OpenReviewButtonState *s = m_state;
    auto *header = new TapRow([s] { s->toggle(); });
    header->setObjectName(QStringLiteral("openReviewHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new IconView(QStringLiteral("rate_review"), pal.accent, 16);
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    auto *label = kit::label(textFor(QStringLiteral("w_teacher_dash_hw_review_button")), 12.5, 800, pal.accent);
    label->setObjectName(QStringLiteral("openReviewLabel"));
    row->addWidget(label, 1);
    m_chevron = new IconView(QStringLiteral("expand_more"), pal.textMuted, 18);
    m_chevron->setFixedSize(18, 18);
    row->addWidget(m_chevron);
    col->addWidget(header);
    m_header = header;
    auto *listArea = new QWidget;
    listArea->setObjectName(QStringLiteral("openReviewList"));
    m_list = new QVBoxLayout(listArea);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    col->addWidget(listArea);
    // No first rebuildList() is needed: the section starts folded, with an empty list area and the
    // matching chevron.
    connect(m_state, &DashState::changed, this, &OpenReviewButton::rebuildList);
}

// The state is a child of the button and still exists here; the base class destructor deletes it
// afterwards.
OpenReviewButton::~OpenReviewButton() { m_state->close(); }

void OpenReviewButton::rebuildList()
{
    // takeAt() hands over the item, so it is deleted here; a spacing is an item without a widget.
    // The widgets wait for deleteLater() because this can run inside the callback of one of these
    // cards: load() emits changed before its wait.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const OpenReviewButtonState &s = *m_state;
    const QString chevron = s.expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
    if (m_chevron->iconName() != chevron) {
        auto *next = new IconView(chevron, appPalette().textMuted, 18);
        next->setFixedSize(18, 18);
        // replaceWidget() returns the old layout item, which now belongs to the caller. The old
        // icon stays a child of the header and needs its own delete.
        delete m_header->layout()->replaceWidget(m_chevron, next);
        delete m_chevron;
        m_chevron = next;
    }
    // Folding drops the cards but not submissions, so the next unfolding rebuilds them without a
    // request.
    if (!s.expanded)
        return;
    m_list->addSpacing(10);
    if (!s.submissions) {
        if (s.failed) {
            // A failed list says so; folding and unfolding again retries.
            QLabel *caption = captionText(textFor(QStringLiteral("w_teacher_dash_hw_review_load_failed")));
            caption->setObjectName(QStringLiteral("openReviewFailed"));
            m_list->addWidget(caption);
        } else {
            auto *loading = new LoadingView(QString());
            loading->setObjectName(QStringLiteral("openReviewLoading"));
            loading->setMaximumHeight(80);
            m_list->addWidget(loading);
        }
        return;
    }
    // The callback is kept by the card and may run when the state is gone, so it holds a guarded
    // pointer.
    QPointer<OpenReviewButtonState> state(m_state);
    for (const QJsonObject &submission : *s.submissions)
        m_list->addWidget(new OpenSubmissionCard(submission, [state] {
            if (state)
                auto reloading = state->load();
        }));
}
