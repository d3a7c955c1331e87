#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>
#include <optional>
#include <string>

// Compact UTF-8 JSON text of any JSON value, scalars included (the database keeps option lists,
// examples and cached answers as JSON text).
QByteArray jsonText(const QJsonValue &value);
// Appends to a buffer the caller reuses (the pack import writes thousands of rows).
void appendJsonText(std::string &out, const QJsonValue &value);

// Parses JSON text whose top level may be any value; none when it is not valid JSON.
std::optional<QJsonValue> parseJsonText(const QByteArray &utf8);
