#pragma once

// Helpers the client's own files share: how a finished reply is read, and the query text.

#include "api/api_client.h"

#include <QList>
#include <QNetworkReply>
#include <optional>
#include <utility>

enum class ReplyKind {
    Answer,     // the server answered with a status (any status) and the complete body
    Timeout,    // the time limit passed first
    Broken,     // socket or HTTP client failure: refused, reset, closed before the answer ended
    TlsFailure, // the TLS handshake failed (certificate errors are never ignored)
    Other,      // anything else: unsupported address, refused redirect
};

// Sorts a finished reply into the kinds the retry rule and the upload mappings tell apart.
inline ReplyKind classifyReply(const QNetworkReply *reply)
{
    const QNetworkReply::NetworkError err = reply->error();
    if (err == QNetworkReply::SslHandshakeFailedError)
        return ReplyKind::TlsFailure;
    if (err == QNetworkReply::TooManyRedirectsError || err == QNetworkReply::InsecureRedirectError)
        return ReplyKind::Other;
    // 1..99 connection, 101..199 proxy; a broken HTTP exchange is a protocol failure.
    // ContentReSendError: the connection closed after the body went out and a body that is
    // sent once was not sent again.
    if ((err > QNetworkReply::NoError && err < QNetworkReply::ContentAccessDenied)
        || err == QNetworkReply::ProtocolFailure || err == QNetworkReply::ContentReSendError)
        return ReplyKind::Broken;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return ReplyKind::Answer;
    return ReplyKind::Other;
}

// Action and endpoint names become a path on the server: letters, digits, "_" and "-" only.
inline bool isValidActionName(const QString &action)
{
    if (action.isEmpty())
        return false;
    for (const QChar c : action) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
            return false;
    }
    return true;
}

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

namespace apiquery {
// The text form of a query value; nullopt for a null value or an empty text.
std::optional<QString> textOf(const QVariant &value);
// Sets a pair, in its place when the name is already there.
void setPair(QList<std::pair<QString, QString>> &pairs, const QString &key, const QString &value);
// The caller's pairs as texts, without null and empty values; a repeated name keeps its first place.
QList<std::pair<QString, QString>> normalized(const ApiQuery &query);
// application/x-www-form-urlencoded: UTF-8 percent-encoding, space as "+".
QByteArray formEncode(const QList<std::pair<QString, QString>> &pairs);
} // namespace apiquery
