#include "exams/exam_start_card.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "ui/values/exam_text.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

void showExamError(QWidget *context, const std::exception_ptr &error)
{
    showApiError(context, error);
}

// ---------------------------------------------------------------- ExamStartCard

ExamStartCard::ExamStartCard(
    QString action, QJsonObject body, std::function<void(qint64)> onStarted, bool completedBefore, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_body(std::move(body))
    , m_onStarted(std::move(onStarted))
    , m_completedBefore(completedBefore)
{
    setObjectName(QStringLiteral("examStartCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new IconView(QStringLiteral("lock"), pal.accent, 30), 0, Qt::AlignHCenter);
    m_content = new QVBoxLayout;
    m_content->setSpacing(0);
    col->addLayout(m_content);
    auto *card = new AppCard(inner, QMargins(18, 18, 18, 18), 18);
    card->setColor(kit::blend(kit::alpha(pal.accent, 0.07), pal.surface));
    card->setBorderColor(kit::alpha(pal.accent, 0.25));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(card);
    appStateOf(this, [this] {
        if (AppState::instance().isSignedIn() != m_signedIn)
            rebuild();
    });
    // A guest who signs in from here comes back to the exam with the start button.
    markFollowsSignIn(this);
    rebuild();
}

void ExamStartCard::rebuild()
{
    m_signedIn = AppState::instance().isSignedIn();
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_button = nullptr;
    const Palette &pal = appPalette();
    if (!m_signedIn) {
        QLabel *note = kit::label(examText(QStringLiteral("exam_login_needed")), 14, 700, pal.textSecondary);
        note->setObjectName(QStringLiteral("examLoginNote"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        m_content->addWidget(note);
        return;
    }
    m_button = new AppButton(examText(QStringLiteral("exam_start")), [this] { auto run = start(); });
    m_button->setObjectName(QStringLiteral("examStartButton"));
    m_button->setIconName(QStringLiteral("play_arrow")).setExpand(true).setLoading(m_busy);
    m_content->addWidget(m_button);
}

QCoro::Task<void> ExamStartCard::start()
{
    if (m_busy || !m_signedIn)
        co_return;
    QPointer<ExamStartCard> self(this);
    if (m_completedBefore) {
        const bool confirmed = co_await confirmDialog(this, textFor(QStringLiteral("w_exam_retake_confirm_title")),
            textFor(QStringLiteral("w_exam_retake_confirm_subtitle")), false,
            textFor(QStringLiteral("w_exam_retake_confirm_button")));
        if (!confirmed || !self)
            co_return;
    }
    m_busy = true;
    if (m_button)
        m_button->setLoading(true);
    const QString action = m_action;
    const QJsonObject body = m_body;
    std::exception_ptr failure;
    std::optional<qint64> started;
    bool noId = false;
    try {
        const QJsonObject answer = (co_await ApiClient::instance().post(action, body)).toObject();
        QJsonValue id = answer.value(QStringLiteral("payment_id"));
        if (id.isUndefined() || id.isNull())
            id = answer.value(QStringLiteral("submission_id"));
        const qint64 attempt = asInt(id);
        if (attempt > 0)
            started = attempt;
        else
            noId = true;
    } catch (const ApiError &e) {
        if (e.isOffline())
            started = -1;
        else
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (m_button)
        m_button->setLoading(false);
    if (failure) {
        showExamError(this, failure);
    } else if (noId) {
        // An answer without an attempt would leave the page answering into nothing.
        showToast(this, textFor(QStringLiteral("error_generic")), true);
    } else if (started && m_onStarted) {
        const auto onStarted = m_onStarted;
        onStarted(*started);
    }
}

// ---------------------------------------------------------------- TaskHintLabel

QString TaskHintLabel::labelKey(const QString &examType)
{
    return QStringLiteral("w_") + examType + QStringLiteral("_hint_label");
}

QString TaskHintLabel::lockedKey(const QString &examType)
{
    if (examType == QLatin1String("sprechen"))
        return QStringLiteral("w_sprechen_hint_locked_error");
    return QStringLiteral("w_") + examType + QStringLiteral("_hint_locked_toast");
}

TaskHintLabel::TaskHintLabel(
    QString examType, qint64 taskId, QString itemPath, bool hasHint, bool locked, QWidget *parent)
    : QWidget(parent)
    , m_examType(std::move(examType))
    , m_taskId(taskId)
    , m_itemPath(std::move(itemPath))
    , m_hasHint(hasHint)
    , m_locked(locked)
{
    setObjectName(QStringLiteral("taskHintLabel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 4, 0, 4);
    if (!m_hasHint) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    rebuild();
}

QSize TaskHintLabel::sizeHint() const
{
    if (!m_hasHint)
        return QSize(0, 0);
    return QWidget::sizeHint();
}

void TaskHintLabel::rebuild()
{
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->setParent(nullptr);
        m_current->deleteLater();
    }
    const QColor hint = examHintColor();
    if (m_revealed) {
        QLabel *text = kit::label(m_hint, 13, 500, hint);
        text->setObjectName(QStringLiteral("hintText"));
        text->setWordWrap(true);
        m_current = text;
        setCursor(Qt::ArrowCursor);
    } else {
        auto *row = new QWidget;
        auto *lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(6);
        lay->addWidget(new IconView(QStringLiteral("lightbulb"), hint, 16));
        QLabel *text = kit::label(textFor(labelKey(m_examType)), 12.5, 700, hint);
        text->setObjectName(QStringLiteral("hintRow"));
        lay->addWidget(text);
        lay->addStretch(1);
        m_current = row;
        setCursor(Qt::PointingHandCursor);
    }
    m_layout->addWidget(m_current);
}

void TaskHintLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_hasHint && !m_revealed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void TaskHintLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_revealed && !m_busy)
        auto run = reveal();
    QWidget::mouseReleaseEvent(event);
}

QCoro::Task<void> TaskHintLabel::reveal()
{
    if (!m_hasHint || m_busy || m_revealed)
        co_return;
    if (m_locked) {
        showToast(this, textFor(lockedKey(m_examType)), true);
        co_return;
    }
    QPointer<TaskHintLabel> self(this);
    m_busy = true;
    const QJsonObject body { { QStringLiteral("exam_type"), m_examType }, { QStringLiteral("task_id"), m_taskId },
        { QStringLiteral("item_path"), m_itemPath } };
    std::exception_ptr failure;
    QString hint;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("exam_reveal_hint"), body);
        hint = asText(answer.toObject().value(QStringLiteral("hint_fa")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        showExamError(this, failure);
        co_return;
    }
    m_hint = hint;
    m_revealed = true;
    rebuild();
}
