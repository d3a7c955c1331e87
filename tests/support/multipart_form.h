#pragma once

#include "support/fake_api_server.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace qvtest {

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    QString fileName; // empty for a text field
    QByteArray contentType;
    QByteArray body;
};
using TextFields = QMap<QString, QString>;

// Splits a multipart/form-data body as the server would.
QList<FormPart> parseForm(const FakeApiServer::Request &req);
// The text fields by name.
TextFields textFields(const QList<FormPart> &parts);

} // namespace qvtest
