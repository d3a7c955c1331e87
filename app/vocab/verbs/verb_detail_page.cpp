#include "vocab/verbs/verb_detail_page.h"

#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "state/client_error.h"
#include "core/ui_language_state.h"
#include "state/offline_sync.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "vocab/verbs/verb_views.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kVerbDetailColumn = 900;

QString verbDetailInf(const VerbEntry &verb)
{
    const QJsonValue v = verb.value(QStringLiteral("inf"));
    return v.isString() ? v.toString() : QString();
}

// "← Back to verbs": the arrow turns with the text direction.
class VerbBackLink : public QWidget {
public:
    VerbBackLink(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("verbBackLink"));
        setCursor(Qt::PointingHandCursor);
        const Palette &pal = appPalette();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new IconView(QStringLiteral("arrow_back"), pal.accent, 18, true));
        const QString text = textFor(QStringLiteral("w_verbhub_back_to_list"));
        row->addWidget(kit::label(text, 13, 700, pal.accent));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// ---- card state

VerbCardState::VerbCardState(QString inf, QObject *parent)
    : QObject(parent)
    , m_inf(std::move(inf))
{ }

void VerbCardState::loadEntry()
{
    m_entry.reset();
    try {
        const ContentRepository::VerbIndex index = ContentRepository::instance().verbIndex();
        const auto it = index.constFind(m_inf);
        if (it != index.constEnd())
            m_entry = *it;
    } catch (...) {
        // No readable vocabulary: the card stays hidden.
    }
}

bool VerbCardState::learned() const
{
    return m_entry && m_entry->strength.value_or(0) > 0;
}

bool VerbCardState::hasProgress() const
{
    return m_entry && m_entry->strength.has_value();
}

void VerbCardState::grade(bool know)
{
    if (!m_entry)
        return;
    ContentRepository &repo = ContentRepository::instance();
    std::optional<VocabWord> word = repo.vocabWithProgress(m_entry->vocabId);
    if (!word)
        return;
    const QString grade = know ? QStringLiteral("good") : QStringLiteral("again");
    repo.gradeVocabWord(*word, grade);
    OfflineSync &sync = OfflineSync::instance();
    const QString clientId = sync.openQueueEntry(QStringLiteral("vocab"));
    sync.appendAnswer(clientId,
        QJsonObject { { QStringLiteral("vocab_id"), word->id }, { QStringLiteral("grade"), grade },
            { QStringLiteral("know"), know } });
    sync.closeQueueEntry(clientId);
    loadEntry();
    Q_EMIT changed();
}

// ---- card

VerbCard::VerbCard(VerbEntry verb, QWidget *parent)
    : QWidget(parent)
    , m_verb(std::move(verb))
    , m_state(new VerbCardState(verbDetailInf(m_verb), this))
{
    setObjectName(QStringLiteral("verbCard"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &VerbCardState::changed, this, &VerbCard::rebuild);
    m_state->loadEntry();
    rebuild();
}

void VerbCard::gradeFromScreen(bool know)
{
    try {
        m_state->grade(know);
    } catch (...) {
        // The card keeps what it showed; the learner may try again.
        reportClientError(QStringLiteral("verb card grade: ") + errorTextOf(std::current_exception()));
        showToast(this, textFor(QStringLiteral("error_generic")), true);
    }
}

QSize VerbCard::sizeHint() const
{
    return m_state->entry() ? QWidget::sizeHint() : QSize(0, 0);
}

QSize VerbCard::minimumSizeHint() const
{
    return m_state->entry() ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void VerbCard::rebuild()
{
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_know = m_notYet = nullptr;
    m_pill = nullptr;
    setVisible(m_state->entry().has_value());
    if (!m_state->entry()) {
        updateGeometry();
        return;
    }
    const Palette &pal = appPalette();
    const bool learned = m_state->learned();
    const bool progress = m_state->hasProgress();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(QStringLiteral("style"), pal.accent, 20));
    head->addWidget(
        kit::label(uiText("فلش‌کارت این فعل", "Flashcard of this verb", "Karteikarte zu diesem Verb"),
            14, 800, pal.text),
        1);
    if (progress) {
        m_pill = learnedPill(nullptr, learned);
        head->addWidget(m_pill);
    }
    col->addLayout(head);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_know = new AppButton(
        uiText("یاد‌گرفتم", "I learned it", "Gelernt"), [this] { gradeFromScreen(true); },
        learned ? BtnKind::primary : BtnKind::secondary);
    m_know->setIconName(QStringLiteral("check"));
    m_know->setExpand(true);
    m_know->setObjectName(QStringLiteral("verbCardKnow"));
    m_notYet = new AppButton(
        uiText("هنوز نه", "Not yet", "Noch nicht"), [this] { gradeFromScreen(false); },
        progress && !learned ? BtnKind::primary : BtnKind::secondary);
    m_notYet->setIconName(QStringLiteral("refresh"));
    m_notYet->setExpand(true);
    m_notYet->setObjectName(QStringLiteral("verbCardNotYet"));
    buttons->addWidget(m_know, 1);
    buttons->addWidget(m_notYet, 1);
    col->addLayout(buttons);
    auto *card = new AppCard(inner, QMargins(16, 14, 16, 14), 16);
    card->setBorderColor(pal.border);
    m_content = card;
    m_box->addWidget(m_content);
    updateGeometry();
}

// ---- page

VerbDetailPage::VerbDetailPage(VerbEntry verb, QWidget *parent)
    : TitledPage(verbDetailInf(verb), new QWidget, parent)
    , m_verb(std::move(verb))
{
    setObjectName(QStringLiteral("verbDetailPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &VerbDetailPage::rebuild);
    rebuild();
}

void VerbDetailPage::goBack()
{
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

void VerbDetailPage::rebuild()
{
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 14, 16, 24);
    col->setSpacing(14);
    col->addWidget(new VerbBackLink([this] { goBack(); }), 0, Qt::AlignLeading);

    auto *header = new QWidget;
    auto *hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(0, 0, 0, 0);
    hcol->setSpacing(10);
    auto *top = new QWidget;
    auto *topFlow = new FlowLayout(top, 10, 6);
    topFlow->addWidget(new VerbTitleButton(m_verb, 24));
    topFlow->addWidget(new NarratorSpeedDialog(18));
    const QString meaning = verbMeaningLine(m_verb, UiLanguageState::instance().lang());
    if (!meaning.isEmpty()) {
        QLabel *line = kit::label(meaning, 14, 500, pal.textSecondary);
        line->setObjectName(QStringLiteral("verbMeaning"));
        topFlow->addWidget(line);
    }
    hcol->addWidget(top);
    auto *facts = new QWidget;
    auto *factFlow = new FlowLayout(facts, 12, 6);
    factFlow->addWidget(verbKindPill(m_verb));
    factFlow->addWidget(verbFactLine(QStringLiteral("w_verbhub_aux_label"), verbAux(m_verb), true));
    factFlow->addWidget(verbFactLine(QStringLiteral("w_verbhub_partizip_label"), verbPartizip2(m_verb), true));
    hcol->addWidget(facts);
    auto *headerCard = new AppCard(header, QMargins(18, 16, 18, 16), 18);
    headerCard->setBorderColor(pal.border);
    col->addWidget(headerCard);

    m_card = new VerbCard(m_verb);
    col->addWidget(m_card);

    QList<QWidget *> tiles;
    for (VerbTenseSection *s : verbSections(m_verb, false, QString(QChar(0x2014)), true))
        tiles << s;
    m_grid = new TileGrid(tiles, 1, 2, 10);
    col->addWidget(m_grid);
    col->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new VerbColumnBox(column, kVerbDetailColumn));
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = scroll;
    m_box->addWidget(m_content);
}
