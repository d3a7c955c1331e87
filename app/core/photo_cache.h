#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The folder of the on-disk photo cache ("photos" in the application-support folder). Without
// it the image cache is switched off.
class PhotoCache {
public:
    // Creates the folder (with missing parents) and keeps it; on failure keeps none. Never throws.
    static QCoro::Task<void> init();
    static std::optional<QString> folder();
    static void setFolder(std::optional<QString> folder); // tests
};
