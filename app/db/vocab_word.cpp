#include "db/vocab_word.h"

QString VocabWord::displayWord() const
{
    if (!article.isEmpty())
        return article + QLatin1Char(' ') + wordDe;
    return wordDe;
}

QString VocabWord::meaningFor(Lang uiLang) const
{
    switch (uiLang) {
    case Lang::en:
        return trEn.value_or(trFa.value_or(QString()));
    case Lang::de:
        return explDe.value_or(trEn.value_or(trFa.value_or(QString())));
    case Lang::fa:
        break;
    }
    return trFa.value_or(QString());
}
