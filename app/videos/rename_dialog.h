#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

// Asks for a video's new title (one line, at most 120 characters; Enter saves). None when the
// learner cancelled or dismissed the dialog.
QCoro::Task<std::optional<QString>> askVideoTitle(QWidget *context, QString current);
