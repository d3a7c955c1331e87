#include "ui/speech/pet_praise_bubble.h"

#include "core/ui_language_state.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cstring>

namespace {

std::chrono::milliseconds g_wordToastHideAfter { 3800 };

constexpr int kToastAnimationMs = 220;
constexpr qreal kToastTop = 6;
constexpr qreal kToastPadX = 14;
constexpr qreal kToastPadY = 9;
constexpr qreal kToastLineGap = 2;

const QColor kToastGreen(0x22, 0xC5, 0x5E);
const QColor kToastOrange(0xF9, 0x73, 0x16);

bool sameToastText(const char *a, const char *b)
{
    return std::strcmp(a, b) == 0;
}

QFont toastPhraseFont()
{
    return kit::font(15, 800);
}
QFont toastMeaningFont()
{
    return kit::font(12.5, 700);
}

// The height of a text wrapped at a width.
QSizeF toastTextSize(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF fm(font);
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 10000), Qt::TextWordWrap, text);
    return QSizeF(std::ceil(r.width()), std::ceil(r.height()));
}

} // namespace

QString WordToastPhrase::text(const QString &learnLang) const
{
    if (learnLang == QLatin1String("en"))
        return QString::fromUtf8(en);
    if (learnLang == QLatin1String("tr"))
        return QString::fromUtf8(tr);
    if (learnLang == QLatin1String("zh"))
        return QString::fromUtf8(zh);
    return QString::fromUtf8(de);
}

QString WordToastPhrase::meaning(const QString &uiLang) const
{
    if (uiLang == QLatin1String("fa"))
        return QString::fromUtf8(meaningFa);
    if (uiLang == QLatin1String("de"))
        return QString::fromUtf8(meaningDe);
    return QString::fromUtf8(meaningEn);
}

bool operator==(const WordToastPhrase &a, const WordToastPhrase &b)
{
    return sameToastText(a.de, b.de) && sameToastText(a.en, b.en) && sameToastText(a.tr, b.tr)
        && sameToastText(a.zh, b.zh) && sameToastText(a.meaningFa, b.meaningFa)
        && sameToastText(a.meaningEn, b.meaningEn) && sameToastText(a.meaningDe, b.meaningDe);
}

const QList<WordToastPhrase> &wordToastPhrases(WordToastList list)
{
    static const QList<WordToastPhrase> praise {
        { "Super!", "Great!", "Harika!", "太棒了！", "عالی!", "Great!", "Super!" },
        { "Sehr gut!", "Well done!", "Aferin!", "做得好！", "آفرین!", "Well done!", "Sehr gut!" },
        { "Richtig!", "Correct!", "Doğru!", "答对了！", "درسته!", "Correct!", "Richtig!" },
        { "Prima!", "Perfect!", "Mükemmel!", "真棒！", "عالیه!", "Perfect!", "Prima!" },
    };
    static const QList<WordToastPhrase> streak {
        { "Du bist auf Feuer!", "You're on fire!", "Çok iyisin!", "你太厉害了！", "داغ داغی!", "You're on fire!",
            "Du bist auf Feuer!" },
        { "Weiter so!", "Keep it up!", "Böyle devam!", "继续保持！", "همین\u200cطور ادامه بده!", "Keep it up!",
            "Weiter so!" },
    };
    static const QList<WordToastPhrase> comfort {
        { "Nicht schlimm!", "No worries!", "Sorun değil!", "没关系！", "اشکالی نداره!", "No worries!",
            "Nicht schlimm!" },
        { "Du schaffst das!", "You can do it!", "Yapabilirsin!", "你可以的！", "تو می\u200cتونی!", "You can do it!",
            "Du schaffst das!" },
        { "Versuch es weiter!", "Keep trying!", "Denemeye devam!", "再试一次！", "ادامه بده!", "Keep trying!",
            "Versuch es weiter!" },
        { "Fehler helfen beim Lernen.", "Mistakes help you learn.", "Hatalar öğretir.", "错误帮助你学习。",
            "اشتباه کمک می\u200cکنه یاد بگیری.", "Mistakes help you learn.", "Fehler helfen beim Lernen." },
    };
    static const QList<WordToastPhrase> encourage {
        { "Viel Erfolg!", "Good luck!", "Bol şans!", "祝你好运！", "موفق باشی!", "Good luck!", "Viel Erfolg!" },
        { "Du schaffst das!", "You can do it!", "Yapabilirsin!", "你可以的！", "تو می\u200cتونی!", "You can do it!",
            "Du schaffst das!" },
        { "Ganz ruhig.", "Take your time.", "Acele etme.", "慢慢来。", "آروم باش.", "Take your time.", "Ganz ruhig." },
    };
    switch (list) {
    case WordToastList::praise:
        return praise;
    case WordToastList::streak:
        return streak;
    case WordToastList::comfort:
        return comfort;
    case WordToastList::encourage:
        break;
    }
    return encourage;
}

std::chrono::milliseconds PetPraiseBubbleState::hideAfter()
{
    return g_wordToastHideAfter;
}
void PetPraiseBubbleState::setHideAfter(std::chrono::milliseconds limit)
{
    g_wordToastHideAfter = limit;
}

PetPraiseBubbleState::PetPraiseBubbleState(bool encourage, QObject *parent)
    : QObject(parent)
    , m_encourage(encourage)
    , m_random(QRandomGenerator::global()->generate())
{
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        m_line.reset();
        m_list.reset();
        Q_EMIT changed();
    });
}

bool PetPraiseBubbleState::setEvent(int count, bool right)
{
    const int previous = m_lastCount;
    m_lastCount = count;
    if (count == previous || count == 0)
        return false;
    m_lastCorrect = m_encourage || right;
    m_streak = m_lastCorrect ? m_streak + 1 : 0;
    WordToastList list = WordToastList::comfort;
    if (m_encourage)
        list = WordToastList::encourage;
    else if (m_lastCorrect)
        list = m_streak >= 3 && m_streak % 3 == 0 ? WordToastList::streak : WordToastList::praise;
    const QList<WordToastPhrase> &lines = wordToastPhrases(list);
    qsizetype pick = qsizetype(m_random.bounded(quint32(lines.size())));
    // Never the line still on screen (a hidden one may come again).
    if (lines.size() >= 2 && m_line && lines.at(pick) == *m_line)
        pick = (pick + 1) % lines.size();
    m_list = list;
    m_hideTimer.stop();
    m_line = lines.at(pick);
    m_hideTimer.start(g_wordToastHideAfter);
    Q_EMIT changed();
    return true;
}

PetPraiseBubble::PetPraiseBubble(bool encourage, QWidget *parent)
    : QWidget(parent)
    , m_state(new PetPraiseBubbleState(encourage, this))
{
    setObjectName(QStringLiteral("petPraiseBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    connect(m_state, &PetPraiseBubbleState::changed, this, &PetPraiseBubble::animate);
    m_entrance = new QVariantAnimation(this);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(kToastAnimationMs);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        updateGeometry();
        update();
    });
}

void PetPraiseBubble::setEvent(int count, bool right)
{
    m_state->setEvent(count, right);
}

void PetPraiseBubble::animate()
{
    // Each event brings a new bubble: it fades in and grows while the row's height follows.
    m_fromHeight = height();
    m_entrance->stop();
    if (kit::animationsOff()) {
        m_progress = 1.0;
    } else {
        m_progress = 0.0;
        m_entrance->start();
    }
    updateGeometry();
    update();
}

QString PetPraiseBubble::phraseText() const
{
    return phrase() ? phrase()->text(UiLanguageState::instance().learnLangCode()) : QString();
}

QString PetPraiseBubble::meaningText() const
{
    if (!phrase())
        return {};
    const QString meaning = phrase()->meaning(uiLanguageCode());
    return meaning == phraseText() ? QString() : meaning;
}

QColor PetPraiseBubble::fillColor() const
{
    return kit::alpha(isPositive() ? kToastGreen : kToastOrange, isLightTheme() ? 0.12 : 0.16);
}

QColor PetPraiseBubble::borderColor() const
{
    return kit::alpha(isPositive() ? kToastGreen : kToastOrange, 0.55);
}

QColor PetPraiseBubble::meaningColor() const
{
    if (isPositive())
        return isLightTheme() ? QColor(0x15, 0x80, 0x3D) : QColor(0x86, 0xEF, 0xAC);
    return isLightTheme() ? QColor(0xC2, 0x41, 0x0C) : QColor(0xFD, 0xBA, 0x74);
}

PetPraiseBubble::BubbleLayout PetPraiseBubble::layoutFor(int width) const
{
    BubbleLayout out;
    if (!phrase() || width <= 0)
        return out;
    const qreal inner = std::max<qreal>(1, width - 2 * kToastPadX);
    const QSizeF phrase = toastTextSize(phraseText(), toastPhraseFont(), inner);
    const QString meaning = meaningText();
    const QSizeF meaningSize = meaning.isEmpty() ? QSizeF() : toastTextSize(meaning, toastMeaningFont(), inner);
    const qreal contentW = std::max(phrase.width(), meaningSize.width());
    const qreal contentH = phrase.height() + (meaning.isEmpty() ? 0 : kToastLineGap + meaningSize.height());
    const qreal bubbleW = std::min<qreal>(width, contentW + 2 * kToastPadX);
    const qreal bubbleH = contentH + 2 * kToastPadY;
    // The bubble sits at the reading start of the banner.
    const qreal x = layoutDirection() == Qt::RightToLeft ? width - bubbleW : 0;
    out.bubble = QRectF(x, kToastTop, bubbleW, bubbleH);
    out.phrase = QRectF(x + kToastPadX, kToastTop + kToastPadY, bubbleW - 2 * kToastPadX, phrase.height());
    if (!meaning.isEmpty())
        out.meaning = QRectF(
            x + kToastPadX, out.phrase.bottom() + kToastLineGap, bubbleW - 2 * kToastPadX, meaningSize.height());
    out.height = kToastTop + bubbleH;
    return out;
}

int PetPraiseBubble::heightForWidth(int w) const
{
    const qreal target = layoutFor(w).height;
    if (m_progress >= 1.0)
        return int(std::ceil(target));
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress);
    return int(std::ceil(m_fromHeight + (target - m_fromHeight) * eased));
}

QSize PetPraiseBubble::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return QSize(320, heightForWidth(w));
}

QSize PetPraiseBubble::minimumSizeHint() const
{
    return QSize(0, heightForWidth(width() > 0 ? width() : 320));
}

void PetPraiseBubble::paintEvent(QPaintEvent *)
{
    if (!phrase())
        return;
    const BubbleLayout l = layoutFor(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_progress);
    // Grows from 92 % to full size out of its top corner on the reading start.
    const qreal scale = 0.92 + 0.08 * m_progress;
    const QPointF anchor = layoutDirection() == Qt::RightToLeft ? l.bubble.topRight() : l.bubble.topLeft();
    p.translate(anchor);
    p.scale(scale, scale);
    p.translate(-anchor);

    QPainterPath bubble;
    const QRectF box = l.bubble.adjusted(0.75, 0.75, -0.75, -0.75);
    bubble.addRoundedRect(box, 18, 18);
    p.fillPath(bubble, fillColor());
    p.strokePath(bubble, QPen(borderColor(), 1.5));

    // The phrase is in the learned language: left-aligned and left to right everywhere.
    QTextOption phraseOption(Qt::AlignLeft | Qt::AlignAbsolute);
    phraseOption.setTextDirection(Qt::LeftToRight);
    phraseOption.setWrapMode(QTextOption::WordWrap);
    p.setFont(toastPhraseFont());
    p.setPen(appPalette().text);
    // The painter follows the widget's direction over the option's, so the phrase is isolated
    // too: "Super!" keeps its mark at the end on right-to-left pages.
    p.drawText(l.phrase, QChar(0x2066) + phraseText() + QChar(0x2069), phraseOption);

    const QString meaning = meaningText();
    if (!meaning.isEmpty()) {
        QTextOption meaningOption(Qt::AlignLeading);
        meaningOption.setTextDirection(layoutDirection());
        meaningOption.setWrapMode(QTextOption::WordWrap);
        p.setFont(toastMeaningFont());
        p.setPen(meaningColor());
        p.drawText(l.meaning, meaning, meaningOption);
    }
}
