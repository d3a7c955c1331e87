/*
 * Builds a reason field, a block tick box and a send button in one column, and hands back what the
 * user entered. It sends and checks nothing itself: the button gets onSend, and whoever handles
 * that asks reason() and block(), which read the widgets at that moment.
 */
#include "duels/duo_report_sheet.h"

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/clip_text_field.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

DuoReportSheet::DuoReportSheet(std::function<void()> onSend, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("duoReportSheet"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 16);
    col->setSpacing(12);
    QLabel *title = kit::label(textFor(QStringLiteral("duo_report")), 17, 800, pal.text);
    title->setObjectName(QStringLiteral("duoReportTitle"));
    col->addWidget(title);
    m_reason = new ClipTextField(QString(), 3, 3, kMaxReason, QGuiApplication::layoutDirection());
    m_reason->setObjectName(QStringLiteral("duoReportReason"));
    m_reason->setPlaceholderText(textFor(QStringLiteral("duo_report_ph")));
    col->addWidget(m_reason);
    m_block = new QCheckBox(textFor(QStringLiteral("duo_report_block")));
    m_block->setObjectName(QStringLiteral("duoReportBlock"));
    col->addWidget(m_block);
    auto *send = new AppButton(textFor(QStringLiteral("duo_report_send")), std::move(onSend));
    send->setObjectName(QStringLiteral("duoReportSend"));
    send->setExpand(true);
    col->addWidget(send);
}

QString DuoReportSheet::reason() const
{
    // Trimmed at both ends, as duoReportSendable does before it counts: "  ab " gives "ab", two
    // characters, too short without the block tick.
    return m_reason->toPlainText().trimmed();
}

bool DuoReportSheet::block() const
{
    return m_block->isChecked();
}
