/*
 * Builds the two modal forms that belong to a partner conversation, a report reason and a star
 * rating, and the text field style they use. Each form is a widget placed inside a ModalOverlay: a
 * static coroutine creates both, hands the overlay to the form and waits in runModal() for the
 * result. The form answers by calling finish() with a value, and an invalid result means that no
 * answer was given. The report form only hands its text back, while the rating form posts to the
 * server itself and closes after success.
 */
#include "social/partner_dialogs.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// One star of a rating row: filled up to the aspect's value, outlined above it.
class StarButton : public QAbstractButton {
public:
    explicit StarButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }
    // Changes the look only; the rating itself lives in the dialog's m_ratings, from which
    // refreshStars() sets each star.
    void setFilled(bool filled)
    {
        m_filled = filled;
        update();
    }
    bool isFilled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor gold = appPalette().gold;
        // Stars are disabled while the ratings are being sent, and the paler gold shows it.
        if (!isEnabled())
            gold = kit::alpha(gold, 0.45);
        QRectF box(0, 0, 30, 30);
        box.moveCenter(QRectF(rect()).center());
        kit::paintIcon(p, box, m_filled ? QStringLiteral("star") : QStringLiteral("star_border"), gold);
    }

private:
    bool m_filled = false;
};

} // namespace

void stylePartnerTextArea(QPlainTextEdit *field)
{
    const Palette &pal = appPalette();
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                        " border-radius: 12px; padding: 6px 8px; }")
                             .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
}

// ---------------------------------------------------------------- report

PartnerReportDialog::PartnerReportDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("partnerReportDialog"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = kit::label(textFor(QStringLiteral("course_sp_report")), 16, 800, pal.text);
    title->setWordWrap(true);
    col->addWidget(title);
    auto *sub = kit::label(textFor(QStringLiteral("course_sp_report_sub")), 13, 400, pal.textMuted);
    sub->setWordWrap(true);
    col->addWidget(sub);
    m_reason = new QPlainTextEdit;
    m_reason->setObjectName(QStringLiteral("partnerReportReason"));
    m_reason->setPlaceholderText(textFor(QStringLiteral("course_sp_report_hint")));
    m_reason->setFont(kit::font(13.5));
    stylePartnerTextArea(m_reason);
    // Four text lines plus 16 px, of which the style sheet's padding and border take 14 (2 × 6 + 2
    // × 1).
    const int line = QFontMetrics(m_reason->font()).lineSpacing();
    m_reason->setFixedHeight(line * 4 + 16);
    col->addWidget(m_reason);
    auto *under = new QHBoxLayout;
    m_error = kit::label(textFor(QStringLiteral("course_sp_report_need")), 12, 600, pal.wrong);
    m_error->setObjectName(QStringLiteral("partnerReportError"));
    m_error->setVisible(false);
    under->addWidget(m_error, 1);
    m_counter = kit::label(QString(), 11.5, 400, pal.textMuted);
    m_counter->setObjectName(QStringLiteral("partnerReportCounter"));
    under->addWidget(m_counter, 0, Qt::AlignTrailing);
    col->addLayout(under);
    // Counts the raw text, blanks included, while submit() measures the trimmed text, so a counter
    // of 5 can still be too short to send.
    const auto updateCounter = [this] {
        m_counter->setText(localizeDigits(int(m_reason->toPlainText().size())) + QStringLiteral(" / ")
            + localizeDigits(kMaxChars));
    };
    updateCounter();
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this, updateCounter] {
        QString text = m_reason->toPlainText();
        if (text.size() > kMaxChars) {
            // Cut what a paste brought beyond the limit, keeping the cursor at the end.
            const QSignalBlocker block(m_reason);
            // The blocker above keeps setPlainText() from entering this handler again, so the
            // counter is refreshed by the call at the end. A paste that brings the text to 1200
            // characters leaves the first 1000.
            text.truncate(kMaxChars);
            m_reason->setPlainText(text);
            m_reason->moveCursor(QTextCursor::End);
        }
        // An edit takes the error away even if the text is still too short; submit() checks again.
        if (m_showError)
            setShowError(false);
        updateCounter();
    });
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [this] {
        if (m_overlay)
            m_overlay->finish();
    }, BtnKind::ghost);
    cancel->setSmall(true);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *send = new AppButton(textFor(QStringLiteral("course_sp_report_send")), [this] { submit(); });
    send->setSmall(true).setIconName(QStringLiteral("flag"));
    send->setObjectName(QStringLiteral("partnerReportSend"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(send, 1);
    col->addLayout(buttons);
}

void PartnerReportDialog::setShowError(bool on)
{
    m_showError = on;
    m_error->setVisible(on);
}

// Trims before measuring, so three blanks or " ab " (2 characters after trimming) are refused.
std::optional<QString> PartnerReportDialog::submit()
{
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.size() < kMinChars) {
        setShowError(true);
        return std::nullopt;
    }
    // The overlay is optional: without one the reason is still returned to the caller.
    if (m_overlay)
        m_overlay->finish(reason);
    return reason;
}

QCoro::Task<std::optional<QString>> PartnerReportDialog::ask(QWidget *context)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto *dialog = new PartnerReportDialog;
    auto *overlay = new ModalOverlay(context->window(), dialog);
    dialog->setOverlay(overlay);
    dialog->reasonField()->setFocus();
    const QVariant result = co_await runModal(overlay);
    // Cancelling gives an invalid variant, which has to be told apart from a text before
    // toString() would turn it into an empty string.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}

// ---------------------------------------------------------------- rating

const QStringList &PartnerRatingDialog::aspects()
{
    // These keys index m_ratings and m_stars, name the star widgets and pick the row labels, and
    // their order is the order of the rows. Another key would also need a label in the constructor
    // and a field in the body that rate() posts.
    static const QStringList list { QStringLiteral("partner"), QStringLiteral("conn"), QStringLiteral("topic") };
    return list;
}

PartnerRatingDialog::PartnerRatingDialog(int roomId, QWidget *parent) : QWidget(parent), m_roomId(roomId)
{
    setObjectName(QStringLiteral("partnerRatingDialog"));
    // 0 means not rated yet. rate() accepts only the keys inserted here.
    for (const QString &a : aspects())
        m_ratings.insert(a, 0);
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *title = kit::label(textFor(QStringLiteral("course_sp_rate_title")), 16, 800, pal.text);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    const QHash<QString, QString> labels { { QStringLiteral("partner"), QStringLiteral("course_sp_rate_partner") },
        { QStringLiteral("conn"), QStringLiteral("course_sp_rate_conn") },
        { QStringLiteral("topic"), QStringLiteral("course_sp_rate_topic") } };
    for (const QString &aspect : aspects()) {
        col->addSpacing(6);
        auto *label = kit::label(textFor(labels.value(aspect)), 13, 600, pal.text);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(label);
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addStretch();
        QList<QAbstractButton *> stars;
        for (int value = 1; value <= 5; ++value) {
            auto *star = new StarButton;
            star->setObjectName(QStringLiteral("star_%1_%2").arg(aspect).arg(value));
            connect(star, &QAbstractButton::clicked, this, [this, aspect, value] { startDetached(rate(aspect, value)); });
            row->addWidget(star);
            stars << star;
        }
        row->addStretch();
        m_stars.insert(aspect, stars);
        col->addLayout(row);
    }
    refreshStars();
}

// Brings the stars in line with m_ratings and m_sending; call it after changing either. A value of
// 3 fills the stars at index 0 to 2.
void PartnerRatingDialog::refreshStars()
{
    for (auto it = m_stars.cbegin(); it != m_stars.cend(); ++it) {
        const int value = m_ratings.value(it.key());
        for (int i = 0; i < it.value().size(); ++i) {
            // The cast holds because the constructor puts nothing but StarButton objects into
            // m_stars.
            auto *star = static_cast<StarButton *>(it.value()[i]);
            star->setFilled(value >= i + 1);
            star->setEnabled(!m_sending);
        }
    }
    Q_EMIT changed();
}

// Takes the aspect by value, so the coroutine owns its copy across the wait for the server.
QCoro::Task<void> PartnerRatingDialog::rate(QString aspect, int stars)
{
    if (m_sending || !m_ratings.contains(aspect))
        co_return;
    // The clamp keeps a given rating from falling back to 0, the mark for unrated: 0 becomes 1 and
    // 7 becomes 5.
    m_ratings[aspect] = qBound(1, stars, 5);
    refreshStars();
    // With partner 4, conn 5 and topic still 0 this ends here; the click that fills the last gap
    // goes on to send.
    for (const QString &a : aspects())
        if (m_ratings.value(a) == 0)
            co_return;
    // Set before the request starts, so that further clicks return at the top, and the overlay
    // stays open until the answer is in.
    m_sending = true;
    if (m_overlay)
        m_overlay->setDismissable(false);
    refreshStars();
    // The dialog may be deleted or the session may change during the request, so after it members
    // are reached through self only.
    QPointer<PartnerRatingDialog> self(this);
    const quint64 generation = AppState::instance().generation();
    const QJsonObject body { { "room_id", m_roomId }, { "partner_rating", m_ratings.value(QStringLiteral("partner")) },
        { "connectivity_rating", m_ratings.value(QStringLiteral("conn")) },
        { "topic_rating", m_ratings.value(QStringLiteral("topic")) } };
    // The failure is kept rather than handled in the catch block, so that both outcomes pass the
    // same check for a living dialog and session.
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(QStringLiteral("sprechen_partner_rate"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    if (self->m_overlay)
        self->m_overlay->setDismissable(true);
    // The ratings stay as they are, so after a failure one click on a star is enough to send all
    // of them again.
    if (failure) {
        showToast(self, errorText(failure), true);
        self->m_sending = false;
        self->refreshStars();
        co_return;
    }
    showToast(self, textFor(QStringLiteral("course_sp_rate_thanks")));
    // m_sending stays true on success, which keeps the stars locked until the overlay has closed.
    if (self->m_overlay)
        self->m_overlay->finish(true);
}

QCoro::Task<bool> PartnerRatingDialog::run(QWidget *context, int roomId)
{
    if (!context || !context->window())
        co_return false;
    auto *dialog = new PartnerRatingDialog(roomId);
    auto *overlay = new ModalOverlay(context->window(), dialog);
    dialog->setOverlay(overlay);
    const QVariant result = co_await runModal(overlay);
    // A dismissed dialog leaves an invalid result and so counts as not rated.
    co_return result.isValid() && result.toBool();
}
