/*
 * Keeps one binary value in an INI file, opening the settings anew for each read or write. The
 * path is fixed at construction. Both directions use the same group and key, so a read finds what
 * a write stored.
 */
#include "placement_store.h"

#include <QSettings>
#include <QStandardPaths>

PlacementStore::PlacementStore(QString settingsFile)
    : m_file(settingsFile.isEmpty() ? defaultFile() : std::move(settingsFile))
{
}

QString PlacementStore::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quorivelta/Quorivelta.ini");
}

QByteArray PlacementStore::read() const
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kGroup));
    // A missing key gives an invalid variant, which fails the type check below.
    const QVariant value = settings.value(QLatin1String(kValueName));
    // Only a binary value counts, as the registry read is restricted to REG_BINARY.
    if (value.typeId() != QMetaType::QByteArray)
        return {};
    return value.toByteArray();
}

void PlacementStore::write(const QByteArray &bytes) const
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String(kValueName), bytes);
    settings.endGroup();
    // Writes the change out now.
    settings.sync();
}
