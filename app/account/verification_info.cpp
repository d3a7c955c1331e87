/*
 * Turns error details into what is known about confirmation mails already sent, words the age of
 * the last one, and builds and opens a Gmail search for them. The functions share no state; the
 * search address takes its sender from noReplySender, and opening it swallows every exception, so
 * an awaiting caller sees none.
 */
#include "account/verification_info.h"

#include "core/platform/url_launcher.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <limits>

std::optional<VerificationSendInfo> sendInfoFromDetails(const std::optional<QJsonObject> &details)
{
    if (!details)
        return std::nullopt;
    VerificationSendInfo info;
    const QJsonValue ago = details->value(QLatin1String("sent_ago_seconds"));
    if (!ago.isUndefined() && !ago.isNull()) {
        // A value that is no number counts as unknown, as a missing one does.
        constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();
        const qint64 seconds = asInt(ago, kUnknown);
        if (seconds != kUnknown)
            info.sentAgoSeconds = seconds;
    }
    info.sentCount = asInt(details->value(QLatin1String("sent_count")), 0);
    // An age of 0 seconds still counts as known, because the optional is tested and not its value.
    if (!info.sentAgoSeconds && info.sentCount == 0)
        return std::nullopt;
    return info;
}

QString sentAgoText(qint64 seconds)
{
    if (seconds < 60)
        return textFor(QStringLiteral("vh_ago_now"));
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return textFor(QStringLiteral("vh_ago_min"), { { QStringLiteral("n"), minutes } });
    const qint64 hours = minutes / 60;
    // Hours run up to 47, so the day text starts at 2: 172800 seconds are 48 hours, which gives 2.
    if (hours < 48)
        return textFor(QStringLiteral("vh_ago_hour"), { { QStringLiteral("n"), hours } });
    return textFor(QStringLiteral("vh_ago_day"), { { QStringLiteral("n"), hours / 24 } });
}

bool isGmailAddress(const QString &address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at < 0 ? QString() : address.mid(at + 1).toLower();
    return domain == QLatin1String("gmail.com") || domain == QLatin1String("googlemail.com");
}

QString noReplySender()
{
    return QStringLiteral(QV_DEFAULT_NOREPLY_SENDER);
}

QUrl gmailSearchUrl()
{
    // The second term is joined after the encoding, which would otherwise turn its plus into %2B.
    const QByteArray query = QUrl::toPercentEncoding(QStringLiteral("from:") + noReplySender()) + "+in:anywhere";
    return QUrl(
        QStringLiteral("https://mail.google.com/mail/u/0/#search/") + QString::fromLatin1(query), QUrl::StrictMode);
}

QCoro::Task<void> openGmailSearch()
{
    try {
        co_await UrlLauncher::launch(gmailSearchUrl());
    } catch (...) {
        // Not opened: the panel's other steps still help.
    }
}
