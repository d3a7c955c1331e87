/*
 * Shows the app's name and a starting message while start-up runs, and refreshes them on a timer.
 * Each refresh copies the current bootStage into the label's accessible description, from which
 * stageShown() reads it back. The timer follows visibility: hiding stops it, showing refreshes at
 * once and starts it again.
 */
#include "ui/kit/boot_screen.h"

#include "core/boot_stage.h"
#include "ui/app_fonts.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

BootScreen::BootScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bootScreen"));
    // Without this the Window colour set below would not be painted for a plain child widget.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x0E, 0x74, 0x90));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = AppFonts::font(16);
    f.setUnderline(false);
    m_label->setFont(f);
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(lp);
    layout->addWidget(m_label);

    m_timer = new QTimer(this);
    m_timer->setInterval(kRebuildMs);
    connect(m_timer, &QTimer::timeout, this, &BootScreen::rebuild);
    // Fills the label now; the first tick comes only after kRebuildMs.
    rebuild();
    m_timer->start();
}

QString BootScreen::textFor()
{
    // The tables may not be loaded yet: the screen's own words.
    return QStringLiteral("Quorivelta\n") + uiText("در حال آماده‌سازی…", "Starting…", "Wird gestartet …");
}

bool BootScreen::ticking() const { return m_timer->isActive(); }

QString BootScreen::shownText() const { return m_label->text(); }

QString BootScreen::stageShown() const { return m_label->accessibleDescription(); }

void BootScreen::rebuild()
{
    m_label->setText(textFor());
    m_label->setAccessibleDescription(bootStage);
}

void BootScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuild();
    // Starting a timer that already runs restarts its interval, so the start in the constructor
    // does no harm.
    m_timer->start();
}

void BootScreen::hideEvent(QHideEvent *event)
{
    // Off the screen nothing is rebuilt.
    m_timer->stop();
    QWidget::hideEvent(event);
}
