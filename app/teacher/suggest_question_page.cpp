/*
 * Lets a teacher write an exam question, send it in and see the state of the ones sent earlier.
 * The state object holds every input and both loaded lists, and the page is drawn from it anew on
 * each changed signal. Typing in a text field writes straight into the state without that signal,
 * while choosing a level, category, type or correct option emits it. submit() checks the inputs,
 * sends them and, after a success, clears the texts and loads the list of submissions again.
 */
#include "teacher/suggest_question_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_tool_parts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A fixed colour for the pending pill on a submission card; the pending tile above the form takes
// pal.gold from the palette instead.
const QColor pendingAmber(0xFB, 0xBF, 0x24);

} // namespace

// ---------------------------------------------------------------- state

SuggestQuestionPageState::SuggestQuestionPageState(QObject *parent)
    : DashState(parent)
{ }

// Counts exact matches of the status text, so a submission with a missing or different status adds
// to none of the tiles.
int SuggestQuestionPageState::countWithStatus(const QString &status) const
{
    int n = 0;
    for (const QJsonObject &submission : mySubmissions)
        if (submission.value(QStringLiteral("status")).toString() == status)
            ++n;
    return n;
}

// Emits even when the value is unchanged, and so do the setters below; each call costs a rebuild
// of the page.
void SuggestQuestionPageState::setLevel(const QString &level)
{
    chosenLevel = level;
    Q_EMIT changed();
}

// None means that no category is chosen, and submit() refuses to send in that state.
void SuggestQuestionPageState::setCategory(const std::optional<qint64> &id)
{
    categoryId = id;
    Q_EMIT changed();
}

// Changes only the type. The options, the correct index and the accepted answers stay, so
// switching to the other type and back loses no input.
void SuggestQuestionPageState::setType(const QString &type)
{
    qType = type;
    Q_EMIT changed();
}

void SuggestQuestionPageState::setCorrectIndex(int index)
{
    // Four options, so 0 to 3: -1 becomes 0 and 7 becomes 3.
    correctIndex = qBound(0, index, 3);
    Q_EMIT changed();
}

QCoro::Task<void> SuggestQuestionPageState::loadCategories()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<SuggestQuestionPageState> self(this);
    const quint64 generation = generationNow();
    // Each list has its own counter, so a newer load of the submissions does not make a running
    // load of the categories outdated.
    const quint64 number = m_categoryLoads.next();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(
            QStringLiteral("categories"), { { QStringLiteral("include_empty"), 1 } });
        // Tested in this order because the later parts read through self, which is null once the
        // state has been deleted. A reply that is no longer the newest is dropped without a
        // signal.
        if (!self || !self->isLive(generation) || !self->m_categoryLoads.isLatest(number))
            co_return;
        self->categoryList = asMapList(data);
        Q_EMIT self->changed();
    } catch (...) {
        // The form works without the list; submissions are then refused for lack of a category.
    }
}

QCoro::Task<void> SuggestQuestionPageState::loadSubmissions()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<SuggestQuestionPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_submissionLoads.next();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(
            QStringLiteral("question_submissions"), { { QStringLiteral("mine"), 1 } });
        // This load runs at the start and again after each successful submit(), so two can
        // overlap; only the one issued last may set the list.
        if (!self || !self->isLive(generation) || !self->m_submissionLoads.isLatest(number))
            co_return;
        self->mySubmissions = asMapList(data);
        Q_EMIT self->changed();
    } catch (...) {
        // The list stays as it was.
    }
}

QJsonObject SuggestQuestionPageState::submitBody() const
{
    // The prompt goes out trimmed, as it was measured in submit(). The fallback 0 for the category
    // is not reached from there, because submit() returns earlier when none is chosen.
    QJsonObject body { { QStringLiteral("level"), chosenLevel },
        { QStringLiteral("category_id"), categoryId.value_or(0) }, { QStringLiteral("q_type"), qType },
        { QStringLiteral("prompt_de"), promptField.trimmed() } };
    // Blank fields are left out of the body and not sent as empty texts; a hint of two spaces adds
    // no hint_fa at all.
    auto optional = [&body](const char *key, const QString &text) {
        if (!text.trimmed().isEmpty())
            body.insert(QLatin1String(key), text.trimmed());
    };
    optional("subcategory", subcategoryField);
    optional("hint_fa", hintField);
    optional("explanation_fa", explanationField);
    // Options go as typed, for both types: the server keeps a switched question's options.
    const char *optionKeys[] = { "option_a", "option_b", "option_c", "option_d" };
    for (int i = 0; i < 4; ++i)
        body.insert(QLatin1String(optionKeys[i]), optionFields.value(i));
    // Sent for a fill question too, with the index last chosen, just as accept_answer goes along
    // with a choice question when it was filled in.
    body.insert(QStringLiteral("correct_index"), correctIndex);
    optional("accept_answer", acceptedField);
    return body;
}

QCoro::Task<void> SuggestQuestionPageState::submit()
{
    // The submitting flag stops a second tap while a request is running, which would send the same
    // question twice.
    if (!isTeacher() || isClosed() || submitting)
        co_return;
    // Uses this directly, which holds because refuse is called only before the first co_await.
    // Without a context widget the refusal is silent. The checks below stop at the first problem,
    // so the teacher sees one message at a time.
    auto refuse = [this](const char *key) {
        if (context())
            showToast(context(), trWeb(QLatin1String(key)), true);
    };
    if (!categoryId) {
        refuse("teacher_dash_toast_select_category");
        co_return;
    }
    // Measured after trimming: \"ab  \" counts as 2 and is refused, \"der\" counts as 3 and
    // passes.
    if (promptField.trimmed().size() < 3) {
        refuse("teacher_dash_toast_write_question");
        co_return;
    }
    // Only the chosen type's fields are required. A fill question goes out with empty options, and
    // a choice question without accepted answers.
    if (qType == QLatin1String("choice")) {
        for (const QString &option : optionFields)
            if (option.trimmed().isEmpty()) {
                refuse("teacher_dash_toast_fill_options");
                co_return;
            }
    }
    if (qType == QLatin1String("fill") && acceptedField.trimmed().isEmpty()) {
        refuse("teacher_dash_toast_write_accepted_answers");
        co_return;
    }
    QPointer<SuggestQuestionPageState> self(this);
    const quint64 generation = generationNow();
    // Set before the signal, so that the rebuilt button already shows its loading state while the
    // request runs.
    submitting = true;
    Q_EMIT changed();
    // A copy taken before the wait, so typing during the request does not change what is sent.
    const QJsonObject body = submitBody();
    const ActionResult result = co_await runWithToast(
        QPointer<QWidget>(context()),
        [body]() { return ApiClient::instance().post(QStringLiteral("question_submit"), body); },
        QStringLiteral("teacher_dash_toast_question_submitted"));
    // Needed before any member is touched, because the teacher may have left the page during the
    // request.
    if (!self || !self->isLive(generation))
        co_return;
    self->submitting = false;
    // After a failure the texts stay, ready for another try. After a success the level, category,
    // type and correct index stay, which suits several questions of one kind in a row.
    if (result) {
        self->promptField.clear();
        self->hintField.clear();
        self->explanationField.clear();
        self->acceptedField.clear();
        self->subcategoryField.clear();
        for (QString &option : self->optionFields)
            option.clear();
    }
    Q_EMIT self->changed();
    // Comes after the signal, so the emptied form appears without waiting for the list.
    if (result)
        co_await self->loadSubmissions();
}

// ---------------------------------------------------------------- page

namespace {

// The round mark before an option: ticked and tinted for the correct one.
class CorrectToggle : public QWidget {
public:
    // The mark never changes its own state. A tap calls onTap, the page state takes the new index,
    // and the rebuild makes new toggles.
    CorrectToggle(bool correct, std::function<void()> onTap)
        : m_correct(correct)
        , m_onTap(std::move(onTap))
    {
        // A fixed size, so that the ellipse drawn from rect() is a circle.
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setToolTip(trWeb(QStringLiteral("teacher_dash_correct_option_aria")));
        setAccessibleName(toolTip());
        setProperty("correct", correct);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn one pixel inside the widget, as a 2 pixel pen reaches one pixel to each side of
        // the outline. At 30 by 30 the circle is 28 wide, and the check inside it, 6 further in on
        // each side, is 16.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(m_correct ? pal.success : pal.border, 2));
        p.setBrush(m_correct ? kit::alpha(pal.success, 0.15) : QColor(Qt::transparent));
        p.drawEllipse(circle);
        if (m_correct)
            kit::paintIcon(p, circle.adjusted(6, 6, -6, -6), QStringLiteral("check"), pal.success);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release has to fall inside the mark, so a press can be called off by dragging away
        // before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_correct;
    std::function<void()> m_onTap;
};

} // namespace

SuggestQuestionPage::SuggestQuestionPage(QWidget *parent)
    : DashPage(parent)
    , m_state(new SuggestQuestionPageState(this))
{
    setObjectName(QStringLiteral("suggestQuestionPage"));
    // Gives submit() the widget its toasts are shown on.
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

SuggestQuestionPage::~SuggestQuestionPage()
{
    // The state is a child of the page and outlives this destructor's body for a moment; once
    // closed, its loads and submit() return at their first check.
    m_state->close();
}

QString SuggestQuestionPage::pageTitle() const
{
    return trWeb(QStringLiteral("teacher_dash_suggest_question_heading"));
}

void SuggestQuestionPage::startLoads()
{
    // The two loads run side by side and may finish in either order; each signals for itself, so
    // the page can show one list before the other. The tasks go on after their local handles are
    // gone.
    auto categories = m_state->loadCategories();
    auto submissions = m_state->loadSubmissions();
}

QWidget *SuggestQuestionPage::buildContent()
{
    const SuggestQuestionPageState &s = *m_state;
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    auto *caption = captionText(trWeb(QStringLiteral("teacher_dash_suggest_question_desc")));
    caption->setContentsMargins(0, 0, 0, 10);
    items << caption;
    // Until the submissions are loaded, or when there are none, the tiles are left out, so three
    // zeros never appear.
    if (!s.mySubmissions.isEmpty()) {
        // Takes s by reference, which holds because the helper is used only within this function.
        auto tile = [&s](const char *status, const QColor &color, const char *icon, const char *labelKey) {
            auto *t = new StatTile(QLatin1String(icon), localizeDigits(s.countWithStatus(QLatin1String(status))),
                trWeb(QLatin1String(labelKey)), color);
            t->setObjectName(QStringLiteral("submissionTile_") + QLatin1String(status));
            return static_cast<QWidget *>(t);
        };
        auto *tiles
            = new TwoColumnGrid({ tile("approved", pal.success, "check_circle", "teacher_dash_submission_approved"),
                tile("pending", pal.gold, "hourglass_empty", "teacher_dash_submission_pending"),
                tile("rejected", pal.wrong, "cancel", "teacher_dash_submission_rejected") });
        tiles->setObjectName(QStringLiteral("submissionTiles"));
        tiles->setContentsMargins(0, 0, 0, 12);
        items << tiles;
    }
    items << cardWithGap(buildForm(), "suggestForm");
    for (const QJsonObject &submission : s.mySubmissions)
        items << buildSubmission(submission);
    auto *column = dashColumn(items);
    column->setObjectName(QStringLiteral("suggestList"));
    return column;
}

QWidget *SuggestQuestionPage::buildForm()
{
    SuggestQuestionPageState *s = m_state;
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Each field starts with the text kept in the state and writes every edit back through target,
    // so a rebuild in the middle of writing keeps the text. The target is an address inside the
    // state, so the state has to outlive the field.
    auto field = [](const QString &text, const QString &hint, int lines, QString *target, const QString &name,
                     bool leftToRight = false) {
        auto *f = new DashTextField(
            text, hint, lines, [target](const QString &t) { *target = t; }, { .leftToRight = leftToRight });
        f->setObjectName(name);
        return f;
    };
    QList<DashDropdown::Item> levels;
    for (const char *level : { "A1", "A2", "B1", "B2", "C1" })
        levels << DashDropdown::Item(QString::fromLatin1(level), QString::fromLatin1(level));
    auto *level = new DashDropdown(levels, s->chosenLevel, [s](const QString &v) { s->setLevel(v); });
    level->setObjectName(QStringLiteral("suggestLevel"));
    // The first entry has an empty id and stands for no category. It is also what shows while the
    // category list is empty or still loading.
    QList<DashDropdown::Item> categories { { QString(), trWeb(QStringLiteral("teacher_dash_toast_select_category")) } };
    for (const QJsonObject &category : s->categoryList)
        categories << DashDropdown::Item(
            QString::number(asInt(category.value(QStringLiteral("id")))), localizedName(category));
    auto *category = new DashDropdown(categories, s->categoryId ? QString::number(*s->categoryId) : QString(),
        [s](const QString &v) { s->setCategory(v.isEmpty() ? std::nullopt : std::optional<qint64>(v.toLongLong())); });
    category->setObjectName(QStringLiteral("suggestCategory"));
    col->addWidget(equalPair(level, category));
    col->addWidget(field(s->subcategoryField, trWeb(QStringLiteral("teacher_dash_subcategory_placeholder")), 1,
        &s->subcategoryField, QStringLiteral("subcategoryField")));
    auto *choice = new DashChoiceChip(trWeb(QStringLiteral("teacher_dash_qtype_choice")),
        s->qType == QLatin1String("choice"), [s] { s->setType(QStringLiteral("choice")); });
    choice->setObjectName(QStringLiteral("typeChoice"));
    auto *fill = new DashChoiceChip(trWeb(QStringLiteral("teacher_dash_qtype_fill")), s->qType == QLatin1String("fill"),
        [s] { s->setType(QStringLiteral("fill")); });
    fill->setObjectName(QStringLiteral("typeFill"));
    col->addWidget(equalPair(choice, fill));
    col->addWidget(field(s->promptField, trWeb(QStringLiteral("teacher_dash_prompt_placeholder")), 2, &s->promptField,
        QStringLiteral("promptField"), true));
    // Only the inputs of the chosen type are built, and setType() triggers the rebuild that swaps
    // them.
    if (s->qType == QLatin1String("choice")) {
        for (int i = 0; i < 4; ++i) {
            auto *row = new QWidget;
            auto *box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(10);
            auto *toggle = new CorrectToggle(i == s->correctIndex, [s, i] { s->setCorrectIndex(i); });
            toggle->setObjectName(QStringLiteral("correctToggle%1").arg(i));
            box->addWidget(toggle);
            // Holds the address of one element of optionFields, so that list must not be resized
            // while the form is shown. The index is 0 to 3 in the state and 1 to 4 in the hint.
            box->addWidget(
                field(s->optionFields[i],
                    trWeb(QStringLiteral("teacher_dash_option_prefix")) + QLatin1Char(' ') + localizeDigits(i + 1), 1,
                    &s->optionFields[i], QStringLiteral("optionField%1").arg(i), true),
                1);
            col->addWidget(row);
        }
        col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_choose_correct_hint"))));
    } else {
        col->addWidget(field(s->acceptedField, trWeb(QStringLiteral("teacher_dash_accepted_answers_placeholder")), 1,
            &s->acceptedField, QStringLiteral("acceptedField"), true));
    }
    col->addWidget(field(s->hintField, trWeb(QStringLiteral("teacher_dash_hint_placeholder")), 1, &s->hintField,
        QStringLiteral("hintField")));
    col->addWidget(field(s->explanationField, trWeb(QStringLiteral("teacher_dash_explanation_placeholder")), 2,
        &s->explanationField, QStringLiteral("explanationField")));
    auto *submit = new AppButton(
        trWeb(QStringLiteral("teacher_dash_submit_for_review")), [s] { auto sending = s->submit(); }, BtnKind::primary);
    submit->setObjectName(QStringLiteral("submitQuestionButton"));
    // Read from the state on each build, because the button itself is replaced when submit()
    // signals the start and the end of a request.
    submit->setLoading(s->submitting);
    submit->setExpand(true);
    col->addWidget(submit);
    return form;
}

QWidget *SuggestQuestionPage::buildSubmission(const QJsonObject &submission)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(serverText(asText(submission.value(QStringLiteral("prompt_de"))), 13.5, 700, pal.text, 2, true));
    auto *under = captionText(asText(submission.value(QStringLiteral("category_name_fa"))) + QStringLiteral(" · ")
        + asText(submission.value(QStringLiteral("level"))));
    // The category's Persian name stays at the reading start of a German or English card.
    alignToReadingStart(under);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    const QString status = asText(submission.value(QStringLiteral("status")));
    // Any status other than approved or rejected, an empty one included, gets the pending pill.
    StatPill *pill = nullptr;
    if (status == QLatin1String("approved"))
        pill = new StatPill(trWeb(QStringLiteral("teacher_dash_submission_approved")), pal.success);
    else if (status == QLatin1String("rejected"))
        pill = new StatPill(trWeb(QStringLiteral("teacher_dash_submission_rejected")), pal.wrong);
    else
        pill = new StatPill(trWeb(QStringLiteral("teacher_dash_submission_pending")), pendingAmber);
    pill->setObjectName(QStringLiteral("submissionStatus"));
    row->addWidget(pill);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
    card->setObjectName(QStringLiteral("submissionCard"));
    // The extra widget carries the 8 pixel gap under the card, so the gap belongs to the item and
    // the card's own margins stay even.
    auto *wrap = new QWidget;
    auto *box = new QVBoxLayout(wrap);
    box->setContentsMargins(0, 0, 0, 8);
    box->addWidget(card);
    return wrap;
}
