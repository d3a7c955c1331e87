#pragma once

#include "citizenship/level_clips_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class CitizenshipHomePage : public StandInPage {
    Q_OBJECT
public:
    explicit CitizenshipHomePage(QWidget *parent = nullptr);
};
