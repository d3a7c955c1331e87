/*
 * Shows a one-line notice about the connection and the queued answers, and collapses to nothing
 * when there is none to give. Each refresh reads the app state, reduces it to one kind and
 * rebuilds the icon, text and action label from scratch. Size, background and tap handling then go
 * by the stored kind, so it has to be set before anything else is updated. A tap reads the online
 * and syncing flags afresh, as they may have changed since the last refresh.
 */
#include "shell/sync_strip.h"

#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

// The order of the tests decides. Being offline wins over a running sync: offline with 3 queued
// gives offlinePending even while syncing. Online with nothing queued is hidden, also during a
// sync. Online with 1 queued gives syncing during a run and pendingOne otherwise; with 2 it is
// pending.
SyncStripKind syncStripKind(bool online, int queued, bool syncing)
{
    if (!online)
        return queued > 0 ? SyncStripKind::offlinePending : SyncStripKind::offline;
    if (queued <= 0)
        return SyncStripKind::hidden;
    if (syncing)
        return SyncStripKind::syncing;
    return queued == 1 ? SyncStripKind::pendingOne : SyncStripKind::pending;
}

SyncStrip::SyncStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("syncStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(8);
    appStateOf(this, [this] { refresh(); });
    refresh();
}

QString SyncStrip::text() const
{
    // The label exists only while the strip is shown, so a hidden strip answers with an empty
    // string.
    return m_text ? m_text->text() : QString();
}
QString SyncStrip::actionText() const
{
    return m_action ? m_action->text() : QString();
}

void SyncStrip::refresh()
{
    const AppState &st = readAppState();
    const int queued = st.pendingAnswers();
    m_kind = syncStripKind(st.online(), queued, st.syncing());

    auto *row = qobject_cast<QHBoxLayout *>(layout());
    // takeAt hands over the layout item but leaves its widget a child of the strip, so both are
    // deleted here. The member pointers are cleared right after, since text() and actionText()
    // test them for null.
    while (QLayoutItem *it = row->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_iconView = nullptr;
    m_text = nullptr;
    m_action = nullptr;
    m_icon.clear();
    if (m_kind == SyncStripKind::hidden) {
        // Sets both the minimum and the maximum height to 0; the two calls near the end of this
        // method lift that again when the strip comes back.
        setFixedHeight(0);
        hide();
        return;
    }

    QString text;
    bool withAction = false;
    const TextArgs n { { QStringLiteral("n"), queued } };
    switch (m_kind) {
    case SyncStripKind::offline:
        text = textFor(QStringLiteral("strip_offline"));
        break;
    case SyncStripKind::offlinePending:
        text = textFor(QStringLiteral("strip_offline_pending"), n);
        break;
    case SyncStripKind::pendingOne:
        text = textFor(QStringLiteral("strip_pending_one"));
        withAction = true;
        break;
    case SyncStripKind::pending:
        text = textFor(QStringLiteral("strip_pending"), n);
        withAction = true;
        break;
    case SyncStripKind::syncing:
        text = textFor(QStringLiteral("strip_syncing"));
        break;
    // Never reached, as the hidden kind has returned above; it keeps the switch complete.
    case SyncStripKind::hidden:
        break;
    }
    const bool offline = m_kind == SyncStripKind::offline || m_kind == SyncStripKind::offlinePending;
    // The icon font carries the filled shapes only; the upload cloud stands in for its outline.
    m_icon = offline ? QStringLiteral("cloud_off") : QStringLiteral("cloud_upload");
    const Palette &pal = appPalette();
    const QColor ink = offline ? pal.textSecondary : pal.accent;
    m_iconView = new IconView(m_icon, ink, 18, false, this);
    // Icon and labels let the mouse through, so a tap on them lands on the strip and its single
    // release handler.
    m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_iconView);
    m_text = kit::label(text, 12.5, 700, offline ? pal.textSecondary : pal.text, this);
    m_text->setObjectName(QStringLiteral("syncStripText"));
    m_text->setWordWrap(true);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1);
    if (withAction) {
        m_action = kit::label(textFor(QStringLiteral("sync_now")), 12.5, 800, pal.accent, this);
        m_action->setObjectName(QStringLiteral("syncStripAction"));
        m_action->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_action);
    }
    setCursor(offline ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    show();
    updateGeometry();
    update();
}

QSize SyncStrip::sizeHint() const
{
    if (m_kind == SyncStripKind::hidden)
        return QSize(0, 0);
    // At least 34 pixels high, more if the contents ask for it. The vertical policy is Fixed, so a
    // layout takes this height as it is.
    return QWidget::sizeHint().expandedTo(QSize(0, 34));
}

void SyncStrip::paintEvent(QPaintEvent *)
{
    if (m_kind == SyncStripKind::hidden)
        return;
    QPainter p(this);
    const Palette &pal = appPalette();
    const bool offline = m_kind == SyncStripKind::offline || m_kind == SyncStripKind::offlinePending;
    p.fillRect(rect(), offline ? pal.surfaceAlt : pal.accentTint);
}

void SyncStrip::mouseReleaseEvent(QMouseEvent *e)
{
    // A release outside the strip cancels the tap.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    AppState &st = readAppState();
    if (!st.online() || m_kind == SyncStripKind::hidden)
        return;
    // A run already in progress is not started twice (sync itself refuses it as well).
    if (st.syncing())
        return;
    auto run = st.sync(false);
}
