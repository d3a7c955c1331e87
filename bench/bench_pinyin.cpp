// Times the first use of the pinyin table (reading it from the resources into a hash) and
// textToPinyin on a 2,000-character Chinese text with punctuation and particles.
#include "ui/values/pinyin_text.h"

#include <QElapsedTimer>
#include <QTextStream>

int main()
{
    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    const int size = pinyinTableSize();
    const qint64 loadUs = timer.nsecsElapsed() / 1000;
    out << "pinyin table: " << size << " characters loaded in " << loadUs / 1000.0 << " ms\n";

    const QString sentence = QString::fromUtf16(u"我们今天去学校学习中文，你呢？老师说的话很有意思吧。");
    QString text;
    while (text.size() < 2000)
        text += sentence;
    text.truncate(2000);
    constexpr int rounds = 50;
    qsizetype length = 0;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        length += textToPinyin(text).size();
    const double perRun = timer.nsecsElapsed() / 1e6 / rounds;
    out << "textToPinyin of " << text.size() << " characters: " << perRun << " ms per run (" << length / rounds
        << " characters out)\n";
    return size > 0 ? 0 : 1;
}
