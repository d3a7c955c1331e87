/*
 * Shows the day's question with a morning line and starts it as a one-question quiz. The page
 * creates the state object, connects its changed signal to rebuild and then starts the load.
 * load() signals once with the error cleared and again with the outcome, and rebuild draws the
 * body from the error and data held there. Retrying calls the same load, so a repeated attempt
 * takes the same path.
 */
#include "home/protein_question_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/clock.h"
#include "core/whole_number.h"
#include "db/question.h"
#include "home/daily_page_parts.h"
#include "home/home_rules.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kMorningWidth = 760;
}

ProteinQuestionPageState::ProteinQuestionPageState(QObject *parent)
    : QObject(parent)
{ }

QCoro::Task<void> ProteinQuestionPageState::load()
{
    // The page that owns this object may be closed while the request runs, so the guard is tested
    // after the await and before a member is touched.
    QPointer<ProteinQuestionPageState> self(this);
    m_error = nullptr;
    Q_EMIT changed();
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        const QString action = QStringLiteral("protein_question");
        const ApiReply reply = co_await ApiClient::instance().getReply(action);
        // A cached reply is turned into a failure, so it takes the same path as a lost connection
        // and m_data keeps its earlier value.
        if (reply.fromCache)
            throw ApiError::noConnection();
        // A reply that is not a map becomes an empty object, which rebuild shows as having no
        // question.
        answer = reply.data.toObject();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_error = failure;
    else
        m_data = answer;
    Q_EMIT changed();
}

ProteinQuestionPage::ProteinQuestionPage(QWidget *parent)
    : TitledPage(morningTitle(uiLang()), new DailyPageBody, parent)
{
    setObjectName(QStringLiteral("proteinQuestionPage"));
    m_bodySlot = static_cast<DailyPageBody *>(body());
    m_state = new ProteinQuestionPageState(this);
    // Connected before load(), which emits its first changed signal before it awaits the request.
    connect(m_state, &ProteinQuestionPageState::changed, this, &ProteinQuestionPage::rebuild);
    rebuild();
    // The coroutine starts at once and runs on after this local task object is gone; its result
    // arrives through changed.
    auto loading = m_state->load();
}

void ProteinQuestionPage::rebuild()
{
    const Palette &pal = appPalette();
    // The pill text and button belong to the body about to be replaced, so both are reset before
    // the early returns below.
    m_pct.clear();
    m_go = nullptr;
    QPointer<ProteinQuestionPageState> state(m_state);
    const auto retry = [state] {
        if (state)
            auto loading = state->load();
    };
    // True means that a loading or error view has been put in the body. The code below
    // dereferences data(), so it relies on data being present once this returns false.
    if (m_bodySlot->showLoadState(m_state->error(), m_state->data().has_value(), retry, m_shown))
        return;
    const QJsonObject &data = *m_state->data();
    const QJsonValue question = data.value(QStringLiteral("question"));
    if (!question.isObject()) {
        m_shown = QStringLiteral("none");
        auto *panel = new MessagePanel(QStringLiteral("local_drink"), textFor(QStringLiteral("prot_none")), {}, nullptr, pal.gold);
        panel->setObjectName(QStringLiteral("proteinNone"));
        m_bodySlot->show(panel, 0, true);
        return;
    }
    m_shown = QStringLiteral("question");
    const QString title = morningTitle(uiLang());
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setSpacing(12);
    col->addWidget(new IconView(QStringLiteral("local_drink"), pal.gold, 64), 0, Qt::AlignHCenter);
    QLabel *heading = kit::label(title, 20, 800, pal.text);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    col->addWidget(heading);
    auto *intro = new ClampedText(morningMessage(uiLang(), localDayIndex(Clock::now())), kit::font(14.5, 500),
        pal.textSecondary, 0, 1.8, Qt::AlignHCenter);
    intro->setObjectName(QStringLiteral("proteinIntro"));
    col->addWidget(intro);
    const QJsonValue pct = data.value(QStringLiteral("pct"));
    // Truncated: 72.9 % of learners is shown as 72; a share outside 0..100 is no share.
    if (const std::optional<qint64> share = pct.isDouble() ? asWhole(pct, {.max = 100}) : std::nullopt) {
        m_pct = textFor(QStringLiteral("prot_pct"), { { QStringLiteral("pct"), int(*share) } });
        auto *pill = new StatPill(m_pct, pal.wrong, QStringLiteral("local_fire_department"));
        pill->setObjectName(QStringLiteral("proteinPct"));
        col->addWidget(pill, 0, Qt::AlignHCenter);
    }
    const Question q = Question::fromJson(question.toObject());
    // The button's action copies the question and title, as both locals are gone when it runs, and
    // the guard covers a page destroyed by then.
    QPointer<QWidget> self(this);
    m_go = new AppButton(textFor(QStringLiteral("prot_go")), [self, q, title] {
        if (self)
            auto pushing = pushPage(self, new QuizPage(new SingleQuestionSource(q, title)));
    }, BtnKind::primary);
    m_go->setObjectName(QStringLiteral("proteinGo"));
    m_go->setIconName(QStringLiteral("fitness_center"));
    col->addWidget(m_go, 0, Qt::AlignHCenter);
    AppCard *card = makeTintCard(inner, QMargins(20, 22, 20, 22), pal.gold);
    card->setObjectName(QStringLiteral("proteinCard"));
    m_bodySlot->show(card, kMorningWidth);
}
