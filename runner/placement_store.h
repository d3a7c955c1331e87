#pragma once

#include <QByteArray>
#include <QString>

// Where the window placement is kept on Linux: the raw 44-byte record as the value
// "WindowPlacement" of the group "Software/Quorivelta" in the runner's settings file, the
// same names Windows uses in the registry.
class PlacementStore {
public:
    // An empty file name means the default settings file in the user's config folder.
    explicit PlacementStore(QString settingsFile = QString());

    // The stored bytes; empty when there is no value or it is not binary.
    QByteArray read() const;
    // Failures are not reported: the next start uses the previous placement or none.
    void write(const QByteArray &bytes) const;

    QString fileName() const { return m_file; }
    static QString defaultFile();

    static constexpr const char *kGroup = "Software/Quorivelta";
    static constexpr const char *kValueName = "WindowPlacement";

private:
    QString m_file;
};
