/*
 * Shows the pinyin page: tones, sound groups, a searchable syllable chart and spelling rules. The
 * page's state reads the chart file on a worker thread and keeps the data, the selected syllable
 * and the query. Its changed() signal rebuilds the whole content, while selectionChanged()
 * replaces only the selected card and the chart area, so the rest of the page stays in place. The
 * chart area shows search results if there is a query, else a table in a wide window or one card
 * per final in a narrow one.
 */
#include "lessons/pinyin/pinyin_chart_page.h"

#include "core/app_paths.h"
#include "core/ui_language_state.h"
#include "lessons/pinyin/pinyin_guide.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/tts_service.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QCoroFuture>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <stdexcept>

namespace {

constexpr int chartFinalsColumnWidth = 64;

QColor chartHeaderColor()
{
    return appPalette().isDark ? QColor(0xFD, 0xE6, 0x8A) : QColor(0x9A, 0x5B, 0x0B);
}

// The size passed to the kit is overwritten by the pixel size, which fits text into cells and
// chips measured in pixels.
QFont chartFont(int pixelSize, int weight)
{
    QFont font = kit::font(10, weight);
    font.setPixelSize(pixelSize);
    return font;
}

// Text is shown literally, never as markup. Wrapping is on by default, so callers that show a
// single syllable or character switch it off.
QLabel *chartText(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(chartFont(pixelSize, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// A line above each row of the chart: strong before the finals that open a group, faint otherwise.
void chartRowLine(QPainter &p, double y, double x0, double x1, const QString &final)
{
    // The finals column and the grid both draw their lines here, so a line runs on without a break
    // from one to the other.
    QColor line = appPalette().border;
    if (opensFinalGroup(final)) {
        p.setPen(QPen(line, 2));
    } else {
        // The border colour's own alpha is scaled, so a colour that is already translucent gets
        // fainter still.
        line.setAlphaF(line.alphaF() * 0.4);
        p.setPen(QPen(line, 1));
    }
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// The fixed column of finals to the left of the scrolling grid.
class PinyinFinalsColumn : public QWidget {
public:
    PinyinFinalsColumn(const PinyinChartData &data, QWidget *parent)
        : QWidget(parent)
        , m_data(data)
    {
        setFixedWidth(chartFinalsColumnWidth);
        // The height uses the grid's header and row sizes, and the empty strip at the top matches
        // the grid's header. Changing only one side would shift the finals against their rows.
        setFixedHeight(PinyinSyllableGrid::headerHeight + int(data.finals.size()) * PinyinSyllableGrid::rowHeight);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(chartFont(14, 700));
        for (int row = 0; row < m_data.finals.size(); ++row) {
            const double y = PinyinSyllableGrid::headerHeight + row * PinyinSyllableGrid::rowHeight;
            chartRowLine(p, y, 0, width(), m_data.finals.at(row));
            p.setPen(QColor(pinyinFinalsColor));
            p.drawText(QRectF(0, y, width(), PinyinSyllableGrid::rowHeight), Qt::AlignCenter, m_data.finals.at(row));
        }
    }

private:
    const PinyinChartData &m_data;
};

// An example card of a sound group: the letter large, then the marked syllable, the character and
// a speaker. Highlighted while its syllable is the selected one.
class PinyinExampleCard : public QWidget {
public:
    // Selection is asked through a callback at paint time, so a plain update() is enough to move
    // the highlight and the card need not be rebuilt.
    PinyinExampleCard(const PinyinExample &example, QColor letterColor, std::function<bool()> isSelected,
        std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_isSelected(std::move(isSelected))
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("pinyinExampleCard"));
        setProperty("syllable", example.syllable);
        setLayoutDirection(Qt::LeftToRight);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(92);
        const Palette &pal = appPalette();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        QLabel *letter = chartText(example.letter, 24, 800, letterColor, this);
        letter->setWordWrap(false);
        letter->setAlignment(Qt::AlignCenter);
        column->addWidget(letter);
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        line->addStretch();
        QLabel *syllable = chartText(addToneMark(example.syllable, example.tone), 13, 600, pal.textSecondary, this);
        syllable->setWordWrap(false);
        line->addWidget(syllable);
        QLabel *character = chartText(example.character, 14, 700, pal.text, this);
        character->setWordWrap(false);
        line->addWidget(character);
        line->addWidget(new IconView(QStringLiteral("volume"), pal.textMuted, 14, false, this));
        line->addStretch();
        column->addLayout(line);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the outline inside the widget instead of having its outer
        // half cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_isSelected()) {
            p.setBrush(kit::alpha(pal.accent, 0.10));
            p.setPen(QPen(kit::alpha(pal.accent, 0.60), 1.5));
        } else {
            p.setBrush(kit::alpha(pal.surfaceAlt, 0.6));
            p.setPen(QPen(pal.border, 1));
        }
        p.drawRoundedRect(box, 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Releasing the button outside the card cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<bool()> m_isSelected;
    std::function<void()> m_onTap;
};

// A syllable of the narrow chart and of the search results; a tap selects it without sound.
class PinyinSyllableChip : public QWidget {
public:
    // Unlike the example card, the chip keeps its highlight as a fixed value; a new selection
    // shows because the chart area is built again.
    PinyinSyllableChip(const QString &syllable, bool selected, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_text(syllable)
        , m_selected(selected)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("pinyinSyllableChip"));
        setProperty("syllable", syllable);
        setCursor(Qt::PointingHandCursor);
        // Measured with the same font that paintEvent() uses, leaving 10 pixels on either side of
        // the text.
        const QFontMetrics fm(chartFont(14, 600));
        setFixedSize(fm.horizontalAdvance(syllable) + 20, 30);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? kit::alpha(pal.accent, 0.18) : pal.surfaceAlt);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setFont(chartFont(14, 600));
        p.setPen(m_selected ? pal.accent : pal.textSecondary);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    bool m_selected;
    std::function<void()> m_onTap;
};

QWidget *chartHeading(const QString &text, QWidget *parent)
{
    QLabel *label = chartText(text, 18, 800, appPalette().text, parent);
    label->setContentsMargins(0, 14, 0, 2);
    return label;
}

} // namespace

QColor pinyinToneColor(int tone)
{
    switch (tone) {
    case 1:
        return QColor(0x1C, 0xB0, 0xF6);
    case 2:
        return QColor(0x58, 0xCC, 0x02);
    case 3:
        return QColor(0xFB, 0xBF, 0x24);
    case 4:
        return QColor(0xFB, 0x71, 0x85);
    // Tones outside 1 to 4 fall back to the muted text colour.
    default:
        return appPalette().textMuted;
    }
}

// ---- state

PinyinChartPageState::PinyinChartPageState(QObject *parent)
    : QObject(parent)
{ }

// Tells a load() that is still waiting for its file that the object is gone.
PinyinChartPageState::~PinyinChartPageState()
{
    *m_alive = false;
}

QCoro::Task<void> PinyinChartPageState::load()
{
    // The coroutine keeps its own share of the flag, because the member itself can no longer be
    // read once the object has been destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    // An old error is cleared before the signal, so a retry replaces the error view at once.
    m_error = nullptr;
    Q_EMIT changed();
    const QString path = AppPaths::assetPath(QStringLiteral("pinyin-chart.json"));
    // Runs on a worker thread, so it owns a copy of the path and touches no member. Problems come
    // back as a text next to the missing data, not as an exception.
    auto readChart = [path]() -> std::pair<std::optional<PinyinChartData>, QString> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return { std::nullopt, QStringLiteral("the pinyin chart file cannot be read") };
        QString why;
        auto data = PinyinChartData::fromJson(file.readAll(), &why);
        return { std::move(data), why };
    };
    // The window stays responsive while the file is read and decoded.
    auto [data, why] = co_await QtConcurrent::run(readChart);
    if (!*alive)
        co_return;
    if (data) {
        m_data = std::move(data);
    } else {
        // The reason is wrapped in an exception because the error view takes an exception pointer.
        m_error = std::make_exception_ptr(std::runtime_error(why.toStdString()));
    }
    Q_EMIT changed();
}

void PinyinChartPageState::select(const QString &syllable)
{
    // Tapping the selected syllable again sends no signal, which spares a rebuild of the card and
    // the chart.
    if (syllable == m_selected)
        return;
    m_selected = syllable;
    Q_EMIT selectionChanged();
}

void PinyinChartPageState::setQuery(const QString &query)
{
    // Dropping an equal query also matters when buildContent() puts the stored text into a fresh
    // search field: if the field reports it back, nothing is rebuilt in the middle of building.
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT selectionChanged();
}

void PinyinChartPageState::speak(const QString &text) const
{
    // A speaker that has been set replaces the speech service entirely.
    if (m_speaker)
        m_speaker(text);
    else
        TtsService::instance().speak(text);
}

// ---- tone chip

PinyinToneChip::PinyinToneChip(
    const QString &syllable, int tone, const QString &example, bool large, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_tone(tone)
    , m_example(example)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("pinyinToneChip"));
    setLayoutDirection(Qt::LeftToRight);
    const QColor colour = pinyinToneColor(tone);
    const int size = large ? 20 : 15;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(large ? 14 : 10, large ? 10 : 6, large ? 14 : 10, large ? 10 : 6);
    row->setSpacing(large ? 8 : 5);
    QLabel *marked = chartText(addToneMark(syllable, tone), size, 800, colour, this);
    marked->setWordWrap(false);
    marked->setObjectName(QStringLiteral("toneSyllable"));
    row->addWidget(marked);
    // A tone without an example shows a dash, so the four chips keep their places.
    QLabel *word = chartText(example.isEmpty() ? QString(QChar(0x2014)) : example, size, 800, appPalette().text, this);
    word->setWordWrap(false);
    word->setObjectName(QStringLiteral("toneExample"));
    row->addWidget(word);
    if (!example.isEmpty()) {
        row->addWidget(new IconView(QStringLiteral("volume"), colour, large ? 18 : 14, false, this));
        setCursor(Qt::PointingHandCursor);
    } else {
        // The effect covers the whole chip, painted frame included. Such a chip also has no
        // speaker icon and no hand cursor, matching the mouse handler that ignores it.
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.4);
        setGraphicsEffect(dim);
    }
}

void PinyinToneChip::paintEvent(QPaintEvent *)
{
    const QColor colour = pinyinToneColor(m_tone);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kit::alpha(colour, 0.06));
    p.setPen(QPen(kit::alpha(colour, 0.35), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Only a left release inside the chip counts, and only if there is an example to speak.
void PinyinToneChip::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_example.isEmpty() || !m_onTap || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    m_onTap();
}

// ---- grid

PinyinSyllableGrid::PinyinSyllableGrid(
    const PinyinChartData &data, QString selected, std::function<void(const QString &)> onSelect, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_selected(std::move(selected))
    , m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("pinyinSyllableGrid"));
    setLayoutDirection(Qt::LeftToRight);
    // The size depends only on the number of initials and finals, so the grid never stretches with
    // its surroundings.
    setFixedSize(sizeHint());
    setMouseTracking(true);
}

QSize PinyinSyllableGrid::sizeHint() const
{
    return { int(m_data.initials.size()) * columnWidth, headerHeight + int(m_data.finals.size()) * rowHeight };
}

// Gives an empty rectangle for an unknown initial or final, and also for a combination that has no
// syllable.
QRect PinyinSyllableGrid::cellRect(const QString &initial, const QString &final) const
{
    const qsizetype column = m_data.initials.indexOf(initial);
    const qsizetype row = m_data.finals.indexOf(final);
    if (column < 0 || row < 0 || m_data.cell(initial, final).isEmpty())
        return {};
    return { int(column) * columnWidth, headerHeight + int(row) * rowHeight, columnWidth, rowHeight };
}

// The zero initial is stored as "-", so its tooltip gets a translated explanation instead of the
// bare sign.
QString PinyinSyllableGrid::headerToolTip(int column) const
{
    const QString initial = m_data.initials.value(column);
    return initial == QLatin1String("-") ? pinyinText(QStringLiteral("noInitial")) : initial;
}

void PinyinSyllableGrid::paintEvent(QPaintEvent *event)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(chartFont(15, 800));
    p.setPen(chartHeaderColor());
    for (int c = 0; c < m_data.initials.size(); ++c) {
        const QString initial = m_data.initials.at(c);
        // The zero initial is drawn as an empty-set sign.
        p.drawText(QRectF(c * columnWidth, 0, columnWidth, headerHeight), Qt::AlignCenter,
            initial == QLatin1String("-") ? QString(QChar(0x2205)) : initial);
    }
    const QFont plain = chartFont(13, 500);
    const QFont bold = chartFont(13, 800);
    for (int r = 0; r < m_data.finals.size(); ++r) {
        const double y = headerHeight + r * rowHeight;
        // Rows that lie outside the area to repaint are skipped; the header above is drawn on
        // every paint.
        if (y > event->rect().bottom() || y + rowHeight < event->rect().top())
            continue;
        const QString final = m_data.finals.at(r);
        chartRowLine(p, y, 0, width(), final);
        for (int c = 0; c < m_data.initials.size(); ++c) {
            const QString syllable = m_data.cell(m_data.initials.at(c), final);
            if (syllable.isEmpty())
                continue;
            // Compares the text and not the position, so a syllable that stands in several cells
            // is highlighted in each of them.
            const bool selected = syllable == m_selected;
            p.setFont(selected ? bold : plain);
            p.setPen(selected ? pal.accent : pal.textSecondary);
            p.drawText(QRectF(c * columnWidth, y, columnWidth, rowHeight), Qt::AlignCenter, syllable);
        }
    }
}

void PinyinSyllableGrid::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    const int column = at.x() / columnWidth;
    // Just above the first row the difference is negative and integer division rounds it to 0,
    // which would hit row 0. That is why the header is tested separately below.
    const int row = (at.y() - headerHeight) / rowHeight;
    if (at.y() < headerHeight || column >= m_data.initials.size() || row >= m_data.finals.size())
        return;
    const QString syllable = m_data.cell(m_data.initials.at(column), m_data.finals.at(row));
    // Cells without a syllable do not react, so the current selection stays.
    if (!syllable.isEmpty() && m_onSelect)
        m_onSelect(syllable);
}

bool PinyinSyllableGrid::event(QEvent *e)
{
    // The header is painted and has no widgets of its own, so its tooltip is worked out from the
    // pointer's column. Leaving the header hides it again.
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        if (help->pos().y() < headerHeight && help->pos().x() / columnWidth < m_data.initials.size())
            QToolTip::showText(help->globalPos(), headerToolTip(help->pos().x() / columnWidth), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- page

PinyinChartPage::PinyinChartPage(QWidget *parent)
    : TitledPage(pinyinText(QStringLiteral("title")), new QWidget, parent)
    , m_state(new PinyinChartPageState(this))
{
    setObjectName(QStringLiteral("pinyinChartPage"));
    m_holder = body();
    m_holderLayout = new QVBoxLayout(m_holder);
    m_holderLayout->setContentsMargins(0, 0, 0, 0);
    // The connections come before load(), which emits changed() before it first waits.
    connect(m_state, &PinyinChartPageState::changed, this, &PinyinChartPage::rebuild);
    connect(m_state, &PinyinChartPageState::selectionChanged, this, &PinyinChartPage::rebuildSelection);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(pinyinText(QStringLiteral("title")));
        // Without data there is no translated chart content to renew, so the loading or error view
        // stays as it is.
        if (m_state->data())
            rebuild();
    });
    // Puts the loading view in place, so the page has content from the start.
    rebuild();
    m_state->load();
}

// The width of the whole window decides, not that of the chart area.
bool PinyinChartPage::showsTable() const
{
    const QWidget *win = window();
    return (win ? win->width() : width()) >= tableFromWidth;
}

void PinyinChartPage::rebuild()
{
    if (m_current) {
        // A retry tapped in the error view ends up here while that view is still handling the
        // click, so it is hidden now and deleted later.
        m_current->hide();
        m_current->deleteLater();
    }
    // These pointers lead into the content that is about to go. Clearing them makes
    // rebuildSelection() and rebuildChartArea() return early until new slots exist.
    m_selectedCard = nullptr;
    m_selectedSlot = nullptr;
    m_chartSlot = nullptr;
    m_search = nullptr;
    m_exampleCards.clear();
    // With -1 no chart is shown, and resizeEvent() leaves the chart area alone.
    m_tableMode = -1;
    // The error is tested first, so a failed load is shown even if data from an earlier one is
    // still held.
    if (m_state->error()) {
        m_current = new ErrorView(
            m_state->error(), [this] { m_state->load(); }, m_holder);
    } else if (!m_state->data()) {
        m_current = new LoadingView(QString(), m_holder);
    } else {
        m_current = buildContent();
    }
    m_holderLayout->addWidget(m_current);
    m_current->show();
}

// Builds the parts that do not depend on the selection and leaves two empty slots, which
// rebuildSelection() fills at the end. It needs loaded data, because otherwise the slots would
// stay empty.
QWidget *PinyinChartPage::buildContent()
{
    const Palette &pal = appPalette();
    auto *scroll = new QScrollArea(m_holder);
    scroll->setObjectName(QStringLiteral("pinyinChartScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 12, 16, 32);
    col->setSpacing(10);

    col->addWidget(chartText(pinyinText(QStringLiteral("intro")), 14, 400, pal.text, column));

    col->addWidget(chartHeading(pinyinText(QStringLiteral("tones")), column));
    auto *toneBox = new QWidget(column);
    auto *toneRow = new FlowLayout(toneBox, 10, 10);
    // Pinyin reads from left to right, so tone 1 stays on the left in a right-to-left interface
    // too.
    toneRow->setLeftToRight(true);
    toneRow->setTopAligned(true);
    const QString maExamples[] = { QString::fromUtf16(u"妈"), QString::fromUtf16(u"麻"), QString::fromUtf16(u"马"),
        QString::fromUtf16(u"骂") };
    for (int tone = 1; tone <= 4; ++tone) {
        auto *cell = new QWidget(toneBox);
        auto *cellCol = new QVBoxLayout(cell);
        cellCol->setContentsMargins(0, 0, 0, 0);
        cellCol->setSpacing(4);
        const QString example = maExamples[tone - 1];
        // The chip shows "ma" with its mark but speaks the example character.
        cellCol->addWidget(
            new PinyinToneChip(
                QStringLiteral("ma"), tone, example, true, [this, example] { m_state->speak(example); }, cell),
            0, Qt::AlignHCenter);
        // Tone 3 reads its explanation from the key "t3" and shows its number in the digits of the
        // interface language.
        QLabel *caption = chartText(pinyinText(QStringLiteral("tone")) + u' ' + localizeDigits(tone)
                + QStringLiteral(": ") + pinyinText(QStringLiteral("t%1").arg(tone)),
            12, 500, pal.textSecondary, cell);
        caption->setAlignment(Qt::AlignHCenter);
        // A fixed width makes the four cells equally wide and lets long explanations wrap under
        // their chip.
        caption->setFixedWidth(150);
        cellCol->addWidget(caption, 0, Qt::AlignHCenter);
        toneRow->addWidget(cell);
    }
    col->addWidget(toneBox);
    col->addWidget(chartText(pinyinText(QStringLiteral("neutral")), 13, 400, pal.text, column));
    col->addWidget(chartText(pinyinText(QStringLiteral("voice")), 12, 400, pal.textMuted, column));

    auto *selectedHost = new QWidget(column);
    m_selectedSlot = new QVBoxLayout(selectedHost);
    m_selectedSlot->setContentsMargins(0, 8, 0, 8);
    col->addWidget(selectedHost);

    // Capturing by reference works here because the helper is used only within this function. The
    // handlers handed to the cards live longer and hold copies.
    auto addGroups = [&](const QString &heading, const QString &intro, const QList<PinyinGroup> &groups, QRgb colour) {
        col->addWidget(chartHeading(pinyinText(heading), column));
        col->addWidget(chartText(pinyinText(intro), 13, 400, pal.textSecondary, column));
        for (const PinyinGroup &group : groups) {
            col->addWidget(chartText(pinyinGroupDescription(group), 13, 500, pal.text, column));
            auto *box = new QWidget(column);
            // The tiles start at the reading start, under their heading.
            auto *flow = new FlowLayout(box, 8, 8);
            for (const PinyinExample &example : group.examples) {
                auto *card = new PinyinExampleCard(
                    example, QColor(colour), [this, s = example.syllable] { return m_state->selected() == s; },
                    [this, example] {
                        // A sound card both selects and speaks, while the chips of the chart only
                        // select.
                        m_state->select(example.syllable);
                        m_state->speak(example.character);
                    },
                    box);
                flow->addWidget(card);
                // Remembered so that rebuildSelection() can repaint the highlight; rebuild()
                // empties the list before the old cards are deleted.
                m_exampleCards << card;
            }
            col->addWidget(box);
        }
    };
    addGroups(QStringLiteral("initials"), QStringLiteral("initialsIntro"), pinyinInitialGroups(), pinyinInitialsColor);
    addGroups(QStringLiteral("finals"), QStringLiteral("finalsIntro"), pinyinFinalGroups(), pinyinFinalsColor);

    col->addWidget(chartHeading(pinyinText(QStringLiteral("chart")), column));
    m_search = new SearchField(
        pinyinText(QStringLiteral("search")), [this](const QString &text) { m_state->setQuery(text); }, column);
    m_search->edit()->setClearButtonEnabled(true);
    // A rebuild after a change of language or palette creates a new field, and the typed query is
    // carried over into it.
    m_search->edit()->setText(m_state->query());
    col->addWidget(m_search);
    auto *chartHost = new QWidget(column);
    m_chartSlot = new QVBoxLayout(chartHost);
    m_chartSlot->setContentsMargins(0, 0, 0, 0);
    col->addWidget(chartHost);

    col->addWidget(chartHeading(pinyinText(QStringLiteral("rules")), column));
    // The rule texts are found under the keys "r1" to "r5".
    for (int i = 1; i <= 5; ++i) {
        QLabel *rule = chartText(pinyinText(QStringLiteral("r%1").arg(i)), 13, 400, pal.text);
        auto *card = new AppCard(rule, QMargins(14, 12, 14, 12), 14, column);
        card->setObjectName(QStringLiteral("pinyinRuleCard"));
        col->addWidget(card);
    }
    col->addStretch();

    // The page background shows through, as on the kit's page lists.
    auto *box = new MaxWidthBox(column, 900);
    scroll->setWidget(box);
    scroll->viewport()->setAutoFillBackground(false);
    box->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    m_current = scroll;
    // Both slots have to exist by now, since this call fills the selected card and then the chart.
    rebuildSelection();
    return scroll;
}

// Runs after a new selection and after a new query, and once at the end of buildContent().
void PinyinChartPage::rebuildSelection()
{
    if (!m_state->data() || !m_selectedSlot)
        return;
    const PinyinChartData &data = *m_state->data();
    const Palette &pal = appPalette();
    if (m_selectedCard)
        m_selectedCard->deleteLater();
    auto *inner = new QWidget;
    inner->setLayoutDirection(Qt::LeftToRight);
    auto *flow = new FlowLayout(inner, 10, 8);
    flow->setLeftToRight(true);
    QLabel *big = chartText(m_state->selected(), 32, 800, pal.text, inner);
    big->setWordWrap(false);
    big->setObjectName(QStringLiteral("selectedSyllable"));
    flow->addWidget(big);
    const QString selected = m_state->selected();
    for (int tone = 1; tone <= 4; ++tone) {
        // A syllable without an example for this tone gives an empty string, which the chip shows
        // dimmed.
        const QString example = data.example(selected, tone);
        flow->addWidget(new PinyinToneChip(
            selected, tone, example, false, [this, example] { m_state->speak(example); }, inner));
    }
    auto *card = new AppCard(inner, QMargins(16, 14, 16, 14), 18);
    card->setObjectName(QStringLiteral("pinyinSelectedCard"));
    m_selectedSlot->addWidget(card);
    card->show();
    m_selectedCard = card;
    // The sound cards are kept; repainting makes them ask again whether their syllable is
    // selected.
    for (QWidget *exampleCard : m_exampleCards)
        exampleCard->update();
    // The chart is rebuilt as well, because its chips and its grid take the selected syllable when
    // they are created.
    rebuildChartArea();
}

void PinyinChartPage::rebuildChartArea()
{
    if (!m_chartSlot || !m_state->data())
        return;
    const PinyinChartData &data = *m_state->data();
    const Palette &pal = appPalette();
    // Taking an item from the layout leaves both the item and its widget to the caller. The widget
    // is deleted later because the tap that led here may come from one of its own chips.
    while (QLayoutItem *item = m_chartSlot->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto onSelect = [this](const QString &syllable) { m_state->select(syllable); };
    const QString selected = m_state->selected();
    const auto results = searchChartSyllables(data, m_state->query());
    // Noted before the early returns, so that resizeEvent() can compare correctly while search
    // results are on screen.
    m_tableMode = showsTable() ? 1 : 0;
    // A query replaces the chart in both layouts, whatever the window width.
    if (results) {
        if (results->isEmpty()) {
            QLabel *none = chartText(pinyinText(QStringLiteral("noResults")), 14, 500, pal.textMuted);
            none->setObjectName(QStringLiteral("pinyinNoResults"));
            m_chartSlot->addWidget(none);
            none->show();
            return;
        }
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("pinyinSearchResults"));
        auto *flow = new FlowLayout(box, 8, 8);
        for (const QString &syllable : *results)
            flow->addWidget(new PinyinSyllableChip(
                syllable, syllable == selected, [onSelect, syllable] { onSelect(syllable); }, box));
        m_chartSlot->addWidget(box);
        box->show();
        return;
    }
    if (m_tableMode == 1) {
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("pinyinChartTable"));
        frame->setLayoutDirection(Qt::LeftToRight);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The finals stand outside the horizontal scroll area, so they stay visible while the
        // initials move sideways.
        row->addWidget(new PinyinFinalsColumn(data, frame), 0, Qt::AlignTop);
        auto *scroll = new QScrollArea(frame);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(new PinyinSyllableGrid(data, selected, onSelect));
        // The grid lies on the card like the finals column beside it.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->widget()->setAutoFillBackground(false);
        scroll->setAutoFillBackground(false);
        // Grid height plus scroll bar height shows all rows at once; vertical scrolling is left to
        // the page.
        scroll->setFixedHeight(scroll->widget()->height() + scroll->horizontalScrollBar()->sizeHint().height());
        row->addWidget(scroll, 1);
        auto *card = new AppCard(frame, QMargins(4, 4, 4, 4), 16);
        m_chartSlot->addWidget(card);
        card->show();
        return;
    }
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("pinyinChartCards"));
    cards->setLayoutDirection(Qt::LeftToRight);
    auto *list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    for (const QString &final : data.finals) {
        // The extra gap does the work of the stronger line that the table draws before these
        // finals.
        if (opensFinalGroup(final))
            list->addSpacing(14);
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel *name = chartText(final, 15, 800, QColor(pinyinFinalsColor), inner);
        name->setWordWrap(false);
        // Equal name widths make the chips of the different cards start at the same place.
        name->setFixedWidth(48);
        line->addWidget(name, 0, Qt::AlignTop);
        auto *chips = new QWidget(inner);
        auto *flow = new FlowLayout(chips, 6, 6);
        flow->setLeftToRight(true);
        for (const QString &initial : data.initials) {
            const QString syllable = data.cell(initial, final);
            // Combinations that do not exist are left out, so the chips close up instead of
            // leaving gaps as in the table.
            if (!syllable.isEmpty())
                flow->addWidget(new PinyinSyllableChip(
                    syllable, syllable == selected, [onSelect, syllable] { onSelect(syllable); }, chips));
        }
        line->addWidget(chips, 1);
        list->addWidget(new AppCard(inner, QMargins(12, 8, 12, 8), 14));
    }
    m_chartSlot->addWidget(cards);
    cards->show();
}

void PinyinChartPage::resizeEvent(QResizeEvent *event)
{
    TitledPage::resizeEvent(event);
    // Rebuilds only when the window crosses the width limit, not on each step of a resize.
    if (m_tableMode >= 0 && m_tableMode != (showsTable() ? 1 : 0))
        rebuildChartArea();
}

void PinyinChartPage::changeEvent(QEvent *event)
{
    TitledPage::changeEvent(event);
    // Labels take their colours when they are built, so a new palette needs the whole content
    // built again.
    if (event->type() == QEvent::PaletteChange && m_state->data())
        rebuild();
}
