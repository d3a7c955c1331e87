/*
 * Builds the page of one grammar topic from its JSON object: explanation, tables of forms,
 * examples, learned mark and practice button. GrammarTopicPage keeps the topic and, when made and
 * on a change of the UI language, replaces its content with a new one around a GrammarTopicBody.
 * The body reads the topic's values from top to bottom, puts the tables in scrolling boxes and
 * asks lookupGrammarCategory whether a practice can be offered. The learned mark lives in the
 * database: the toggle reads it when made and writes it on a press, so a rebuilt page shows the
 * stored mark again.
 */
#include "lessons/grammar/grammar_topic_page.h"

#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "lessons/grammar/grammar_catalogue.h"
#include "lessons/grammar/grammar_practice.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// Free space left and right of a cell's text. naturalWidths adds it twice and paintEvent takes it
// off twice, so both must use this value or the texts no longer fit their columns.
constexpr qreal kGrammarCellPadX = 14;
constexpr qreal kGrammarCellPadY = 9;

// Text in the UI language: Persian keeps its German words apart (grammarPersianText).
QString grammarUiText(const QString &text)
{
    return uiLang() == Lang::fa ? grammarPersianText(text) : text;
}

// Shared by measuring and painting: a font changed in paintEvent alone would leave the measured
// widths wrong for the drawn text.
QFont grammarHeaderFont()
{
    return kit::font(12.5, 800);
}

// Heavier text is wider, so naturalWidths measures with the font of the very column it sizes. The
// point size does not depend on the column, which lets rowHeight look at column 0 alone.
QFont grammarCellFont(int column)
{
    return kit::font(13, column == 0 ? 700 : 500);
}

// A line of text that does something when tapped (the breadcrumb and the back link).
class GrammarLinkText : public QLabel {
public:
    GrammarLinkText(const QString &text, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setText(text);
        // Plain text, so that a character such as < shows as itself and is not read as markup.
        setTextFormat(Qt::PlainText);
        setFont(kit::font(13.5, 700));
        QPalette p = palette();
        p.setColor(QPalette::WindowText, appPalette().accent);
        setPalette(p);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap counts on release, and only while the pointer is still over the label, so dragging
        // off cancels it. The callback comes last because it may close the page that holds this
        // label.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QWidget *grammarExampleBox(const QJsonObject &example)
{
    const Palette &pal = appPalette();
    const QString sentence = asText(example.value(QStringLiteral("de")));
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("grammarExample"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the object, which keeps the frame off the texts and the button inside.
    // HexArgb writes the alpha into the colour; the default name() would drop it and give a solid
    // accent background.
    box->setStyleSheet(QStringLiteral("#grammarExample { background: %1; border: 1px solid %2; border-radius: 14px; }")
                           .arg(kit::alpha(pal.accent, pal.isDark ? 0.10 : 0.05).name(QColor::HexArgb),
                               pal.border.name(QColor::HexArgb)));
    // The German sentence reads left to right on every screen.
    box->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *de = new ClampedText(sentence, kit::font(14.5, 700), pal.text, 0, 1.25, Qt::AlignLeft);
    de->setObjectName(QStringLiteral("grammarExampleDe"));
    texts->addWidget(de);
    // A German screen gets no translation, as the sentence is German already. Persian takes the
    // "fa" value, other languages take "en", and an empty translation adds no line.
    const Lang lang = uiLang();
    if (lang != Lang::de) {
        const QString translation
            = asText(example.value(lang == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
        if (!translation.isEmpty()) {
            auto *tr = new ClampedText(grammarUiText(translation), kit::font(12.5, 500), pal.textMuted, 0, 1.3);
            tr->setObjectName(QStringLiteral("grammarExampleTranslation"));
            // The translation follows the screen's direction.
            tr->setLayoutDirection(QGuiApplication::layoutDirection());
            texts->addWidget(tr);
        }
    }
    row->addLayout(texts, 1);
    auto *listen = new ListenButton(sentence, true);
    listen->setObjectName(QStringLiteral("grammarExampleListen"));
    row->addWidget(listen, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

// Goes once over the output of isolateLatinRuns, where U+2066 opens an isolate and U+2069 closes
// it. Punctuation only moves across the closing mark; nothing is added or lost, so the result is
// as long as the isolated text.
QString grammarPersianText(const QString &text)
{
    const QString isolated = isolateLatinRuns(text);
    QString out;
    out.reserve(isolated.size());
    // Position in out of the current run's opening mark, -1 outside a run. A closing mark met at
    // -1 is copied like any other character.
    qsizetype opened = -1;
    for (qsizetype i = 0; i < isolated.size(); ++i) {
        const QChar ch = isolated.at(i);
        if (ch == QChar(0x2066)) {
            opened = out.size();
            out += ch;
            continue;
        }
        if (ch == QChar(0x2069) && opened >= 0) {
            // A run that closes a bracket it did not open ends before its closing punctuation
            // (")", ").", ")!"), which then reads with the Persian text around it.
            const QStringView run = QStringView(out).mid(opened + 1);
            QString tail;
            // The run "der)." has one closing bracket and no opening one, so "." and then ")" go
            // to tail and the result is "der", the closing mark and ").". In "Haus (n)" the counts
            // are equal and the bracket stays inside. The run is a view into out, so it must be
            // read before the loop shortens out.
            if (run.count(QLatin1Char(')')) > run.count(QLatin1Char('('))) {
                // The size check stops at the opening mark, so a run of nothing but such
                // punctuation becomes an empty isolate. Characters are taken from the end, and
                // prepend restores their order.
                while (out.size() > opened + 1 && QStringLiteral(").!?").contains(out.back())) {
                    tail.prepend(out.back());
                    out.chop(1);
                }
            }
            out += ch;
            out += tail;
            opened = -1;
            continue;
        }
        out += ch;
    }
    return out;
}

// ---------------------------------------------------------------- GrammarFormsTable

GrammarFormsTable::GrammarFormsTable(QStringList headers, QList<QStringList> rows, QWidget *parent)
    : QWidget(parent)
    , m_headers(std::move(headers))
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("grammarTable"));
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The longest row decides, header included: 3 headers over a row of 4 cells give 4 columns.
// Shorter rows are filled up where they are read, as QStringList::value returns an empty string
// past the end.
int GrammarFormsTable::columnCount() const
{
    qsizetype n = m_headers.size();
    for (const QStringList &row : m_rows)
        n = std::max(n, row.size());
    return int(n);
}

// One height for header and data rows, so that sizeHint and the separators can find a row by
// multiplying.
qreal GrammarFormsTable::rowHeight() const
{
    const qreal h = std::max(QFontMetricsF(grammarHeaderFont()).height(), QFontMetricsF(grammarCellFont(0)).height());
    return std::ceil(h + 2 * kGrammarCellPadY);
}

// The width of the widest text on one line, header included, plus the padding on both sides. A
// text 40.3 wide gives 40.3 + 28 = 68.3, rounded up to 69 so that it still fits.
QList<qreal> GrammarFormsTable::naturalWidths() const
{
    const int columns = columnCount();
    QList<qreal> widths(columns, 0);
    const QFontMetricsF head(grammarHeaderFont());
    for (int c = 0; c < columns; ++c) {
        qreal w = head.horizontalAdvance(m_headers.value(c));
        const QFontMetricsF cell(grammarCellFont(c));
        for (const QStringList &row : m_rows)
            w = std::max(w, cell.horizontalAdvance(row.value(c)));
        widths[c] = std::ceil(w + 2 * kGrammarCellPadX);
    }
    return widths;
}

// The 2 extra pixels make room for the frame: paintEvent insets its box by half a pixel on each
// side. Columns of 200 in total give a hint of 202 and a box of 201, enough for them.
QSize GrammarFormsTable::sizeHint() const
{
    qreal w = 0;
    for (const qreal c : naturalWidths())
        w += c;
    const int lines = (m_headers.isEmpty() ? 0 : 1) + int(m_rows.size());
    return QSize(int(std::ceil(w)) + 2, int(rowHeight() * lines) + 2);
}

void GrammarFormsTable::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Forms read left to right, also where the screen reads right to left ("-er", "– Bücher").
    p.setLayoutDirection(Qt::LeftToRight);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 12, 12);
    // The tints and separators below are plain rectangles and lines; without the clip they would
    // stick out at the rounded corners.
    p.setClipPath(outline);
    p.fillPath(outline, pal.surface);

    QList<qreal> widths = naturalWidths();
    const int columns = int(widths.size());
    if (columns == 0)
        return;
    // The width left over goes to the columns in proportion to their own.
    qreal natural = 0;
    for (const qreal w : widths)
        natural += w;
    // Columns of 100 and 60 in a box 240 wide leave 80 to share: they grow by 50 and 30, to 150
    // and 90.
    const qreal spare = box.width() - natural;
    if (spare > 0 && natural > 0)
        for (qreal &w : widths)
            w += spare * w / natural;
    const qreal rh = rowHeight();
    qreal y = box.top();
    // Draws at the current y, captured by reference; the caller moves y on by one row afterwards.
    auto drawRow = [&](const QStringList &cells, bool header) {
        qreal x = box.left();
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(x + kGrammarCellPadX, y, widths[c] - 2 * kGrammarCellPadX, rh);
            if (header) {
                p.setFont(grammarHeaderFont());
                p.setPen(pal.text);
            } else {
                p.setFont(grammarCellFont(c));
                p.setPen(c == 0 ? pal.textMuted : pal.text);
            }
            QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
            option.setTextDirection(Qt::LeftToRight);
            option.setWrapMode(QTextOption::NoWrap);
            p.drawText(cell, cells.value(c), option);
            x += widths[c];
        }
    };
    if (!m_headers.isEmpty()) {
        // A row's tint is filled before its texts are drawn, or it would lie over them.
        p.fillRect(QRectF(box.left(), y, box.width(), rh), kit::alpha(pal.accent, pal.isDark ? 0.16 : 0.08));
        drawRow(m_headers, true);
        y += rh;
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        if (rowTinted(r))
            p.fillRect(QRectF(box.left(), y, box.width(), rh), kit::alpha(pal.text, pal.isDark ? 0.05 : 0.03));
        drawRow(m_rows.at(r), false);
        y += rh;
    }
    // Thin lines between the rows and between the columns.
    p.setPen(QPen(pal.border, 1));
    // Separators run from 1 to lines - 1, so a header with 3 rows gets 3 of them; the outer edge
    // is left to the outline.
    const int lines = (m_headers.isEmpty() ? 0 : 1) + int(m_rows.size());
    for (int i = 1; i < lines; ++i)
        p.drawLine(QPointF(box.left(), box.top() + i * rh), QPointF(box.right(), box.top() + i * rh));
    qreal x = box.left();
    for (int c = 0; c + 1 < columns; ++c) {
        x += widths[c];
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    // The clip runs along the middle of the outline and would cut off the outer half of its line,
    // so it is lifted first. The pen is still the border pen of the separators.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// ---------------------------------------------------------------- GrammarTableBox

GrammarTableBox::GrammarTableBox(GrammarFormsTable *table, QWidget *parent)
    : QScrollArea(parent)
    , m_table(table)
{
    setObjectName(QStringLiteral("grammarTableBox"));
    setLayoutDirection(Qt::LeftToRight);
    setFrameShape(QFrame::NoFrame);
    // Lets the table grow with the box and share out the spare width. Its minimumSizeHint stops it
    // from shrinking below the natural width, and from there on the box scrolls.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The scroll area now owns the table; m_table only points to it.
    setWidget(table);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitHeight();
}

void GrammarTableBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

// A table 402 wide in a box of 360 needs the scroll bar, so its height is added; in a box of 500
// it is not. Without that room the bar would take its height from the last row, as vertical
// scrolling has no bar.
void GrammarTableBox::fitHeight()
{
    const QSize table = m_table->sizeHint();
    const bool scrolls = width() > 0 && table.width() > width();
    const int h = table.height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    // setFixedHeight can lead to another resizeEvent and so back here; the check ends this once
    // the height fits. minimumHeight is compared too, because the height may match by chance
    // before it was fixed.
    if (h != height() || minimumHeight() != h)
        setFixedHeight(h);
}

// ---------------------------------------------------------------- GrammarLearnedToggle

GrammarLearnedToggle::GrammarLearnedToggle(QString topicId, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_topicId(std::move(topicId))
    , m_onChanged(std::move(onChanged))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("grammarLearnedToggle"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    try {
        m_learned = ContentRepository::instance().learnedGrammar().contains(m_topicId);
    } catch (const std::exception &) {
        // No database to read from: shown as not learned.
        m_learned = false;
    }
    rebuild();
}

// Stores first, shows afterwards: when the write throws, a toast appears, the buttons stay as they
// were and onChanged is not called, so the screen does not claim a mark that was not stored.
void GrammarLearnedToggle::press(bool learned)
{
    try {
        ContentRepository::instance().setGrammarLearned(m_topicId, learned);
    } catch (const std::exception &) {
        showToast(this, textFor(QStringLiteral("error_generic")), true);
        return;
    }
    m_learned = learned;
    rebuild();
    // Last: the list may rebuild in it, and this toggle with it.
    if (m_onChanged)
        m_onChanged();
}

void GrammarLearnedToggle::rebuild()
{
    for (AppButton *old : { m_learnedButton, m_notLearnedButton })
        if (old) {
            // A press usually comes from the tap handler of one of these buttons, and deleting it
            // on the spot would destroy it while that handler runs. Hidden, it takes no room in
            // the row until the event loop deletes it.
            old->hide();
            old->deleteLater();
        }
    QPointer<GrammarLearnedToggle> self(this);
    m_learnedButton = new AppButton(
        uiText("یادگرفتم", "Learned", "Gelernt"),
        [self] {
            if (self)
                self->press(true);
        },
        m_learned ? BtnKind::primary : BtnKind::secondary);
    m_learnedButton->setIconName(QStringLiteral("check"));
    m_learnedButton->setExpand(true);
    m_learnedButton->setObjectName(QStringLiteral("grammarLearned"));
    m_notLearnedButton = new AppButton(
        uiText("یادنگرفتم", "Not learned", "Nicht gelernt"),
        [self] {
            if (self)
                self->press(false);
        },
        m_learned ? BtnKind::secondary : BtnKind::primary);
    m_notLearnedButton->setIconName(QStringLiteral("replay"));
    m_notLearnedButton->setExpand(true);
    m_notLearnedButton->setObjectName(QStringLiteral("grammarNotLearned"));
    m_row->addWidget(m_learnedButton, 1);
    m_row->addWidget(m_notLearnedButton, 1);
    m_learnedButton->show();
    m_notLearnedButton->show();
}

// ---------------------------------------------------------------- GrammarTopicBody

GrammarTopicBody::GrammarTopicBody(QJsonObject topic, std::function<void()> onLearnedChanged, QWidget *parent)
    : QWidget(parent)
    , m_topic(std::move(topic))
{
    setObjectName(QStringLiteral("grammarTopicBody"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    // 1. The explanation, one block per paragraph.
    auto *explanation = new QWidget;
    explanation->setObjectName(QStringLiteral("grammarExplanation"));
    auto *paragraphs = new QVBoxLayout(explanation);
    paragraphs->setContentsMargins(0, 0, 0, 0);
    paragraphs->setSpacing(8);
    const QString text = grammarLocalized(m_topic.value(QStringLiteral("explanation")));
    // "A", an empty line and "  B" become two blocks, "A" and "B": SkipEmptyParts drops the empty
    // line, the check below drops a line of blanks.
    for (const QString &part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        auto *p = new ClampedText(grammarUiText(part.trimmed()), kit::font(14, 450), pal.text, 0, 1.45);
        p->setObjectName(QStringLiteral("grammarExplanationText"));
        paragraphs->addWidget(p);
    }
    col->addWidget(explanation);

    // 2. The tables of forms.
    for (const QJsonObject &table : asMapList(m_topic.value(QStringLiteral("tables")))) {
        const QString caption = grammarLocalized(table.value(QStringLiteral("caption")));
        if (!caption.isEmpty()) {
            QLabel *c = kit::label(caption.toUpper(), 11.5, 800, pal.textMuted);
            c->setObjectName(QStringLiteral("grammarTableCaption"));
            c->setWordWrap(true);
            col->addWidget(c);
        }
        // toArray gives an empty array for a missing value, so a table without headers gets no
        // header row. An entry of rows that is not an array becomes an empty row, which still
        // takes up a line.
        QStringList headers;
        for (const QJsonValue &h : table.value(QStringLiteral("headers")).toArray())
            headers << asText(h);
        QList<QStringList> rows;
        for (const QJsonValue &r : table.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : r.toArray())
                cells << asText(cell);
            rows << cells;
        }
        col->addWidget(new GrammarTableBox(new GrammarFormsTable(headers, rows)));
    }

    // 3. and 4. The examples.
    QLabel *examplesLabel
        = kit::label(textFor(QStringLiteral("w_grammar_examples_label")).toUpper(), 11.5, 800, pal.textMuted);
    examplesLabel->setObjectName(QStringLiteral("grammarExamplesLabel"));
    col->addWidget(examplesLabel);
    for (const QJsonObject &example : asMapList(m_topic.value(QStringLiteral("examples"))))
        col->addWidget(grammarExampleBox(example));

    // 5. The learned mark.
    m_toggle = new GrammarLearnedToggle(grammarTopicId(m_topic), std::move(onLearnedChanged));
    col->addSpacing(2);
    col->addWidget(m_toggle);

    // 6. The practice, when the topic's category is here.
    const GrammarPracticeLink link = lookupGrammarCategory(m_topic, this);
    if (link.categoryId) {
        // With the level downloaded the button starts the practice. Otherwise its label names the
        // level whose pack is needed, and it gets an empty action.
        const QString label = link.available
            ? textFor(QStringLiteral("w_grammar_practice_cta"))
            : textFor(QStringLiteral("path_need_pack"),
                { { QStringLiteral("level"), asText(m_topic.value(QStringLiteral("level"))) } });
        m_practice = new AppButton(label, link.available ? link.start : std::function<void()>(), BtnKind::primary);
        m_practice->setIconName(QStringLiteral("fitness_center"));
        m_practice->setExpand(true);
        m_practice->setObjectName(QStringLiteral("grammarPractice"));
        col->addWidget(m_practice);
    }
}

// ---------------------------------------------------------------- GrammarTopicPage

GrammarTopicPage::GrammarTopicPage(QJsonObject topic, QWidget *parent)
    : TitledPage(grammarLocalized(topic.value(QStringLiteral("title"))), new QWidget, parent)
    , m_topic(std::move(topic))
{
    // Base classes are initialised before members, so the title was read from topic before topic
    // was moved into m_topic.
    setObjectName(QStringLiteral("grammarTopicPage"));
    auto *box = new QVBoxLayout(body());
    box->setContentsMargins(0, 0, 0, 0);
    // The texts are fixed in the language they were built in, so a change builds them again.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &GrammarTopicPage::rebuild);
    rebuild();
}

void GrammarTopicPage::close()
{
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

// Replaces everything below the app bar. topicBody() returns a new body afterwards and the old one
// is about to be deleted, so its pointer must not be kept across a rebuild.
void GrammarTopicPage::rebuild()
{
    const Palette &pal = appPalette();
    const QString title = grammarLocalized(m_topic.value(QStringLiteral("title")));
    appBar()->setTitle(title);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    QPointer<GrammarTopicPage> self(this);
    const auto closeIt = [self] {
        if (self)
            self->close();
    };

    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *crumbs = new QWidget;
    crumbs->setObjectName(QStringLiteral("grammarBreadcrumb"));
    auto *crumbRow = new QHBoxLayout(crumbs);
    crumbRow->setContentsMargins(0, 0, 0, 0);
    crumbRow->setSpacing(0);
    auto *up = new GrammarLinkText(textFor(QStringLiteral("words_grammar")), closeIt);
    up->setObjectName(QStringLiteral("grammarBreadcrumbList"));
    // Top alignment keeps the link and the slash beside the title's first line when the title
    // wraps.
    crumbRow->addWidget(up, 0, Qt::AlignTop);
    crumbRow->addWidget(kit::label(QStringLiteral("  /  "), 13.5, 600, pal.textMuted), 0, Qt::AlignTop);
    auto *crumbTitle = new ClampedText(title, kit::font(13.5, 600), pal.textSecondary, 2);
    crumbTitle->setObjectName(QStringLiteral("grammarBreadcrumbTitle"));
    crumbRow->addWidget(crumbTitle, 1);
    col->addWidget(crumbs);

    auto *heading = new QWidget;
    auto *headRow = new QHBoxLayout(heading);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(10);
    headRow->addWidget(new LevelBadge(asText(m_topic.value(QStringLiteral("level")))), 0, Qt::AlignVCenter);
    auto *big = new ClampedText(title, kit::font(22, 900), pal.text);
    big->setObjectName(QStringLiteral("grammarTopicTitle"));
    headRow->addWidget(big, 1, Qt::AlignVCenter);
    col->addWidget(heading);

    m_body = new GrammarTopicBody(m_topic);
    auto *card = new AppCard(m_body, QMargins(18, 18, 18, 18), 22);
    card->setObjectName(QStringLiteral("grammarTopicCard"));
    col->addWidget(card);

    auto *back = new GrammarLinkText(backArrow() + QLatin1Char(' ') + textFor(QStringLiteral("words_grammar")), closeIt);
    back->setObjectName(QStringLiteral("grammarBackLink"));
    // AlignLeading puts the link where reading starts, on the right of a right-to-left screen, and
    // keeps the label as wide as its text. Stretched over the row, it would also react to taps on
    // the empty space.
    col->addWidget(back, 0, Qt::AlignLeading);

    auto *list = new PageList({ column }, 760, QMargins(16, 12, 16, 32));
    list->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = list;
    // The cast relies on the constructor, which gave body() a QVBoxLayout.
    static_cast<QVBoxLayout *>(body()->layout())->addWidget(list, 1);
    list->show();
}
