#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// What the server reports about the confirmation mails of an address, and the small rules the
// verification panels of the sign-in form show it with. No widgets.

struct VerificationSendInfo {
    // Seconds since the last confirmation mail went out, when known.
    std::optional<qint64> sentAgoSeconds;
    // How many confirmation mails were sent.
    qint64 sentCount = 0;
};

// From the error details of the form (sent_ago_seconds, sent_count): none without a map, and none
// when neither the time is known nor a mail was counted.
std::optional<VerificationSendInfo> sendInfoFromDetails(const std::optional<QJsonObject> &details);

// "just now", "3 min ago", "5 h ago", "2 days ago" in the UI language.
QString sentAgoText(qint64 seconds);

// Whether the address is at one of the two Gmail domains (any case).
bool isGmailAddress(const QString &address);

// The sender the site's account mails come from (a build setting).
QString noReplySender();
// The Gmail web client searching every folder for mail from that sender.
QUrl gmailSearchUrl();
// Opens gmailSearchUrl() in the browser; the result is not needed.
QCoro::Task<void> openGmailSearch();
