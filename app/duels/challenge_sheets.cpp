/*
 * Asks for the language of a duel on a bottom sheet and passes the level question on to the shared
 * level picker. The sheet makes one pressable card per offered language, and each press lands in
 * tap(), which either emits chosen() or shows a toast and leaves the sheet open.
 * showChallengeLanguageSheet() puts the sheet in a modal overlay, turns chosen() into the
 * overlay's result and awaits it. The answer travels as an int in a QVariant, and an invalid
 * QVariant stands for no choice.
 */
#include "duels/challenge_sheets.h"

#include "core/learn_lang_display.h"
#include "duels/play_hub_parts.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_picker_sheet.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The 48-pixel square in the language's colour holding its short code.
class ChallengeLangTile : public QWidget {
public:
    explicit ChallengeLangTile(LearnLang lang) : m_lang(lang) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(learnLangColour(m_lang));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        p.setPen(QColor(0x06, 0x20, 0x2E));
        p.setFont(kit::font(15, 900));
        p.drawText(rect(), Qt::AlignCenter, learnLangShortCode(m_lang));
    }

private:
    LearnLang m_lang;
};

// One option card: surface, 2-pixel border, radius 20.
class ChallengeLangCard : public QWidget {
public:
    explicit ChallengeLangCard(LearnLang lang)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(14);
        row->addWidget(new ChallengeLangTile(lang));
        auto *name = kit::label(learnLangNativeName(lang), 16, 900, appPalette().text);
        row->addWidget(name, 1);
        row->addWidget(new IconView(QStringLiteral("chevron_right"), appPalette().textMuted, 22, true));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pal.isDark ? QColor(0x3A, 0x3A, 0x43) : QColor(0xE3, 0xE2, 0xED), 2));
        p.setBrush(pal.surface);
        // A 2-pixel pen is centred on the path, so the rectangle is pulled in by 1 pixel on each
        // side. Otherwise the outer half of the border would be cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 20, 20);
    }
};

} // namespace

ChallengeLanguageSheet::ChallengeLanguageSheet(QList<LearnLang> languages, std::optional<LearnLang> friendLanguage, QWidget *parent)
    : QWidget(parent), m_languages(std::move(languages)), m_friendLanguage(friendLanguage)
{
    setObjectName(QStringLiteral("challengeLanguageSheet"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *title = kit::label(textFor(QStringLiteral("match_challenge_lang_title")), 19, 900, appPalette().text);
    kit::wrapWords(title);
    col->addWidget(title);
    col->addSpacing(4);
    for (LearnLang lang : m_languages) {
        // The handler holds its own copy of lang, as the loop variable is gone by the time of a
        // tap. Dimmed options get the handler too, so that tap() can say why they cannot be
        // chosen.
        auto *option = new PressScale(new ChallengeLangCard(lang), [this, lang] { tap(lang); });
        option->setObjectName(QStringLiteral("challengeLang_") + learnLangCode(lang));
        if (!isSelectable(lang)) {
            auto *fade = new QGraphicsOpacityEffect(option);
            fade->setOpacity(0.45);
            option->setGraphicsEffect(fade);
        }
        // Kept in the order of m_languages: option() looks up the index there and uses it on this
        // list.
        m_options << option;
        col->addWidget(option);
    }
}

QWidget *ChallengeLanguageSheet::option(LearnLang lang) const
{
    const int i = int(m_languages.indexOf(lang));
    return i < 0 ? nullptr : m_options.value(i);
}

bool ChallengeLanguageSheet::isSelectable(LearnLang lang) const
{
    // Without a friend's language each option passes; with German set, only German does.
    return !m_friendLanguage || *m_friendLanguage == lang;
}

void ChallengeLanguageSheet::tap(LearnLang lang)
{
    if (!isSelectable(lang)) {
        showToast(this, textFor(QStringLiteral("match_challenge_lang_friend_other")), true);
        return;
    }
    // The option's press already gave the light tick.
    Q_EMIT chosen(lang);
}

QCoro::Task<std::optional<LearnLang>> showChallengeLanguageSheet(
    QWidget *context, QList<LearnLang> languages, std::optional<LearnLang> friendLanguage)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto *sheet = new ChallengeLanguageSheet(languages, friendLanguage);
    auto *overlay = new ModalOverlay(context->window(), sheet, ModalOverlay::Placement::bottom, 640, QMargins(18, 18, 18, 18));
    overlay->setObjectName(QStringLiteral("qvChallengeLanguage"));
    QPointer<ModalOverlay> guard(overlay);
    // The enum is sent as an int and turned back into a LearnLang after the wait below.
    QObject::connect(sheet, &ChallengeLanguageSheet::chosen, overlay, [guard](LearnLang lang) {
        if (guard)
            guard->finish(int(lang));
    });
    const QVariant result = co_await runModal(overlay);
    // Validity is tested and not the number, because a language whose enum value is 0 is still a
    // choice.
    if (!result.isValid())
        co_return std::nullopt;
    co_return LearnLang(result.toInt());
}

QCoro::Task<std::optional<QString>> pickChallengeLevel(QWidget *context, QString initialLevel, LearnLang language,
    QStringList levels, std::optional<QString> confirmLabel, std::optional<QString> title)
{
    // The picker takes the title before the confirm label. Both have the same type, so swapping
    // them would still compile.
    co_return co_await showLevelPickerSheet(context, levels, initialLevel, language, title, confirmLabel);
}
