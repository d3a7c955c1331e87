#pragma once

#include "ui/kit/app_bar.h"

// The teachers' admin of the shared level clips.
class TeacherClipsPage : public TitledPage {
    Q_OBJECT
public:
    explicit TeacherClipsPage(QWidget *parent = nullptr);
};
