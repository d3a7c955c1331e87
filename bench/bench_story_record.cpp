// Times the story start answer's reader (it keeps the order of every variant map as it reads):
// a short reply of 26 variant maps inside each other, and a long story of 400 lines with three
// variants each.
#include "lessons/stories/story_record.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

// The mean of a number of reads, or the time of the first read alone when it takes over 100 ms.
double microsecondsPerRead(const QString &text, int rounds, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = storyRecordFromText(text).has_value() && *ok;
    const double first = timer.nsecsElapsed() / 1e3;
    if (first > 100000)
        return first;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        *ok = storyRecordFromText(text).has_value() && *ok;
    return timer.nsecsElapsed() / 1e3 / rounds;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    bool ok = true;

    QString nested = QStringLiteral(R"({"success":true,"data":)");
    for (int i = 0; i < 26; ++i)
        nested += QStringLiteral(R"({"v":)");
    nested += QStringLiteral("{}") + QString(27, QLatin1Char('}'));
    out << "26 nested variant maps (" << nested.toUtf8().size() << " bytes): " << microsecondsPerRead(nested, 200, &ok)
        << " µs per read\n";

    QString story = QStringLiteral(R"({"success":true,"data":{"title":"Im Café","items":[)");
    for (int i = 0; i < 400; ++i) {
        if (i)
            story += QLatin1Char(',');
        story += QStringLiteral(R"({"k":"line","t":"Zeile %1 mit {B}","fa":"خط %1","goto":%2,"v":{)"
                                R"("mood=bad":{"t":"schlecht %1","fa":"بد"},"formal=strict":{"t":"förmlich %1","fa":"رسمی"},)"
                                R"("mood=ok":{"t":"gut %1","fa":"خوب"}}})")
                     .arg(i)
                     .arg(i + 1);
    }
    story += QStringLiteral("]}}");
    out << "400 lines with variants (" << story.toUtf8().size()
        << " bytes): " << microsecondsPerRead(story, 20, &ok) / 1000 << " ms per read\n";
    return ok ? 0 : 1;
}
