#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

#include "citizenship/citizenship_home_page.h"

class ListeningClipsPage : public StandInPage {
    Q_OBJECT
public:
    explicit ListeningClipsPage(QWidget *parent = nullptr);
};
