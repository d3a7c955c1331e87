#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class MyVideosPage : public StandInPage {
    Q_OBJECT
public:
    MyVideosPage(QString kind, bool dictation = false, QWidget *parent = nullptr);
    QString kind() const { return m_kind; }
    bool dictation() const { return m_dictation; }

private:
    QString m_kind;
    bool m_dictation;
};
