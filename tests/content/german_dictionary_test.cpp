// Checks the German starter vocabulary against Debian's German–English dictionary, which no one
// here wrote: every noun the dictionary knows must carry its gender as article and, where the
// dictionary gives plurals, one of them.
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

const char *kDictionary = "/usr/share/trans/de-en";

struct DictionaryNoun {
    QSet<QString> genders; // "m", "f", "n", "pl"
    QSet<QString> plurals;
};

// One "|"-separated group of the German side holds a head word and its plural in the
// following group, e.g. "Haus {n} | Häuser {pl} | ...".
QHash<QString, DictionaryNoun> readDictionary(const QSet<QString> &words)
{
    QHash<QString, DictionaryNoun> out;
    QFile file(QString::fromLatin1(kDictionary));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    // Group 1 is the word and group 2 its gender tag. A head such as "gehen {vi}" matches no tag
    // here, so verbs and other entries drop out at the match below.
    static const QRegularExpression head(QStringLiteral("^(\\S+) \\{(m|f|n|pl)\\}"));
    static const QRegularExpression plural(QStringLiteral("^(\\S+) \\{pl\\}"));
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        // The bytes up to the first blank are decoded and looked up before the rest of the line,
        // which spares decoding and matching the whole dictionary. A line with no blank, or with
        // one at its start, has no usable first word and is skipped.
        const int space = raw.indexOf(' ');
        if (space <= 0)
            continue;
        const QString first = QString::fromUtf8(raw.constData(), space);
        if (!words.contains(first))
            continue;
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString german = line.section(QStringLiteral(" :: "), 0, 0);
        const QStringList groups = german.split(QStringLiteral(" | "));
        // The head group may list synonyms separated by "; " — only the first one is ours.
        const QRegularExpressionMatch m = head.match(groups.value(0).section(QStringLiteral("; "), 0, 0));
        if (!m.hasMatch() || m.captured(1) != first)
            continue;
        // Homonyms on separate lines share one entry: "See {m}" and "See {f}" give the genders m
        // and f, and either article then passes.
        DictionaryNoun &noun = out[first];
        noun.genders.insert(m.captured(2));
        // Just the second group is read as the plural. If it has another form, the noun keeps an
        // empty plural set, which the test reports without failing.
        if (groups.size() > 1) {
            const QRegularExpressionMatch p = plural.match(groups.at(1).trimmed());
            if (p.hasMatch())
                noun.plurals.insert(p.captured(1));
        }
    }
    return out;
}

// An empty result means the text is no German article, and the test uses that to leave the row
// out. "die" gives "f" here; nouns known solely as plurals are handled before this mapping is
// applied.
QString genderOfArticle(const QString &article)
{
    if (article == QLatin1String("der"))
        return QStringLiteral("m");
    if (article == QLatin1String("die"))
        return QStringLiteral("f");
    if (article == QLatin1String("das"))
        return QStringLiteral("n");
    return {};
}

} // namespace

class GermanDictionaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nounsMatchTheDictionary();
};

void GermanDictionaryTest::nounsMatchTheDictionary()
{
    if (!QFile::exists(QString::fromLatin1(kDictionary)))
        QFAIL("the German–English dictionary (Debian package trans-de-en) is not installed");
    QFile pack(qvtest::sourcePath("assets/starter/de.json"));
    QVERIFY(pack.open(QIODevice::ReadOnly));
    // Vocabulary rows are arrays read by position: 1 is the word, 2 the article, 3 the plural and
    // 14 the part of speech. An index past the end reads as an empty string, so a short row is
    // filtered out below.
    const QJsonArray vocab = QJsonDocument::fromJson(pack.readAll()).object()[QStringLiteral("data")]
                                 .toObject()[QStringLiteral("vocab")].toArray();
    QVERIFY(!vocab.isEmpty());

    struct Noun {
        QString word, article, plural;
    };
    QList<Noun> nouns;
    QSet<QString> words;
    for (const QJsonValue &v : vocab) {
        const QJsonArray row = v.toArray();
        const QString article = row.at(2).toString();
        if (row.at(14).toString() != QLatin1String("noun") || genderOfArticle(article).isEmpty())
            continue;
        nouns << Noun{row.at(1).toString(), article, row.at(3).toString()};
        words.insert(row.at(1).toString());
    }
    // Without this floor, a shifted column in the pack would leave hardly a noun to compare and
    // the test would pass on nothing.
    QVERIFY(nouns.size() > 100);

    const auto dictionary = readDictionary(words);
    QStringList mismatches, unknown, noPlural;
    int checked = 0;
    for (const Noun &n : nouns) {
        const auto it = dictionary.constFind(n.word);
        if (it == dictionary.constEnd()) {
            unknown << n.word;
            continue;
        }
        ++checked;
        // Equality matters here: a word tagged both {pl} and {n} is not plural-only and still goes
        // through the gender check.
        const bool pluralOnly = it->genders == QSet<QString>{QStringLiteral("pl")};
        if (pluralOnly) {
            if (n.article != QLatin1String("die"))
                mismatches << QStringLiteral("%1: plural-only noun with article %2").arg(n.word, n.article);
            continue;
        }
        if (!it->genders.contains(genderOfArticle(n.article))) {
            mismatches << QStringLiteral("%1: article %2, dictionary {%3}")
                              .arg(n.word, n.article, QStringList(it->genders.values()).join(QLatin1Char(',')));
        }
        // An empty plural in the pack is accepted. With Häuser as the dictionary's plural,
        // "Häuser" passes and "Hauser" is a mismatch.
        if (it->plurals.isEmpty()) {
            noPlural << n.word;
        } else if (!n.plural.isEmpty() && !it->plurals.contains(n.plural)) {
            mismatches << QStringLiteral("%1: plural %2, dictionary %3")
                              .arg(n.word, n.plural, QStringList(it->plurals.values()).join(QLatin1Char('/')));
        }
    }
    qInfo("German nouns: %d checked against the dictionary, %d not in it, %d without a plural there",
          checked, int(unknown.size()), int(noPlural.size()));
    if (!unknown.isEmpty())
        qInfo("not in the dictionary: %s", qPrintable(unknown.join(QStringLiteral(", "))));
    if (!noPlural.isEmpty())
        qInfo("no plural in the dictionary: %s", qPrintable(noPlural.join(QStringLiteral(", "))));
    // Mismatches are gathered over the whole list and reported together, so one run shows every
    // word to correct.
    if (!mismatches.isEmpty())
        QFAIL(qPrintable(QStringLiteral("mismatches:\n") + mismatches.join(QLatin1Char('\n'))));
}

QV_TEST(GermanDictionaryTest)
#include "german_dictionary_test.moc"
