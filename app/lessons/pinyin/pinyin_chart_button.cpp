/*
 * Draws a round title-bar button with one character and opens the pinyin chart from it. Whether it
 * is available is decided once, in the constructor; if not, it stays empty, disabled and without a
 * click handler. A click runs the first callback, waits until the chart has closed, then runs the
 * second.
 */
#include "lessons/pinyin/pinyin_chart_button.h"

#include "core/user_profile.h"
#include "lessons/pinyin/pinyin_chart_page.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int chartButtonSide = 36;

} // namespace

PinyinChartButton::PinyinChartButton(
    std::function<void()> beforeOpen, std::function<void()> afterReturn, QWidget *parent)
    : QAbstractButton(parent)
    , m_beforeOpen(std::move(beforeOpen))
    , m_afterReturn(std::move(afterReturn))
    , m_available(featureAvailable(readAppState().currentLearnLang(), LangFeature::pinyin))
{
    setObjectName(QStringLiteral("pinyinChartButton"));
    if (!m_available) {
        setFixedSize(0, 0);
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
        return;
    }
    setFixedSize(chartButtonSide, chartButtonSide);
    setCursor(Qt::PointingHandCursor);
    setToolTip(textFor(QStringLiteral("nav_pinyin")));
    setAccessibleName(toolTip());
    connect(this, &QAbstractButton::clicked, this, [this] { openChart(); });
}

// Reports the same size as the constructor fixed, so layouts reserve nothing for an unavailable
// button.
QSize PinyinChartButton::sizeHint() const
{
    return m_available ? QSize(chartButtonSide, chartButtonSide) : QSize(0, 0);
}

void PinyinChartButton::paintEvent(QPaintEvent *)
{
    if (!m_available)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        QColor hover = appPalette().textMuted;
        hover.setAlphaF(0.12);
        p.setBrush(hover);
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    QFont font = this->font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(appPalette().textMuted);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(0x62FC)));
}

QCoro::Task<void> PinyinChartButton::openChart()
{
    // Further clicks are ignored while a chart is open, so pages cannot pile up.
    if (m_open)
        co_return;
    m_open = true;
    QPointer<PinyinChartButton> self(this);
    if (m_beforeOpen)
        m_beforeOpen();
    co_await pushPage(this, new PinyinChartPage);
    // The button may have been destroyed meanwhile; then the second callback is not run.
    if (!self)
        co_return;
    m_open = false;
    if (m_afterReturn)
        m_afterReturn();
}
