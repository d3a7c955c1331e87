#pragma once
// Headers nearly every file includes; compiled once per build.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
