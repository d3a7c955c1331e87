#pragma once

#include <QCoroTask>
#include <QString>

// Shows the app's update notice as a desktop notification; every failure is ignored.
QCoro::Task<void> showUpdateNotice(QString title, QString body);
