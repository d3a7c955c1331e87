#include "teacher/question_picker_page.h"

#include "api/api_client.h"
#include "teacher/dash_controls.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/height_memo_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <array>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A question's tick: the filled mark and an accent border, or the empty ring.
void showTick(AppCard *card, IconView *mark, bool ticked)
{
    const Palette &pal = appPalette();
    mark->setIcon(ticked ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
        ticked ? pal.accent : pal.textMuted);
    if (ticked)
        card->setBorderColor(kit::alpha(pal.accent, 0.6));
    else
        card->clearBorderColor();
}

// A German text in its own left-to-right run.
ClampedText *germanText(const QString &text, const QFont &font, const QColor &color, qreal lineHeight = 1.0)
{
    auto *label = new ClampedText(text, font, color, 0, lineHeight);
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

// A card's wrapped text in runs of their own colours (a prompt, the answered, right and wrong
// figures), laid out once per width it is asked for: a list of hundreds of cards asks often, and
// each new card at three or four widths.
class PickerText : public QWidget {
public:
    // Centred: the lines sit in the middle of a taller row (as a label's do), else at its top.
    PickerText(const QList<QPair<QString, QColor>> &parts, const QFont &font, qreal lineHeight = 1.0, bool centred = false)
        : m_font(font)
        , m_lineHeight(lineHeight)
        , m_centred(centred)
    {
        for (const auto &[text, colour] : parts) {
            QTextLayout::FormatRange range;
            range.start = int(m_text.size());
            range.length = int(text.size());
            range.format.setForeground(colour);
            m_ranges << range;
            m_text += text;
        }
        setFont(font);
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        for (const auto &[w, h] : m_heights)
            if (w == width)
                return h;
        // A text as wide as the row or narrower is one line: no need to shape it at every width.
        if (width >= naturalWidth() && !m_text.contains(QChar::LineSeparator) && !m_text.contains(QLatin1Char('\n')))
            return oneLineHeight();
        QTextLayout layout;
        const int h = int(qCeil(lay(layout, width)));
        m_heights[m_next] = {width, h};
        m_next = (m_next + 1) % int(m_heights.size());
        return h;
    }
    QSize sizeHint() const override { return QSize(naturalWidth(), heightForWidth(naturalWidth())); }
    // The height follows the width; one line is the least it takes.
    QSize minimumSizeHint() const override { return QSize(40, oneLineHeight()); }

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutDirectionChange)
            m_heights.fill({-1, 0});
        if (e->type() == QEvent::FontChange)
            m_natural = -1;
        QWidget::changeEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QTextLayout layout;
        const qreal h = lay(layout, width());
        p.setPen(palette().color(QPalette::WindowText));
        layout.draw(&p, QPointF(0, m_centred ? qMax<qreal>(0, (height() - h) / 2) : 0), m_ranges);
    }

private:
    int oneLineHeight() const { return int(qCeil(QFontMetricsF(m_font).height() * m_lineHeight)); }
    // The text's width on one line, with a pixel to spare for rounding.
    int naturalWidth() const
    {
        if (m_natural < 0)
            m_natural = int(qCeil(QFontMetricsF(m_font).horizontalAdvance(m_text))) + 1;
        return m_natural;
    }
    // Lays the text out at the width; its height.
    qreal lay(QTextLayout &layout, int width) const
    {
        layout.setText(m_text);
        layout.setFont(m_font);
        QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(layoutDirection());
        layout.setTextOption(option);
        layout.setFormats(m_ranges);
        const QFontMetricsF metrics(m_font);
        // Each line centred in its own height, as the kit's texts draw theirs.
        const qreal step = metrics.height() * m_lineHeight;
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            line.setPosition(QPointF(0, y + (step - metrics.height()) / 2));
            y += step;
        }
        layout.endLayout();
        return qMax(y, step);
    }
    QString m_text;
    QFont m_font;
    qreal m_lineHeight;
    bool m_centred;
    QList<QTextLayout::FormatRange> m_ranges;
    mutable std::array<std::pair<int, int>, 6> m_heights {{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable int m_next = 0;
    mutable int m_natural = -1;
};

QWidget *previewBox(const AnswerPreviewLine &line)
{
    const Palette &pal = appPalette();
    ClampedText *text = nullptr;
    if (line.labelled)
        // The label reads in the UI's direction; the German answer keeps its own run.
        text = new ClampedText(line.text, kit::font(12.5, 800), pal.success);
    else
        text = germanText(line.text, kit::font(12.5, line.correct ? 800 : 500), line.correct ? pal.success : pal.text);
    auto *box = new AppCard(text, QMargins(10, 6, 10, 6), 10);
    box->setColor(line.correct ? kit::alpha(pal.success, 0.10) : pal.surfaceAlt);
    box->setBorderColor(line.correct ? pal.success : pal.border);
    box->setObjectName(line.correct ? QStringLiteral("answerChip") : QStringLiteral("answerOption"));
    box->setProperty("text", line.text);
    return box;
}

} // namespace

QList<AnswerPreviewLine> answerPreview(const QJsonObject &question)
{
    auto isolated = [](const QString &german) { return QChar(0x2066) + german + QChar(0x2069); };
    QStringList options;
    for (const QJsonValue &option : question.value(QStringLiteral("options")).toArray())
        options << asText(option);
    const QJsonValue correct = question.value(QStringLiteral("correct_index"));
    const QString label = trWeb(QStringLiteral("teacher_hw_picker_correct_answer_label")) + QLatin1Char(' ');
    if (correct.isNull() || correct.isUndefined() || options.isEmpty()) {
        if (asText(question.value(QStringLiteral("q_type"))) == QLatin1String("order"))
            return {{label + isolated(asText(question.value(QStringLiteral("prompt_de")))), true, true}};
        const QString accepted = asText(question.value(QStringLiteral("accept_answer")));
        if (accepted.isEmpty())
            return {};
        return {{label + isolated(accepted.split(QLatin1Char('|')).join(QStringLiteral(" / "))), true, true}};
    }
    const qint64 right = asInt(correct, -1);
    QList<AnswerPreviewLine> lines;
    for (int i = 0; i < options.size(); ++i)
        lines.append({options.at(i), i == right});
    return lines;
}

// ---------------------------------------------------------------- state

QuestionPickerPageState::QuestionPickerPageState(qint64 categoryId, QString levelCode, QString subcategoryName,
    QString questionType, QList<qint64> initialIds, QObject *parent)
    : DashState(parent), m_categoryId(categoryId), m_level(std::move(levelCode)), m_subcategory(std::move(subcategoryName)),
      m_type(std::move(questionType))
{
    for (qint64 id : initialIds)
        if (!selectedIds.contains(id))
            selectedIds << id;
}

const QStringList &QuestionPickerPageState::sorts()
{
    static const QStringList list {QStringLiteral("most_answered"), QStringLiteral("most_correct"),
        QStringLiteral("most_wrong"), QStringLiteral("percent_correct"), QStringLiteral("percent_wrong")};
    return list;
}

QCoro::Task<void> QuestionPickerPageState::loadPage(int page, bool append)
{
    if (isClosed())
        co_return;
    QPointer<QuestionPickerPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    loading = true;
    Q_EMIT changed();
    ApiQuery query {{QStringLiteral("category_id"), m_categoryId}, {QStringLiteral("level"), m_level}};
    if (!m_subcategory.isEmpty())
        query.append({QStringLiteral("subcategory"), m_subcategory});
    if (!m_type.isEmpty())
        query.append({QStringLiteral("q_type"), m_type});
    query.append({QStringLiteral("sort"), sortKey});
    query.append({QStringLiteral("page"), page});
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("question_bank_browse"), query);
        const QJsonObject map = asJsonMapOrEmpty(data);
        const QList<QJsonObject> questions = asMapItems(map.value(QStringLiteral("questions")));
        // A reply to an earlier sort or page request never mixes into the newer list.
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        if (append)
            self->questionList.append(questions);
        else
            self->questionList = questions;
        self->totalCount = std::max<qint64>(0, asInt(map.value(QStringLiteral("total"))));
        self->currentPage = page;
        self->loadError = nullptr;
    } catch (...) {
        if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
            co_return;
        self->loadError = std::current_exception();
    }
    self->loading = false;
    Q_EMIT self->changed();
}

QCoro::Task<void> QuestionPickerPageState::setSort(const QString &sort)
{
    sortKey = sort;
    co_await loadPage(1, false);
}

QCoro::Task<void> QuestionPickerPageState::loadMore()
{
    if (loading || !hasMore())
        co_return;
    co_await loadPage(currentPage + 1, true);
}

void QuestionPickerPageState::toggleSelected(qint64 id)
{
    if (selectedIds.contains(id))
        selectedIds.removeAll(id);
    else
        selectedIds.append(id);
    Q_EMIT changed();
}

void QuestionPickerPageState::toggleRevealed(qint64 id)
{
    if (!revealedIds.remove(id))
        revealedIds.insert(id);
    Q_EMIT changed();
}

// ---------------------------------------------------------------- page

QuestionPickerPage::QuestionPickerPage(qint64 categoryId, const QString &levelCode, const QString &subcategoryName,
    const QString &questionType, const QList<qint64> &initialIds, QWidget *parent)
    : DashPage(parent),
      m_state(new QuestionPickerPageState(categoryId, levelCode, subcategoryName, questionType, initialIds, this))
{
    setObjectName(QStringLiteral("questionPickerPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &QuestionPickerPage::onChanged);
    rebuild();
}

void QuestionPickerPage::onChanged()
{
    if (!updateInPlace())
        rebuild();
}

bool QuestionPickerPage::updateInPlace()
{
    QuestionPickerPageState *s = m_state;
    auto *cardsBox = m_cards ? qobject_cast<QVBoxLayout *>(m_cards->layout()) : nullptr;
    auto *moreBox = m_moreBox ? qobject_cast<QVBoxLayout *>(m_moreBox->layout()) : nullptr;
    if (!cardsBox || !moreBox || !m_total || !m_bar || !m_count || !m_confirm || s->questionList.isEmpty() || s->sortKey != m_shownSort
        || s->questionList.size() < m_shownIds.size())
        return false;
    // The list the cards were built from, still the same list (a tick, a revealed answer): its
    // questions need no look again. Read one by one, thousands of ids made every tick slow.
    if (!s->questionList.isSharedWith(m_shownList))
        for (int i = 0; i < m_shownIds.size(); ++i)
            if (asInt(s->questionList.at(i).value(QStringLiteral("id"))) != m_shownIds.at(i))
                return false;
    // Only a card marked before or marked now can have changed.
    QSet<qint64> candidates(s->selectedIds.begin(), s->selectedIds.end());
    candidates.unite(s->revealedIds);
    for (auto it = m_shownMarks.keyBegin(); it != m_shownMarks.keyEnd(); ++it)
        candidates.insert(*it);
    for (const qint64 id : std::as_const(candidates)) {
        const QPair<bool, bool> marks {s->selectedIds.contains(id), s->revealedIds.contains(id)};
        const QPair<bool, bool> shown = m_shownMarks.value(id);
        if (shown == marks)
            continue;
        // A tick changes only the mark and the border: drawn again where they are, with nothing
        // laid out (a card built anew had the whole long list laid out again around it).
        const bool tickOnly = shown.second == marks.second;
        for (auto at = m_shownIndex.constFind(id); at != m_shownIndex.cend() && at.key() == id; ++at) {
            const int i = at.value();
            QWidget *old = m_shownCards.value(i);
            if (tickOnly) {
                auto *card = qobject_cast<AppCard *>(old);
                auto *mark = card ? card->findChild<IconView *>(QStringLiteral("pickerMark")) : nullptr;
                if (!mark)
                    return false;
                showTick(card, mark, marks.first);
                continue;
            }
            auto *blockBox
                = old && old->parentWidget() ? qobject_cast<QVBoxLayout *>(old->parentWidget()->layout()) : nullptr;
            if (!blockBox)
                return false;
            QWidget *fresh = buildCard(s->questionList.at(i));
            delete blockBox->replaceWidget(old, fresh);
            fresh->show();
            // The old card goes from its place where it is: taken out of the window first, it would
            // walk the focus chain of every card in the list.
            old->hide();
            old->deleteLater();
            m_shownCards[i] = fresh;
        }
        setShownMarks(id, marks);
    }
    if (s->questionList.size() > m_shownIds.size()) {
        QWidget *block = buildCardBlock(int(m_shownIds.size()), int(s->questionList.size()));
        // Laid out at the old height of the list, every card shown so far was squeezed into it,
        // and stretched back once the list had grown: two layouts of every card for each page.
        // The new block is sized first, and the column grows before it is laid out, so only the
        // new cards are laid out, once.
        const int width = m_cards->width();
        block->resize(width, block->heightForWidth(width));
        cardsBox->setEnabled(false);
        cardsBox->addWidget(block);
        block->show();
        cardsBox->setEnabled(true);
        m_cards->resize(width, cardsBox->heightForWidth(width));
        cardsBox->activate();
    }
    m_shownList = s->questionList;
    m_total->setText(localizeDigits(s->totalCount));
    // The load-more button and the bar change in place: a new one would lay the list out again.
    auto *more = moreBox->count() > 0 ? qobject_cast<AppButton *>(moreBox->itemAt(0)->widget()) : nullptr;
    if (more && s->hasMore()) {
        more->setObjectName(QStringLiteral("pickerLoadMore"));
        more->show();
        more->setLoading(s->loading);
    } else if (more && !more->isHidden()) {
        // The whole bank is listed: the button goes from view, its name with it, but keeps its
        // room (the list shrinking under it laid every card out again: a long pause when the last
        // page of thousands came).
        more->setObjectName(QString());
        more->hide();
    } else if (!more) {
        if (QWidget *fresh = buildMore())
            moreBox->addWidget(fresh);
    }
    m_count->setText(selectedCountText());
    m_confirm->setEnabled(!s->selectedIds.isEmpty());
    return true;
}

QString QuestionPickerPage::selectedCountText() const
{
    return localizeDigits(int(m_state->selectedIds.size())) + QLatin1Char(' ')
        + trWeb(QStringLiteral("teacher_hw_picker_selected_suffix"));
}

QuestionPickerPage::~QuestionPickerPage() { m_state->close(); }

QString QuestionPickerPage::pageTitle() const { return trWeb(QStringLiteral("teacher_hw_picker_title")); }

void QuestionPickerPage::confirm()
{
    if (m_state->selectedIds.isEmpty())
        return;
    QVariantList ids;
    for (qint64 id : m_state->selectedIds)
        ids << QVariant::fromValue<qlonglong>(id);
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this, ids);
}

void QuestionPickerPage::cancel()
{
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

QWidget *QuestionPickerPage::buildContent()
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(buildList(), 1);
    col->addWidget(buildBar());
    return content;
}

QWidget *QuestionPickerPage::buildList()
{
    QuestionPickerPageState *s = m_state;
    // The widgets of the list shown so far are going: nothing updates them in place any more.
    m_cards = nullptr;
    m_moreBox = nullptr;
    m_total = nullptr;
    if (s->questionList.isEmpty()) {
        if (s->loadError) {
            auto *error = new ErrorView(s->loadError, [s] { auto again = s->loadPage(1, false); });
            error->setObjectName(QStringLiteral("pickerError"));
            return error;
        }
        if (s->loading) {
            auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
            loading->setObjectName(QStringLiteral("pickerLoading"));
            return loading;
        }
        auto *empty = new MessagePanel(QStringLiteral("inbox"), trWeb(QStringLiteral("teacher_hw_picker_empty_title")));
        empty->setObjectName(QStringLiteral("pickerEmpty"));
        return empty;
    }
    QList<QWidget *> items;
    m_cards = nullptr;
    m_shownIds.clear();
    m_shownIndex.clear();
    m_shownMarks.clear();
    m_shownList = s->questionList;
    m_shownSort = s->sortKey;
    auto *total = captionText(localizeDigits(s->totalCount));
    m_total = total;
    total->setObjectName(QStringLiteral("pickerTotal"));
    alignToReadingStart(total);
    items << total;
    // The five sorts wrap, so none is cut off on a narrow window; the chosen one reloads too.
    auto *sorts = new QWidget;
    sorts->setObjectName(QStringLiteral("pickerSorts"));
    auto *flow = new FlowLayout(sorts, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &sort : QuestionPickerPageState::sorts()) {
        auto *chip = new DashChoiceChip(trWeb(QStringLiteral("teacher_hw_picker_sort_") + sort), s->sortKey == sort,
            [s, sort] { auto sorting = s->setSort(sort); });
        chip->setObjectName(QStringLiteral("sort_") + sort);
        flow->addWidget(chip);
    }
    items << sorts;
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("pickerCards"));
    auto *cardsBox = new kit::HeightMemoVBoxLayout(cards);
    cardsBox->setContentsMargins(0, 0, 0, 0);
    cardsBox->setSpacing(10);
    m_shownCards.clear();
    cardsBox->addWidget(buildCardBlock(0, int(s->questionList.size())));
    m_cards = cards;
    items << cards;
    auto *moreBox = new QWidget;
    auto *moreCol = new QVBoxLayout(moreBox);
    moreCol->setContentsMargins(0, 0, 0, 0);
    if (QWidget *more = buildMore())
        moreCol->addWidget(more);
    m_moreBox = moreBox;
    items << moreBox;
    QWidget *column = dashColumn(items);
    column->setObjectName(QStringLiteral("pickerList"));
    // Ticking rebuilds the list: keep the place the teacher scrolled to.
    const int oldValue = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    m_scroll = qobject_cast<QScrollArea *>(column);
    if (!m_scroll)
        m_scroll = column->findChild<QScrollArea *>();
    if (m_scroll && oldValue > 0) {
        QPointer<QScrollArea> scroll(m_scroll);
        QTimer::singleShot(0, scroll, [scroll, oldValue] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(oldValue);
        });
    }
    return column;
}

QWidget *QuestionPickerPage::buildCardBlock(int from, int to)
{
    // The cards of one load go in as one block, laid out before it joins the list: shown one by
    // one, each card made the whole list lay itself out again.
    QuestionPickerPageState *s = m_state;
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("pickerCardBlock"));
    auto *box = new kit::HeightMemoVBoxLayout(block);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    for (int i = from; i < to; ++i) {
        const QJsonObject &question = s->questionList.at(i);
        const qint64 id = asInt(question.value(QStringLiteral("id")));
        QWidget *card = buildCard(question);
        box->addWidget(card);
        m_shownIndex.insert(id, int(m_shownIds.size()));
        m_shownIds << id;
        m_shownCards << card;
        setShownMarks(id, {s->selectedIds.contains(id), s->revealedIds.contains(id)});
    }
    return block;
}

void QuestionPickerPage::setShownMarks(qint64 id, QPair<bool, bool> marks)
{
    // Only the marked ones are kept: those are all a tick has to look at again.
    if (marks.first || marks.second)
        m_shownMarks.insert(id, marks);
    else
        m_shownMarks.remove(id);
}

QWidget *QuestionPickerPage::buildMore()
{
    QuestionPickerPageState *s = m_state;
    if (!s->hasMore())
        return nullptr;
    auto *more = new AppButton(trWeb(QStringLiteral("teacher_hw_picker_load_more")), [s] { auto more = s->loadMore(); },
        BtnKind::secondary);
    more->setLoading(s->loading).setExpand(true);
    more->setObjectName(QStringLiteral("pickerLoadMore"));
    QSizePolicy policy = more->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    more->setSizePolicy(policy);
    return more;
}

QWidget *QuestionPickerPage::buildCard(const QJsonObject &question)
{
    const Palette &pal = appPalette();
    QuestionPickerPageState *s = m_state;
    const qint64 id = asInt(question.value(QStringLiteral("id")));
    const bool ticked = s->selectedIds.contains(id);
    const bool revealed = s->revealedIds.contains(id);
    auto *inner = new QWidget;
    auto *col = new kit::HeightMemoVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *tick = new TapRow([s, id] { s->toggleSelected(id); });
    tick->setObjectName(QStringLiteral("pickerTick"));
    auto *tickRow = new QHBoxLayout(tick);
    tickRow->setContentsMargins(0, 0, 0, 0);
    tickRow->setSpacing(10);
    auto *mark = new IconView(QString(), pal.textMuted, 22);
    mark->setObjectName(QStringLiteral("pickerMark"));
    mark->setFixedSize(22, 22);
    tickRow->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // German: its own left-to-right run.
    auto *prompt = new PickerText({{asText(question.value(QStringLiteral("prompt_de"))), pal.text}}, kit::font(13, 700), 1.5);
    prompt->setLayoutDirection(Qt::LeftToRight);
    prompt->setObjectName(QStringLiteral("pickerPrompt"));
    texts->addWidget(prompt);
    const QString sub = asText(question.value(QStringLiteral("subcategory")));
    if (!sub.isEmpty())
        texts->addWidget(captionText(sub));
    tickRow->addLayout(texts, 1);
    col->addWidget(tick);

    auto *stats = new QHBoxLayout;
    stats->setSpacing(6);
    const qint64 answered = asInt(question.value(QStringLiteral("total_answered")));
    if (answered < 1) {
        auto *never = captionText(trWeb(QStringLiteral("teacher_hw_picker_never_answered")));
        never->setObjectName(QStringLiteral("pickerNeverAnswered"));
        stats->addWidget(never, 1);
    } else {
        const QString dot = QStringLiteral(" · ");
        auto *line = new PickerText(
            {{localizeDigits(answered) + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_hw_picker_total_suffix")) + dot,
                 pal.textMuted},
                {percentText(asInt(question.value(QStringLiteral("percent_correct")))) + QLatin1Char(' ')
                        + trWeb(QStringLiteral("teacher_hw_picker_correct_suffix")),
                    pal.success},
                {dot, pal.textMuted},
                {percentText(asInt(question.value(QStringLiteral("percent_wrong")))) + QLatin1Char(' ')
                        + trWeb(QStringLiteral("teacher_hw_picker_wrong_suffix")),
                    pal.wrong}},
            kit::font(11, 500), 1.0, true);
        line->setObjectName(QStringLiteral("pickerStats"));
        stats->addWidget(line, 1);
    }
    auto *reveal = new AppButton(trWeb(revealed ? QStringLiteral("teacher_hw_picker_hide_button")
                                                : QStringLiteral("teacher_hw_picker_reveal_button")),
        [s, id] { s->toggleRevealed(id); }, BtnKind::ghost);
    reveal->setIconName(revealed ? QStringLiteral("visibility_off") : QStringLiteral("visibility")).setSmall(true);
    reveal->setObjectName(QStringLiteral("pickerReveal"));
    stats->addWidget(reveal);
    col->addLayout(stats);
    if (revealed)
        for (const AnswerPreviewLine &line : answerPreview(question))
            col->addWidget(previewBox(line));

    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 18);
    showTick(card, mark, ticked);
    card->setObjectName(QStringLiteral("pickerCard"));
    card->setProperty("questionId", id);
    return card;
}

QWidget *QuestionPickerPage::buildBar()
{
    const Palette &pal = appPalette();
    QuestionPickerPageState *s = m_state;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("pickerBar"));
    m_bar = bar;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 12);
    row->setSpacing(10);
    auto *count = kit::label(selectedCountText(), 13, 800, pal.accent);
    count->setObjectName(QStringLiteral("pickerCount"));
    m_count = count;
    row->addWidget(count);
    auto *cancelButton = new AppButton(trWeb(QStringLiteral("teacher_hw_picker_cancel")), [this] { cancel(); }, BtnKind::secondary);
    cancelButton->setObjectName(QStringLiteral("pickerCancel"));
    row->addWidget(cancelButton);
    auto *confirmButton = new AppButton(trWeb(QStringLiteral("teacher_hw_picker_confirm")), [this] { confirm(); }, BtnKind::primary);
    confirmButton->setExpand(true);
    confirmButton->setEnabled(!s->selectedIds.isEmpty());
    confirmButton->setObjectName(QStringLiteral("pickerConfirm"));
    m_confirm = confirmButton;
    row->addWidget(confirmButton, 1);
    return bar;
}
