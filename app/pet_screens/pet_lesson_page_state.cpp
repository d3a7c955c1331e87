/*
 * Runs the lesson behind the page: it fetches questions, sends answers, keeps the score and the
 * wrong answers, and derives the avatar's look from them. A round goes from load() to answer() to
 * next(), which loads again until enough questions are answered and then marks the lesson done;
 * restart() begins a new round with the same pet. Each visible change is followed by changed. The
 * two network steps are coroutines that can outlive this object, so after each wait they check
 * that it still exists and is open before touching it.
 */
#include "pet_screens/pet_lesson_page_state.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/speech/tts_service.h"

#include <QWidget>
#include <algorithm>

// Gives nothing when the pet has no lesson object. Inside one, missing fields get defaults: an
// empty title, 0 crowns, 0 answers and a crown size of 5. Numbers are not limited here;
// crownSegments() does that for the bar.
std::optional<PetLessonUnit> PetLessonUnit::of(const PetState &pet)
{
    const QJsonValue value = pet.map().value(QStringLiteral("lesson"));
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    PetLessonUnit unit;
    unit.title = PetTitle::fromJson(map.value(QStringLiteral("title"))).value_or(PetTitle {});
    unit.crowns = petInt(map.value(QStringLiteral("crowns")), 0);
    unit.inCrown = petInt(map.value(QStringLiteral("in_crown")), 0);
    unit.crownSize = petInt(map.value(QStringLiteral("crown_size")), 5);
    return unit;
}

// Languages other than these two fall back to English, so "de" gives "en". answerLang() below
// differs in keeping "de".
QString petQuestionLang(const QString &uiLang)
{
    if (uiLang == QLatin1String("fa") || uiLang == QLatin1String("ar"))
        return uiLang;
    return QStringLiteral("en");
}

QList<bool> crownSegments(qint64 inCrown, qint64 crownSize, qint64 crowns)
{
    // A server value can be anything: the bar keeps between one and a sensible number of cells.
    const int count = int(std::clamp<qint64>(crownSize, 1, 50));
    // With 3 crowns the bar is full whatever inCrown says. Otherwise 2 of 5 gives two filled cells
    // and three empty ones, 9 of 5 is cut to five filled, and a size of 0 still gives one empty
    // cell.
    const qint64 filled = crowns >= 3 ? count : std::clamp<qint64>(inCrown, 0, count);
    QList<bool> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << (i < filled);
    return out;
}

QString petLessonText(const QString &key, const TextArgs &args)
{
    return fillPlaceholders(textFor(key), args);
}

PetLessonPageState::PetLessonPageState(PetState pet, QString uiLang, QString talkLang,
    std::function<void(const PetState &, bool)> onPetChanged, QObject *parent)
    : QObject(parent)
    , m_pet(std::move(pet))
    , m_uiLang(std::move(uiLang))
    , m_talkLang(std::move(talkLang))
    , m_onPetChanged(std::move(onPetChanged))
    , m_generation(AppState::instance().generation())
{
}

PetLessonPageState::~PetLessonPageState()
{
    close();
}

QString PetLessonPageState::answerLang(const QString &uiLang)
{
    if (uiLang == QLatin1String("de") || uiLang == QLatin1String("fa") || uiLang == QLatin1String("ar"))
        return uiLang;
    return QStringLiteral("en");
}

bool PetLessonPageState::isOpen() const
{
    return !m_closed && AppState::instance().isCurrent(m_generation);
}

// Can be called repeatedly: the page's close, its destructor and this object's destructor may all
// get here, but speech is stopped only the first time. There is no way back to open.
void PetLessonPageState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    stopSpeech();
}

bool PetLessonPageState::hasCrownNews() const
{
    if (!m_result)
        return false;
    const auto crown = m_result->crown();
    return crown && (crown->gained || crown->mastered);
}

QString PetLessonPageState::avatarMood() const
{
    // Done is tested first because the last result is still set then, and a wrong final answer
    // would otherwise leave the mood at "ok".
    if (m_done)
        return QStringLiteral("happy");
    if (!m_result)
        return m_pet.mood();
    return m_result->correct() ? QStringLiteral("happy") : QStringLiteral("ok");
}

QString PetLessonPageState::avatarExpression() const
{
    return m_result ? QStringLiteral("happy") : QStringLiteral("play");
}

QString PetLessonPageState::unitTitle() const
{
    // The question's own unit wins over the pet's, so the heading matches what is being asked.
    if (m_question) {
        if (const std::optional<PetTitle> t = m_question->unit())
            return t->pick(m_uiLang);
    }
    if (const std::optional<PetLessonUnit> u = unit())
        return u->title.pick(m_uiLang);
    return QString();
}

int PetLessonPageState::questionNumber() const
{
    // An answered question keeps its number until the next one loads. At the start 0 answered
    // gives 1; after the first answer the count is 1 with a result, still 1; once load() clears
    // the result it becomes 2.
    return std::clamp(m_result ? m_answered : m_answered + 1, 1, kQuestions);
}

PetLessonPageState::OptionTileLook PetLessonPageState::optionTile(int index) const
{
    OptionTileLook look;
    look.text = m_question ? m_question->optionText(index) : QString();
    // If option 2 is correct and 0 was chosen, tile 2 is marked right, tile 0 wrong and the others
    // keep the default tone. A correct choice marks a single tile.
    if (m_result) {
        if (index == m_result->correctIndex())
            look.tone = PetTileTone::right;
        else if (index == m_chosen && !m_result->correct())
            look.tone = PetTileTone::wrong;
    }
    look.tappable = !m_result && !m_answering;
    look.faded = m_answering;
    return look;
}

PetAvatarLook PetLessonPageState::avatarLook() const
{
    PetAvatarLook l;
    l.size = 84;
    l.stage = m_pet.stage();
    const QString mood = avatarMood();
    l.mood = mood.isEmpty() ? QStringLiteral("ok") : mood;
    l.hat = m_pet.hat();
    l.face = m_pet.face();
    l.neck = m_pet.neck();
    l.species = m_pet.species();
    l.skin = m_pet.skin();
    l.language = m_talkLang;
    l.reaction = m_reaction;
    l.timeOfDay = QStringLiteral("day");
    l.weather = QStringLiteral("clear");
    l.want = avatarExpression();
    l.noTouch = true;
    const QString name = m_pet.name();
    l.name = name.isEmpty() ? QStringLiteral("Quori") : name;
    return l;
}

void PetLessonPageState::showHint()
{
    if (m_hintShown)
        return;
    m_hintShown = true;
    Q_EMIT changed();
}

void PetLessonPageState::showTranslation()
{
    if (m_translationShown)
        return;
    m_translationShown = true;
    Q_EMIT changed();
}

QCoro::Task<void> PetLessonPageState::load()
{
    // Members are used directly up to the co_await. After it this may be deleted, so everything
    // goes through the guarded pointer. m_question is left alone until the reply, which is why the
    // old question is still there while loading.
    QPointer<PetLessonPageState> self = this;
    m_phase = Phase::loading;
    m_result.reset();
    m_hintShown = false;
    m_translationShown = false;
    Q_EMIT changed();
    const QString lang = questionLang();
    try {
        PetQuestion question = co_await PetService::askQuestion(lang, false);
        if (!self || !self->isOpen())
            co_return;
        self->m_question = std::move(question);
        self->m_phase = Phase::ready;
        Q_EMIT self->changed();
    } catch (...) {
        if (!self || !self->isOpen())
            co_return;
        // No question (no connection and no pack, or a server error): the sheet says so, no toast.
        self->m_question.reset();
        self->m_phase = Phase::none;
        Q_EMIT self->changed();
    }
}

QCoro::Task<void> PetLessonPageState::answer(int index)
{
    // Ignores taps without a question, after a result, during a pending answer, after the end or
    // once closed. m_answering is set before the wait, so a quick second tap stops here and no
    // question is counted twice.
    if (!m_question || m_result || m_answering || m_done || !isOpen())
        co_return;
    QPointer<PetLessonPageState> self = this;
    m_answering = true;
    Q_EMIT changed();
    // A copy in the coroutine, so the review item records the question that was answered whatever
    // m_question holds by then.
    const PetQuestion question = *m_question;
    const QString lang = answerLang();
    // Carried out of the handler so that one check that the lesson is still open, below, covers
    // success and failure alike. The callbacks run during success could have closed it.
    std::exception_ptr failure;
    try {
        const PetAnswerResult result = co_await PetService::answer(question.token(), index, lang);
        if (!self || !self->isOpen())
            co_return;
        const bool right = result.correct();
        // An answer without a pet leaves the pet as it was rather than blanking it.
        const PetState pet = result.pet().isEmpty() ? self->m_pet : PetState(result.pet());
        // Result, choice, score and pet are all set before changed goes out, so the page never
        // draws a half-updated answer. hasCrownNews() reads m_result and therefore has to come
        // after it.
        self->m_result = result;
        self->m_chosen = index;
        self->m_answered += 1;
        if (right)
            self->m_right += 1;
        else
            self->m_review << PetReviewItem { question, int(result.correctIndex()), result.explanation() };
        self->m_pet = pet;
        Q_EMIT self->changed();
        const bool crownNews = self->hasCrownNews();
        self->react(right ? (crownNews ? QStringLiteral("cheer") : QStringLiteral("chew")) : QStringLiteral("oops"));
        self->sound(right ? (crownNews ? QStringLiteral("crown") : QStringLiteral("right")) : QStringLiteral("wrong"));
        // The pet home celebrates when the pet grew with this answer.
        if (self->m_onPetChanged)
            self->m_onPetChanged(pet, pet.grewFrom().has_value());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isOpen())
        co_return;
    if (failure) {
        // The failed question is not counted; a fresh one takes its place.
        showApiError(self->m_context, failure);
        // load() does not reset this flag. Left set, the new question's tiles would stay faded and
        // answer() would refuse every tap.
        self->m_answering = false;
        startDetached(self->load());
        co_return;
    }
    self->m_answering = false;
    Q_EMIT self->changed();
}

void PetLessonPageState::next()
{
    stopSpeech();
    if (m_answered < kQuestions) {
        startDetached(load());
        return;
    }
    // The last result stays set here, so readers must test done before the result, as the page
    // does.
    m_done = true;
    Q_EMIT changed();
    react(QStringLiteral("cheer"));
}

// The old result is still set when done turns false, but load() clears it before its first
// changed, so the page does not show it again. The pet is kept, with the progress from the
// finished round.
void PetLessonPageState::restart()
{
    m_review.clear();
    m_done = false;
    m_answered = 0;
    m_right = 0;
    startDetached(load());
}

void PetLessonPageState::react(const QString &clip)
{
    // The counter rises with each reaction, so two "chew" clips in a row still make two different
    // values.
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
    Q_EMIT changed();
}

void PetLessonPageState::sound(const QString &name)
{
    // The hook runs in addition to the real sound, whereas the hook in stopSpeech() replaces the
    // call to the speech service.
    if (m_soundHook)
        m_soundHook(name);
    playPetSound(name);
}

void PetLessonPageState::stopSpeech()
{
    if (m_stopSpeech) {
        m_stopSpeech();
        return;
    }
    startDetached(TtsService::instance().stop());
}
