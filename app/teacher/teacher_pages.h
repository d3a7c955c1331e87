#pragma once

#include "ui/kit/stand_in_page.h"
// The live class quiz: the player's page (LiveClassPage) and the host's (LiveHostPage).
#include "teacher/live_class_page.h"
#include "teacher/live_host_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class TeacherHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit TeacherHubPage(QWidget *parent = nullptr);
};

