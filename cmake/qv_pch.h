#pragma once
// The Qt and standard headers nearly every file includes, compiled once per build. Kept to
// single classes rather than whole modules: a precompiled header every compile must load and
// hash costs more than it saves once it grows past a few hundred megabytes.
#include <QBoxLayout>
#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
