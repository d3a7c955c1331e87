#include "account/settings_cards.h"

#include <QVBoxLayout>

QWidget *settingsSwitchRow(QWidget *context, const QString &, const QString &, bool,
    std::function<void(bool)>)
{
    return new QWidget(context);
}

LanguageSettingsCard::LanguageSettingsCard(QWidget *parent) : QWidget(parent) {}

DisplaySettingsCard::DisplaySettingsCard(QWidget *parent) : QWidget(parent) {}

NarratorSettingsCard::NarratorSettingsCard(QWidget *parent) : QWidget(parent) {}

UsageStatsSwitch::UsageStatsSwitch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usageStats"));
}
