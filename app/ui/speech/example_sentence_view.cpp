#include "ui/speech/example_sentence_view.h"

#include "core/ui_language_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

SentenceTextFactory &sentenceFactorySlot()
{
    static SentenceTextFactory factory;
    return factory;
}

} // namespace

std::optional<QString> speechLangFor(const QString &text, const QString &learnLang)
{
    if (containsHan(text))
        return QStringLiteral("zh");
    if (learnLang == QLatin1String("de") || learnLang == QLatin1String("en") || learnLang == QLatin1String("tr"))
        return learnLang;
    return std::nullopt;
}

void setSentenceTextFactory(SentenceTextFactory factory)
{
    sentenceFactorySlot() = std::move(factory);
}

QWidget *makeSentenceText(const SentenceTextSpec &spec)
{
    if (const SentenceTextFactory &factory = sentenceFactorySlot())
        return factory(spec);
    auto *l = new QLabel(spec.text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(spec.font);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

ExampleSentenceView::ExampleSentenceView(
    QString sentence, std::optional<QString> translation, bool showHint, std::optional<QString> word, QWidget *parent)
    : QWidget(parent)
    , m_sentence(std::move(sentence))
{
    setObjectName(QStringLiteral("exampleSentence"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    // The sentence is in the learned language: its row reads left to right in every UI language.
    auto *row = new QWidget(this);
    row->setLayoutDirection(Qt::LeftToRight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    auto *listen = new ListenButton(m_sentence, true, row);
    listen->setObjectName(QStringLiteral("exampleListen"));
    listen->setToolTip(textFor(QStringLiteral("ex_listen")));
    listen->setAccessibleName(listen->toolTip());
    rowLayout->addWidget(listen, 0, Qt::AlignTop);
    QFont sentenceFont = kit::font(15);
    sentenceFont.setItalic(true);
    QWidget *text = makeSentenceText(SentenceTextSpec { m_sentence, sentenceFont, 1.5, word.value_or(QString()) });
    text->setObjectName(QStringLiteral("exampleText"));
    text->setParent(row);
    if (auto *label = qobject_cast<QLabel *>(text)) {
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, pal.text);
        label->setPalette(lp);
    }
    rowLayout->addWidget(text, 1);
    col->addWidget(row);

    if (const auto lang = speechLangFor(m_sentence, UiLanguageState::instance().learnLangCode()))
        col->addWidget(new PronunciationCheck(m_sentence, *lang, true, {}, this), 0, Qt::AlignHCenter);

    if (translation && !translation->isEmpty()) {
        auto *t = kit::label(*translation, 13, 400, pal.textMuted, this);
        t->setObjectName(QStringLiteral("exampleTranslation"));
        t->setAlignment(Qt::AlignCenter);
        t->setWordWrap(true);
        col->addWidget(t);
    }
    if (showHint) {
        auto *h = kit::label(textFor(QStringLiteral("ex_hint2")), 11.5, 400, pal.textMuted, this);
        h->setObjectName(QStringLiteral("exampleHint"));
        h->setAlignment(Qt::AlignCenter);
        h->setWordWrap(true);
        col->addWidget(h);
    }
}
