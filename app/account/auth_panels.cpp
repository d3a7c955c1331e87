#include "account/auth_panels.h"

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPanelGapBelow = 12;

// A paragraph that wraps to the panel's width.
ClampedText *panelText(const QString &text, qreal size, int weight, const QColor &colour)
{
    return new ClampedText(text, kit::font(size, weight), colour, 0, 1.25);
}

// A rounded box with a tint of the colour: fill and border at the given opacities.
class PanelTintBox : public QWidget {
public:
    PanelTintBox(QColor colour, qreal fill, qreal border, qreal radius, QMargins padding, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_colour(colour)
        , m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    {
        setContentsMargins(padding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        box.setBottom(box.bottom() - bottomGap);
        p.setPen(QPen(kit::alpha(m_colour, m_border), 1));
        p.setBrush(kit::alpha(m_colour, m_fill));
        p.drawRoundedRect(box, m_radius, m_radius);
    }

public:
    int bottomGap = 0;

private:
    QColor m_colour;
    qreal m_fill, m_border, m_radius;
};

// The address in bold, read left to right whatever the UI language.
ClampedText *panelAddressLine(const QString &address, const QColor &colour)
{
    auto *line = panelText(address, 13.5, 800, colour);
    line->setObjectName(QStringLiteral("panelAddress"));
    return line;
}

// A step number in a small accent-tinted circle.
class PanelStepNumber : public QWidget {
public:
    explicit PanelStepNumber(int n, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        const QString digits = QString::number(n);
        m_text = uiLang() == Lang::fa ? toPersianDigits(digits) : digits;
        setFixedSize(22, 22);
        setAccessibleName(m_text);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.accent, 0.16));
        p.drawEllipse(QRectF(rect()));
        p.setPen(pal.accent);
        p.setFont(kit::font(10.5, 800));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

AppButton *panelResendButton(bool busy, const std::function<void()> &resend, const QString &name)
{
    auto *button = new AppButton(
        textFor(QStringLiteral("auth_resend")), busy ? std::function<void()>() : resend, BtnKind::secondary);
    button->setIconName(QStringLiteral("send"));
    button->setLoading(busy);
    button->setExpand(true);
    button->setObjectName(name);
    return button;
}

} // namespace

QWidget *authNotice(const QString &text, bool error)
{
    const Palette &pal = appPalette();
    const QColor colour = error ? pal.wrong : pal.success;
    auto *box = new PanelTintBox(colour, 0.07, 0.25, 16, QMargins(12, 10, 12, 10 + kPanelGapBelow));
    box->bottomGap = kPanelGapBelow;
    box->setObjectName(error ? QStringLiteral("authError") : QStringLiteral("authNotice"));
    box->setAccessibleName(text);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconView(error ? QStringLiteral("error_outline") : QStringLiteral("check_circle"), colour, 20),
        0, Qt::AlignTop);
    auto *label = panelText(text, 13.5, 600, colour);
    label->setObjectName(QStringLiteral("noticeText"));
    row->addWidget(label, 1);
    return box;
}

AuthPanel::AuthPanel(QColor colour, const QList<QWidget *> &rows, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 14, 14, 14 + kPanelGapBelow);
    col->setSpacing(10);
    for (QWidget *row : rows)
        col->addWidget(row);
}

void AuthPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    box.setBottom(box.bottom() - kPanelGapBelow);
    p.setPen(QPen(kit::alpha(m_colour, 0.25), 1));
    p.setBrush(kit::alpha(m_colour, 0.07));
    p.drawRoundedRect(box, 16, 16);
}

QWidget *authPanel(const QColor &colour, const QList<QWidget *> &rows)
{
    return new AuthPanel(colour, rows);
}

namespace {

QList<QWidget *> panelVerificationRows(const QString &address, bool taken,
    const std::optional<VerificationSendInfo> &info, bool lead, bool busy, const std::function<void()> &resend)
{
    const Palette &pal = appPalette();
    QList<QWidget *> rows;
    if (lead) {
        auto *leadText
            = panelText(textFor(taken ? QStringLiteral("vh_lead_taken") : QStringLiteral("vh_lead_unverified")), 13.5,
                500, pal.text);
        leadText->setObjectName(QStringLiteral("vhLead"));
        rows << leadText;
        if (!address.isEmpty())
            rows << panelAddressLine(address, pal.text);
    }
    if (info && (info->sentAgoSeconds || info->sentCount > 1)) {
        auto *box = new PanelTintBox(pal.accent, 0.08, 0.25, 12, QMargins(12, 8, 12, 8));
        box->setObjectName(QStringLiteral("vhSendBox"));
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(2);
        if (info->sentAgoSeconds) {
            auto *ago = panelText(textFor(QStringLiteral("vh_sent_ago"),
                                      { { QStringLiteral("ago"), sentAgoText(*info->sentAgoSeconds) } }),
                12.5, 600, pal.text);
            ago->setObjectName(QStringLiteral("vhSentAgo"));
            col->addWidget(ago);
        }
        if (info->sentCount > 1) {
            auto *times
                = panelText(textFor(QStringLiteral("vh_sent_times"), { { QStringLiteral("n"), info->sentCount } }),
                    12.5, 600, pal.text);
            times->setObjectName(QStringLiteral("vhSentTimes"));
            col->addWidget(times);
        }
        rows << box;
    }
    auto *title = panelText(textFor(QStringLiteral("vh_title")), 15, 900, pal.text);
    title->setObjectName(QStringLiteral("vhTitle"));
    rows << title;
    for (int i = 1; i <= 4; ++i) {
        auto *step = new QWidget;
        step->setObjectName(QStringLiteral("vhStep%1").arg(i));
        auto *row = new QHBoxLayout(step);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new PanelStepNumber(i), 0, Qt::AlignTop);
        const bool emphasised = i == 2;
        auto *text = panelText(textFor(QStringLiteral("vh_%1").arg(i)), 13.5, emphasised ? 800 : 400,
            emphasised ? pal.warning : pal.textSecondary);
        text->setObjectName(QStringLiteral("vhStepText"));
        row->addWidget(text, 1);
        rows << step;
    }
    if (isGmailAddress(address)) {
        auto *gmail = new AppButton(
            textFor(QStringLiteral("vh_open_gmail")), [] { auto opening = openGmailSearch(); }, BtnKind::secondary);
        gmail->setIconName(QStringLiteral("open_in_new"));
        gmail->setExpand(true);
        gmail->setObjectName(QStringLiteral("vhOpenGmail"));
        rows << gmail;
    }
    auto *noEmail = panelText(textFor(QStringLiteral("vh_no_email")), 12, 400, pal.textMuted);
    noEmail->setObjectName(QStringLiteral("vhNoEmail"));
    rows << noEmail;
    if (resend)
        rows << panelResendButton(busy, resend, QStringLiteral("vhResend"));
    return rows;
}

QList<QWidget *> panelBounceRows(const QString &kind, const QString &address, bool busy,
    const std::function<void()> &resend, const std::function<void()> &registerAgain)
{
    const Palette &pal = appPalette();
    QList<QWidget *> rows;
    auto *titleRow = new QWidget;
    auto *row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(QStringLiteral("mail_lock"), pal.wrong, 22), 0, Qt::AlignTop);
    auto *title = panelText(textFor(QStringLiteral("bn_title")), 15, 900, pal.wrong);
    title->setObjectName(QStringLiteral("bnTitle"));
    row->addWidget(title, 1);
    rows << titleRow;
    const QString key = kind == QLatin1String("inbox_full") ? QStringLiteral("bn_full")
        : kind == QLatin1String("hard")                     ? QStringLiteral("bn_hard")
                                                            : QStringLiteral("bn_general");
    auto *why = panelText(textFor(key), 13.5, 400, pal.text);
    why->setObjectName(QStringLiteral("bnWhy"));
    rows << why << panelAddressLine(address, pal.text);
    if (kind == QLatin1String("hard")) {
        auto *again = new AppButton(textFor(QStringLiteral("bn_register")), registerAgain, BtnKind::primary);
        again->setExpand(true);
        again->setObjectName(QStringLiteral("bnRegister"));
        rows << again;
    } else {
        rows << panelResendButton(busy, resend, QStringLiteral("bnResend"));
    }
    return rows;
}

} // namespace

VerificationHelp::VerificationHelp(const QString &address, bool taken, const std::optional<VerificationSendInfo> &info,
    bool lead, bool busy, std::function<void()> resend, QWidget *parent)
    : AuthPanel(appPalette().warning, panelVerificationRows(address, taken, info, lead, busy, resend), parent)
{
    setObjectName(QStringLiteral("verificationHelp"));
}

BounceNotice::BounceNotice(const QString &kind, const QString &address, bool busy, std::function<void()> resend,
    std::function<void()> registerAgain, QWidget *parent)
    : AuthPanel(appPalette().wrong, panelBounceRows(kind, address, busy, resend, registerAgain), parent)
{
    setObjectName(QStringLiteral("bounceNotice"));
}

QString EmailTypoHint::questionText(const QString &suggestion)
{
    QString text = textFor(QStringLiteral("typo_did_you_mean")) + QLatin1Char(' ') + suggestion;
    if (uiLang() != Lang::fa)
        text += QLatin1Char('?');
    return text;
}

namespace {

QList<QWidget *> panelTypoRows(
    const QString &suggestion, const std::function<void()> &use, const std::function<void()> &keep)
{
    const Palette &pal = appPalette();
    // The address is isolated so it reads left to right inside a right-to-left sentence.
    QString html = textFor(QStringLiteral("typo_did_you_mean")).toHtmlEscaped() + QLatin1Char(' ')
        + QStringLiteral("<b style=\"font-weight:900\">") + QChar(0x2066) + suggestion.toHtmlEscaped() + QChar(0x2069)
        + QStringLiteral("</b>");
    if (uiLang() != Lang::fa)
        html += QLatin1Char('?');
    auto *question = new QLabel(html);
    question->setObjectName(QStringLiteral("typoQuestion"));
    question->setTextFormat(Qt::RichText);
    question->setWordWrap(true);
    question->setFont(kit::font(13.5, 500));
    question->setAccessibleName(EmailTypoHint::questionText(suggestion));
    QPalette qp = question->palette();
    qp.setColor(QPalette::WindowText, pal.text);
    question->setPalette(qp);
    question->setStyleSheet(QStringLiteral("color: %1;").arg(pal.text.name()));

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *useButton = new AppButton(textFor(QStringLiteral("typo_use")), use, BtnKind::primary);
    useButton->setObjectName(QStringLiteral("typoUse"));
    useButton->setExpand(true);
    useButton->setSmall(true);
    auto *keepButton = new AppButton(textFor(QStringLiteral("typo_keep")), keep, BtnKind::secondary);
    keepButton->setObjectName(QStringLiteral("typoKeep"));
    keepButton->setExpand(true);
    keepButton->setSmall(true);
    // Equally wide side by side; a label that needs two lines makes both buttons taller.
    for (AppButton *button : { useButton, keepButton })
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->addWidget(useButton, 1);
    row->addWidget(keepButton, 1);
    return { question, buttons };
}

} // namespace

EmailTypoHint::EmailTypoHint(
    const QString &suggestion, std::function<void()> use, std::function<void()> keep, QWidget *parent)
    : AuthPanel(appPalette().warning, panelTypoRows(suggestion, use, keep), parent)
{
    setObjectName(QStringLiteral("emailTypoHint"));
}
