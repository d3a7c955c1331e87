#include "pet_screens/pet_voice_game.h"

#include "pet_screens/pet_game_avatar.h"
#include "pet_screens/pet_game_common.h"

#include "core/detached_task.h"
#include "core/user_profile.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/line_direction.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- the phrases

namespace {

// One row as written: phrase; Persian; English; German; level as decimal text.
struct VoicePhraseRow {
    const char *phrase;
    const char *fa;
    const char *en;
    const char *de;
    const char *level;
};

// The Persian texts keep their zero-width non-joiners (U+200C) written out as \u200c.
const VoicePhraseRow kVoiceGerman[] = {
    { "Hallo!", "سلام!", "Hello!", "Hallo!", "1" },
    { "Guten Morgen!", "صبح بخیر!", "Good morning!", "Guten Morgen!", "1" },
    { "Danke schön!", "خیلی ممنون!", "Thank you very much!", "Danke schön!", "1" },
    { "Ich habe Hunger.", "گرسنه\u200cام.", "I'm hungry.", "Ich habe Hunger.", "2" },
    { "Wie geht es dir?", "حالت چطوره؟", "How are you?", "Wie geht es dir?", "2" },
    { "Ich spiele gern Ball.", "من توپ\u200cبازی دوست دارم.", "I like playing ball.", "Ich spiele gern Ball.", "3" },
    { "Das Wetter ist heute schön.", "امروز هوا خوبه.", "The weather is nice today.", "Das Wetter ist heute schön.", "3" },
    { "Ich lerne jeden Tag Deutsch.", "من هر روز آلمانی یاد می\u200cگیرم.", "I learn German every day.",
        "Ich lerne jeden Tag Deutsch.", "4" },
    { "Kannst du mir bitte helfen?", "می\u200cتونی لطفاً کمکم کنی؟", "Can you help me, please?",
        "Kannst du mir bitte helfen?", "4" },
    { "Am Wochenende gehen wir in den Park.", "آخر هفته می\u200cریم پارک.", "At the weekend we go to the park.",
        "Am Wochenende gehen wir in den Park.", "5" },
    { "Wenn ich groß bin, möchte ich reisen.", "وقتی بزرگ شدم، می\u200cخوام سفر کنم.", "When I grow up, I want to travel.",
        "Wenn ich groß bin, möchte ich reisen.", "6" },
};

const VoicePhraseRow kVoiceEnglish[] = {
    { "Hello!", "سلام!", "Hello!", "Hallo!", "1" },
    { "Thank you!", "ممنون!", "Thank you!", "Danke!", "1" },
    { "I am hungry.", "گرسنه\u200cام.", "I am hungry.", "Ich habe Hunger.", "2" },
    { "How are you today?", "امروز حالت چطوره؟", "How are you today?", "Wie geht es dir heute?", "2" },
    { "I like to play with my ball.", "دوست دارم با توپم بازی کنم.", "I like to play with my ball.",
        "Ich spiele gern mit meinem Ball.", "3" },
    { "Could you help me, please?", "می\u200cتونی لطفاً کمکم کنی؟", "Could you help me, please?",
        "Kannst du mir bitte helfen?", "4" },
    { "We are going to the park this weekend.", "این آخر هفته می\u200cریم پارک.", "We are going to the park this weekend.",
        "Dieses Wochenende gehen wir in den Park.", "5" },
};

const VoicePhraseRow kVoiceTurkish[] = {
    { "Merhaba!", "سلام!", "Hello!", "Hallo!", "1" },
    { "Teşekkür ederim!", "ممنونم!", "Thank you!", "Danke!", "1" },
    { "Acıktım.", "گرسنه\u200cام.", "I'm hungry.", "Ich habe Hunger.", "2" },
    { "Nasılsın?", "حالت چطوره؟", "How are you?", "Wie geht es dir?", "2" },
    { "Top oynamayı seviyorum.", "توپ\u200cبازی دوست دارم.", "I like playing ball.", "Ich spiele gern Ball.", "3" },
    { "Bana yardım eder misin?", "کمکم می\u200cکنی؟", "Will you help me?", "Hilfst du mir?", "4" },
};

const VoicePhraseRow kVoiceChinese[] = {
    { "你好！", "سلام!", "Hello!", "Hallo!", "1" },
    { "谢谢！", "ممنون!", "Thank you!", "Danke!", "1" },
    { "我饿了。", "گرسنه\u200cام.", "I'm hungry.", "Ich habe Hunger.", "2" },
    { "你好吗？", "حالت چطوره؟", "How are you?", "Wie geht es dir?", "2" },
    { "我喜欢玩球。", "توپ\u200cبازی دوست دارم.", "I like playing ball.", "Ich spiele gern Ball.", "3" },
    { "我每天学中文。", "هر روز چینی یاد می\u200cگیرم.", "I learn Chinese every day.", "Ich lerne jeden Tag Chinesisch.", "4" },
};

template <std::size_t N> QList<VoicePhrase> voiceRowsOf(const VoicePhraseRow (&rows)[N])
{
    QList<VoicePhrase> out;
    out.reserve(int(N));
    for (const VoicePhraseRow &r : rows) {
        bool ok = false;
        const int level = QString::fromLatin1(r.level).toInt(&ok);
        out << VoicePhrase { QString::fromUtf8(r.phrase), QString::fromUtf8(r.fa), QString::fromUtf8(r.en),
            QString::fromUtf8(r.de), ok ? level : 1 };
    }
    return out;
}

} // namespace

QString VoicePhrase::meaning(const QString &uiLang) const
{
    if (uiLang == QLatin1String("fa"))
        return fa;
    if (uiLang == QLatin1String("de"))
        return de;
    return en;
}

const QMap<QString, QList<VoicePhrase>> &voicePhrases()
{
    static const QMap<QString, QList<VoicePhrase>> table {
        { QStringLiteral("de"), voiceRowsOf(kVoiceGerman) },
        { QStringLiteral("en"), voiceRowsOf(kVoiceEnglish) },
        { QStringLiteral("tr"), voiceRowsOf(kVoiceTurkish) },
        { QStringLiteral("zh"), voiceRowsOf(kVoiceChinese) },
    };
    return table;
}

const QList<VoicePhrase> &voicePhrasesFor(const QString &talkLang)
{
    const auto &table = voicePhrases();
    const auto it = table.constFind(talkLang);
    return it != table.constEnd() ? *it : *table.constFind(QStringLiteral("de"));
}

QList<VoicePhrase> voicePhraseChoices(const QString &talkLang, int stage)
{
    const int top = std::max(1, stage);
    QList<VoicePhrase> out;
    for (const VoicePhrase &p : voicePhrasesFor(talkLang))
        if (p.level <= top)
            out << p;
    return out;
}

VoicePhrase pickVoicePhrase(const QString &talkLang, int stage, double x, const std::optional<QString> &avoid)
{
    QList<VoicePhrase> rows = voicePhraseChoices(talkLang, stage);
    if (rows.size() > 1 && avoid)
        rows.removeIf([&](const VoicePhrase &p) { return p.phrase == *avoid; });
    // Every list has level-1 rows, so this holds at least one.
    const int n = int(rows.size());
    if (n == 0)
        return voicePhrasesFor(talkLang).first();
    const double r = std::isfinite(x) ? x : 0.0;
    const int i = std::clamp(int(std::floor(r * n)), 0, n - 1);
    return rows.at(i);
}

QString voiceSpeechLang(const QString &phrase, const QString &learnLang, const QString &talkLang)
{
    return speechLangFor(phrase, learnLang).value_or(talkLang);
}

// ---------------------------------------------------------------- the state


PetVoiceGameState::PetVoiceGameState(
    QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QObject *parent)
    : QObject(parent)
    , m_talkLang(std::move(talkLang))
    , m_uiLang(std::move(uiLang))
    , m_look(std::move(look))
    , m_onPetChanged(std::move(onPetChanged))
    , m_random(petGameRandom)
    , m_sound([](const QString &name) { playPetSound(name); })
{
    m_hum.setSingleShot(true);
    m_hum.setInterval(400);
    connect(&m_hum, &QTimer::timeout, this, [this] {
        if (!m_closed)
            react(QStringLiteral("hum"));
    });
}

PetVoiceGameState::~PetVoiceGameState()
{
    close();
}

double PetVoiceGameState::random() const
{
    return m_random ? m_random() : 0.0;
}

const VoicePhrase &PetVoiceGameState::phrase()
{
    if (!m_phrase)
        m_phrase = pickVoicePhrase(m_talkLang, m_look.stage, random());
    return *m_phrase;
}

QString PetVoiceGameState::speechLang()
{
    return voiceSpeechLang(phrase().phrase, learnLangCode(AppState::instance().currentLearnLang()), m_talkLang);
}

QString PetVoiceGameState::mood() const
{
    return m_phase == QLatin1String("fail") ? QStringLiteral("ok") : QStringLiteral("happy");
}

void PetVoiceGameState::start()
{
    scheduleHum();
}

void PetVoiceGameState::scheduleHum()
{
    if (!m_closed)
        m_hum.start();
}

void PetVoiceGameState::react(const QString &clip)
{
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
    Q_EMIT changed();
}

void PetVoiceGameState::sound(const QString &name)
{
    if (m_sound)
        m_sound(name);
}

void PetVoiceGameState::listen()
{
    if (m_closed)
        return;
    m_spoke = true;
    startDetached(TtsService::instance().speak(phrase().phrase));
    react(QStringLiteral("hum"));
}

void PetVoiceGameState::onChecked(bool passed)
{
    if (m_closed)
        return;
    if (passed) {
        pass();
        return;
    }
    m_phase = QStringLiteral("fail");
    react(QStringLiteral("puzzled"));
    sound(QStringLiteral("wrong"));
}

void PetVoiceGameState::pass()
{
    if (m_closed || m_phase == QLatin1String("pass"))
        return;
    m_phase = QStringLiteral("pass");
    ++m_stars;
    Q_EMIT changed();
    react(m_stars < 3 ? QStringLiteral("cheer") : QStringLiteral("backflip"));
    sound(QStringLiteral("right"));
    // The server hears about the first five talks of an opening only.
    if (m_stars > 5)
        return;
    const quint64 generation = AppState::instance().generation();
    startDetached([](QPointer<PetVoiceGameState> self, quint64 generation) -> QCoro::Task<void> {
        try {
            const PetState s = co_await PetService::act(QStringLiteral("note"), QJsonObject { { "event", "talk" } });
            // The callback belongs to the open game: a closed one hands nothing on.
            if (self && !self->m_closed && self->m_onPetChanged && AppState::instance().isCurrent(generation))
                self->m_onPetChanged(s);
        } catch (...) {
            // Offline the note is queued by the service; any other failure is of no concern here.
        }
    }(QPointer<PetVoiceGameState>(this), generation));
}

void PetVoiceGameState::next()
{
    if (m_closed || m_phase != QLatin1String("pass"))
        return;
    m_phrase = pickVoicePhrase(m_talkLang, m_look.stage, random(), phrase().phrase);
    m_phase = QStringLiteral("idle");
    ++m_take;
    Q_EMIT changed();
    scheduleHum();
}

void PetVoiceGameState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_hum.stop();
    if (m_spoke)
        startDetached(TtsService::instance().stop());
}

// ---------------------------------------------------------------- the page

PetVoiceGame::PetVoiceGame(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : QWidget(parent)
    , m_state(new PetVoiceGameState(std::move(talkLang), std::move(uiLang), std::move(look), std::move(onPetChanged), this))
{
    setObjectName(QStringLiteral("petVoiceGame"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *title = kit::label(textFor(QStringLiteral("pet_voice_title")), 16, 900, pal.text, this);
    title->setObjectName(QStringLiteral("petVoiceTitle"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);

    m_avatar = petGameAvatar(m_state->look(), m_state->reaction(), 140, m_state->mood(), this);
    m_avatar->setObjectName(QStringLiteral("petVoiceAvatar"));
    col->addWidget(m_avatar, 0, Qt::AlignHCenter);

    auto *cardBody = new QWidget;
    auto *cardCol = new QVBoxLayout(cardBody);
    cardCol->setContentsMargins(0, 0, 0, 0);
    cardCol->setSpacing(6);
    m_phrase = kit::label(QString(), 20, 900, pal.text, cardBody);
    m_phrase->setObjectName(QStringLiteral("petVoicePhrase"));
    m_phrase->setAlignment(Qt::AlignCenter);
    m_phrase->setWordWrap(true);
    m_meaning = kit::label(QString(), 12, 400, pal.textSecondary, cardBody);
    m_meaning->setObjectName(QStringLiteral("petVoiceMeaning"));
    m_meaning->setAlignment(Qt::AlignCenter);
    m_meaning->setWordWrap(true);
    cardCol->addWidget(m_phrase);
    cardCol->addWidget(m_meaning);
    col->addWidget(new AppCard(cardBody, QMargins(16, 14, 16, 14)));

    m_verdict = kit::label(QString(), 14, 900, pal.text, this);
    m_verdict->setObjectName(QStringLiteral("petVoiceVerdict"));
    m_verdict->setAlignment(Qt::AlignCenter);
    m_verdict->setWordWrap(true);
    col->addWidget(m_verdict);

    m_checkSlot = new QWidget(this);
    auto *slotCol = new QVBoxLayout(m_checkSlot);
    slotCol->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_checkSlot);

    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QPointer<PetVoiceGameState> state = m_state;
    m_listen = new AppButton(textFor(QStringLiteral("pet_voice_listen")), [state] {
        if (state)
            state->listen();
    }, BtnKind::secondary, buttons);
    m_listen->setIconName(QStringLiteral("volume"));
    m_listen->setObjectName(QStringLiteral("petVoiceListen"));
    m_next = new AppButton(textFor(QStringLiteral("pet_voice_next")), [state] {
        if (state)
            state->next();
    }, BtnKind::primary, buttons);
    m_next->setObjectName(QStringLiteral("petVoiceNext"));
    m_said = new AppButton(textFor(QStringLiteral("pet_voice_said")), [state] {
        if (state)
            state->declareSaid();
    }, BtnKind::ghost, buttons);
    m_said->setObjectName(QStringLiteral("petVoiceSaid"));
    for (AppButton *b : { m_listen, m_next, m_said })
        b->setExpand(true);
    row->addWidget(m_listen, 1);
    row->addWidget(m_next, 1);
    row->addWidget(m_said, 1);
    col->addWidget(buttons);

    m_stars = kit::label(QString(), 12, 700, pal.textSecondary, this);
    m_stars->setObjectName(QStringLiteral("petVoiceStars"));
    m_stars->setAlignment(Qt::AlignCenter);
    col->addWidget(m_stars);
    col->addStretch();

    connect(m_state, &PetVoiceGameState::changed, this, &PetVoiceGame::rebuild);
    rebuild();
    m_state->start();
}

PetVoiceGame::~PetVoiceGame()
{
    m_state->close();
}

PronunciationCheck *PetVoiceGame::check() const
{
    return m_check.data();
}

void PetVoiceGame::rebuild()
{
    const QString phase = m_state->phase();
    const bool passed = phase == QLatin1String("pass");
    const VoicePhrase &p = m_state->phrase();

    m_avatar->setLook(petGameAvatarLook(m_state->look(), m_state->reaction(), 140, m_state->mood()));

    // The phrase reads in its own direction, also inside a right-to-left sheet.
    m_phrase->setLayoutDirection(lineDirectionOf(p.phrase));
    m_phrase->setText(p.phrase);
    const QString meaning = p.meaning(m_state->uiLang());
    m_meaning->setLayoutDirection(lineDirectionOf(meaning));
    m_meaning->setText(meaning);

    if (passed) {
        m_verdict->setText(textFor(QStringLiteral("pet_voice_great")));
        m_verdict->setStyleSheet(QStringLiteral("color:#34D399;"));
    } else if (phase == QLatin1String("fail")) {
        m_verdict->setText(textFor(QStringLiteral("pet_voice_again")));
        m_verdict->setStyleSheet(QStringLiteral("color:%1;").arg(wgAccentColor(themeBrightness()).name()));
    }
    m_verdict->setVisible(passed || phase == QLatin1String("fail"));

    // A new take gets a fresh check; a miss keeps the check for another try. The old check may be
    // the one whose verdict got us here, so it goes once its call has returned.
    const bool wantCheck = !passed;
    if (m_check && (!wantCheck || m_checkTake != m_state->take())) {
        m_check->hide();
        m_check->deleteLater();
        m_check.clear();
    }
    if (wantCheck && !m_check) {
        QPointer<PetVoiceGameState> state = m_state;
        m_check = new PronunciationCheck(p.phrase, m_state->speechLang(), false, [state](bool ok) {
            if (state)
                state->onChecked(ok);
        }, m_checkSlot);
        m_check->setObjectName(m_state->checkKey());
        m_checkSlot->layout()->addWidget(m_check);
        m_checkTake = m_state->take();
    }
    m_checkSlot->setVisible(wantCheck);

    m_next->setVisible(passed);
    m_said->setVisible(!passed);

    m_stars->setVisible(m_state->stars() > 0);
    // A right-to-left mark keeps the star before the count in a right-to-left interface, where the
    // line holds no letter to take its direction from.
    const bool rtl = m_state->uiLang() == QLatin1String("fa") || m_state->uiLang() == QLatin1String("ar");
    m_stars->setText((rtl ? QString(QChar(0x200F)) : QString()) + QStringLiteral("⭐ ") + localizeDigits(m_state->stars()));
}
