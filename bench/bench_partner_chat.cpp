// Times the speaking-partner room chat: opening the panel on 500 messages (the list takes them and
// draws its first frame at 760 × 574) and a poll whose count did not change (the same list handed
// over again and a frame drawn). Prints the median per step; the list draws only the visible
// bubbles, so both stay far under a frame (16 ms).
#include "api/api_client.h"
#include "social/partner_chat.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QListView>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

std::pair<double, double> measure(int runs, const std::function<void(int)> &step)
{
    std::vector<qint64> ns;
    for (int r = 0; r < runs + 3; ++r) {
        QElapsedTimer t;
        t.start();
        step(r);
        if (r >= 3)
            ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return {double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6};
}

void report(const QString &what, std::pair<double, double> t)
{
    QTextStream(stdout) << what << ": median " << QString::number(t.first, 'f', 3) << " ms, best "
                        << QString::number(t.second, 'f', 3) << " ms\n";
}

QList<QJsonObject> messages(int n)
{
    QList<QJsonObject> out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject { { "id", i + 1 }, { "from_user_id", i % 2 ? 7 : 9 },
            { "body", i % 3 ? QStringLiteral("Hallo! Wann passt es dir heute Abend? Nachricht %1").arg(i)
                            : QStringLiteral("سلام! ساعت شش خوبه؟ پیام %1").arg(i) } });
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("fa"));
    // Nothing answers: the panel's own polls fail at once and change nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    const QList<QJsonObject> list = messages(500);

    report("open with 500 messages", measure(15, [&](int) {
        SpeakingPartnerChat chat(3, 7, QStringLiteral("Jonas"), QJsonObject { { "id", 9 } });
        chat.resize(760, 574);
        static_cast<PartnerChatModel *>(chat.list()->model())->setMessages(list);
        chat.list()->scrollToBottom();
        chat.grab();
    }));

    SpeakingPartnerChat chat(3, 7, QStringLiteral("Jonas"), QJsonObject { { "id", 9 } });
    chat.resize(760, 574);
    auto *model = static_cast<PartnerChatModel *>(chat.list()->model());
    model->setMessages(list);
    chat.grab();
    report("poll with an unchanged count", measure(50, [&](int) {
        const QList<QJsonObject> again = messages(500);
        model->setMessages(again);
        chat.list()->viewport()->grab();
    }));
    return 0;
}
