/*
 * Builds the widgets shown with a looked-up word: a pill for its part of speech, a note that it is
 * an inflected form, a fold-out list of verb forms and a sheet for writing Chinese characters.
 * Each one is assembled in its constructor from the data passed in and keeps the texts, keys or
 * characters it worked out for its getters. Tappable forms go through one row type that speaks on
 * release. Matches and table rows meet through a joined key of tense and form, so both sides must
 * build that key alike.
 */
#include "ui/learning/word_views/word_panels.h"

#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Measuring and painting the badge both take the font from here; if they differed, the text would
// no longer fit the size hint.
QFont posBadgeFont()
{
    return kit::font(11, 800);
}

// German text inside a line of the UI language keeps its own direction.
QString panelIsolate(const QString &text)
{
    // U+2068 opens an isolate whose direction comes from its first strong letter and U+2069 closes
    // it, so the marks must stay paired. They are invisible but do count as characters when
    // strings are compared.
    return QChar(0x2068) + text + QChar(0x2069);
}

// Plain text is forced because a QLabel otherwise guesses the format, and a word or meaning that
// looks like markup would be rendered as rich text.
QLabel *panelLabel(const QString &text, qreal size, int weight, const QColor &colour, QWidget *parent)
{
    QLabel *l = kit::label(text, size, weight, colour, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A row that speaks a form when tapped.
class SpeakingRow : public QWidget {
public:
    SpeakingRow(QString spoken, QWidget *parent)
        : QWidget(parent)
        , m_spoken(std::move(spoken))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acting on the release inside the row lets a user cancel by dragging off before letting
        // go. The labels in the row do not take the release, so it travels up to here. An empty
        // form stays silent.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_spoken.isEmpty())
            kit::speak(m_spoken);
    }

private:
    QString m_spoken;
};

// A bordered card with a small muted title.
QWidget *formsCard(const QString &title, QVBoxLayout *&rows, QWidget *parent)
{
    // The card is returned while its layout comes back through rows, already holding the title, so
    // that callers append their rows below it.
    auto *card = new AppCard(new QWidget, QMargins(12, 10, 12, 10), 12, parent);
    card->setBorderColor(appPalette().border);
    rows = new QVBoxLayout(card->child());
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    rows->addWidget(panelLabel(title, 11.5, 800, appPalette().textMuted, card->child()));
    return card;
}

// One person's form in a left-to-right row: the person in a column of 74, then the form.
QWidget *formRow(const QString &person, const QString &shown, const QString &spoken, bool highlighted, QWidget *parent)
{
    const Palette &pal = appPalette();
    auto *row = new SpeakingRow(spoken, parent);
    row->setObjectName(QStringLiteral("formRow"));
    // A horizontal layout mirrors itself in a right-to-left interface; fixing the direction on the
    // row keeps the person to the left of the German form.
    row->setLayoutDirection(Qt::LeftToRight);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->setSpacing(6);
    auto *who = panelLabel(person, 12.5, 500, pal.textMuted, row);
    // The same width in each row lines the forms up as a column across the card.
    who->setFixedWidth(74);
    h->addWidget(who);
    // What is shown can differ from what is spoken: an imperative reads "geh!" but speaks "geh",
    // and a missing form shows a dash with nothing to speak.
    auto *form = panelLabel(shown, 13, highlighted ? 800 : 500, highlighted ? pal.accent : pal.text, row);
    form->setObjectName(highlighted ? QStringLiteral("formHighlighted") : QStringLiteral("form"));
    h->addWidget(form, 1);
    return row;
}

// The order is that of the six entries in a tense's array: index 0 is ich and index 5 is sie/Sie.
// Reordering would put forms beside the wrong person.
const char *const kPanelPersons[] = { "ich", "du", "er/sie/es", "wir", "ihr", "sie/Sie" };

} // namespace

QString tenseTextKey(const QString &tense)
{
    // A table is needed because some text keys are shortened and cannot be made by adding a
    // prefix: plusquamperfekt gives wf_plusquam and konjunktiv2 gives wf_konj2.
    static const QHash<QString, QString> keys { { "present", "wf_present" }, { "praeteritum", "wf_praeteritum" },
        { "perfekt", "wf_perfekt" }, { "plusquamperfekt", "wf_plusquam" }, { "futur1", "wf_futur1" },
        { "konjunktiv1", "wf_konj1" }, { "konjunktiv2", "wf_konj2" }, { "imperativ", "wf_imperativ" },
        { "partizip2", "wf_partizip2" }, { "plural", "wf_plural" } };
    return keys.value(tense, QStringLiteral("wf_present"));
}

// ---------------------------------------------------------------- PosBadge

QColor PosBadge::colourFor(const QString &pos)
{
    // The values carry no alpha; the QColor constructor for a QRgb ignores that part and makes the
    // colour opaque. Painting adds its own transparency.
    static const QHash<QString, QRgb> colours { { "noun", 0x60A5FA }, { "verb", 0xF472B6 }, { "adjective", 0xFBBF24 },
        { "adverb", 0x58CC02 }, { "preposition", 0xA78BFA }, { "conjunction", 0xFB923C }, { "pronoun", 0x88CAEC },
        { "art", 0x8A8A9A }, { "numeral", 0xF87171 }, { "interj", 0x8A8A9A }, { "particle", 0x94A3B8 },
        { "phrase", 0x8A8A9A }, { "other", 0x8A8A9A } };
    return QColor(colours.value(pos, 0x8A8A9A));
}

PosBadge::PosBadge(QString pos, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posBadge"));
    // With no part of speech the text stays empty, which sizeHint and paintEvent both read as
    // "nothing to show", and the colour stays invalid.
    if (!pos.isEmpty()) {
        m_text = textFor(QStringLiteral("wf_pos_") + pos);
        m_colour = colourFor(pos);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QSize PosBadge::sizeHint() const
{
    if (m_text.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(posBadgeFont());
    // The padding is 10 on the left and right and 4 above and below, as the text is drawn centred:
    // a text 50 wide gives a badge 70 wide. The fixed size policy makes layouts keep to this.
    return QSize(fm.horizontalAdvance(m_text) + 20, fm.height() + 8);
}

void PosBadge::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path, so moving the path in by half a pixel puts the line
    // on whole pixels and inside the widget. For a height of 22 the radius becomes 10.5, which
    // makes the ends half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kit::alpha(m_colour, 0.3), 1));
    p.setBrush(kit::alpha(m_colour, 0.08));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(m_colour);
    p.setFont(posBadgeFont());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---------------------------------------------------------------- WordFormNote

WordFormNote::WordFormNote(const QList<FormMatch> &matches, const QString &baseWord, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordFormNote"));
    // Returning before a layout exists leaves an empty widget of size zero, so a caller can add
    // the note without checking for matches first.
    if (matches.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    const Palette &pal = appPalette();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new AppCard(new QWidget, QMargins(12, 10, 12, 10), 12, this);
    card->setColor(kit::alpha(pal.accent, 0.07));
    card->setBorderColor(kit::alpha(pal.accent, 0.25));
    outer->addWidget(card);
    auto *col = new QVBoxLayout(card->child());
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    for (const FormMatch &m : matches) {
        const QString tense = textFor(tenseTextKey(m.tense));
        // The persons are isolated as one run, so their order and commas survive in a
        // right-to-left line. For ich and er/sie/es this gives "ich, er/sie/es · " and the tense
        // text; without persons the tense stands alone.
        const QString persons = m.persons.isEmpty()
            ? tense
            : panelIsolate(m.persons.join(QStringLiteral(", "))) + QStringLiteral(" · ") + tense;
        auto *line = new QWidget(card->child());
        line->setObjectName(QStringLiteral("formNoteLine"));
        auto *flow = new FlowLayout(line, 5, 2);
        // Just the form is wrapped in a speaking row; tapping the other parts of the line says
        // nothing.
        auto *form = new SpeakingRow(m.form, line);
        auto *formBox = new QHBoxLayout(form);
        formBox->setContentsMargins(0, 0, 0, 0);
        formBox->addWidget(panelLabel(m.form, 13, 800, pal.accent, form));
        flow->addWidget(form);
        flow->addWidget(panelLabel(QStringLiteral("="), 13, 500, pal.textSecondary, line));
        flow->addWidget(panelLabel(persons, 12.5, 500, pal.textSecondary, line));
        flow->addWidget(panelLabel(textFor(QStringLiteral("wf_form_of")), 12.5, 500, pal.textSecondary, line));
        flow->addWidget(panelLabel(baseWord, 13, 800, pal.text, line));
        col->addWidget(line);
        // The recorded line repeats the label texts joined by blanks, including the isolate marks
        // around the persons. A change to the labels above must be made here too.
        m_lines << QStringList { m.form, QStringLiteral("="), persons, textFor(QStringLiteral("wf_form_of")), baseWord }
                       .join(QLatin1Char(' '));
    }
    auto *hint = panelLabel(textFor(QStringLiteral("wf_form_hint")), 11, 500, pal.textMuted, card->child());
    // Without wrapping, the label would ask for the width of the whole hint on one line and widen
    // the note.
    hint->setWordWrap(true);
    col->addWidget(hint);
}

// ---------------------------------------------------------------- WordFormsPanel

WordFormsPanel::WordFormsPanel(const QJsonObject &forms, const QList<FormMatch> &matches, QWidget *parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("wordFormsPanel"));
    const Palette &pal = appPalette();
    QSet<QString> highlight;
    // The person is not part of the key. A match for "geht" in the present therefore lights both
    // the er/sie/es and the ihr row, and highlightedRows then lists present|geht twice.
    for (const FormMatch &m : matches)
        highlight.insert(m.tense + QLatin1Char('|') + m.form);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *header = kit::label(textFor(QStringLiteral("wf_show_conj")), 13, 800, pal.accent);
    header->setObjectName(QStringLiteral("wfHeader"));
    // Leading alignment keeps the pressable area as wide as the header text instead of the whole
    // panel.
    col->addWidget(new PressScale(
                       header, [this] { setOpen(!isOpen()); }, this),
        0, Qt::AlignLeading);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    // The comparison is strict about type: a missing value, the number 1 or the string "true" all
    // count as regular.
    const bool strong = forms.value(QStringLiteral("strong")) == QJsonValue(true);
    auto *facts = new QWidget(m_body);
    auto *factRow = new FlowLayout(facts, 12, 4);
    factRow->addWidget(panelLabel(textFor(strong ? QStringLiteral("wf_irregular") : QStringLiteral("wf_regular")), 12.5,
        700, strong ? QColor(0xFB7185) : QColor(0x58CC02), facts));
    for (const char *key : { "aux", "partizip2" }) {
        const QJsonValue v = forms.value(QLatin1String(key));
        // A value that is missing or not a string leaves its label standing with nothing after the
        // colon; the isolate marks are added just around real text.
        const QString value = v.isString() ? v.toString() : QString();
        factRow->addWidget(panelLabel(textFor(QStringLiteral("wf_") + QLatin1String(key)) + QStringLiteral(": ")
                + (value.isEmpty() ? QString() : panelIsolate(value)),
            12.5, 500, pal.text, facts));
    }
    body->addWidget(facts);

    for (const char *key :
        { "present", "praeteritum", "perfekt", "plusquamperfekt", "futur1", "konjunktiv1", "konjunktiv2" }) {
        const QJsonArray list = forms.value(QLatin1String(key)).toArray();
        // A missing tense reads as an empty array and is skipped here too. The check also keeps
        // the index into the list and the persons in range. A null entry still counts as one of
        // the six.
        if (list.size() != 6)
            continue;
        const QString tense = QLatin1String(key);
        QVBoxLayout *rows = nullptr;
        QWidget *card = formsCard(textFor(tenseTextKey(tense)), rows, m_body);
        card->setObjectName(QStringLiteral("tense_") + tense);
        for (int i = 0; i < 6; ++i) {
            const QJsonValue v = list.at(i);
            // Other JSON types are turned into text through QVariant, so a number appears as its
            // digits and null becomes an empty form, shown as a dash.
            const QString form = v.isString() ? v.toString() : v.toVariant().toString();
            const bool lit = highlight.contains(tense + QLatin1Char('|') + form);
            if (lit)
                m_highlighted << tense + QLatin1Char('|') + form;
            rows->addWidget(
                formRow(QLatin1String(kPanelPersons[i]), form.isEmpty() ? QStringLiteral("—") : form, form, lit, card));
        }
        body->addWidget(card);
        m_tenses << tense;
    }
    const QJsonObject imperative = forms.value(QStringLiteral("imperativ")).toObject();
    // A missing imperativ object gives an empty one, so its du form is empty as well and the card
    // is left out.
    if (!imperative.value(QStringLiteral("du")).toString().isEmpty()) {
        QVBoxLayout *rows = nullptr;
        QWidget *card = formsCard(textFor(QStringLiteral("wf_imperativ")), rows, m_body);
        card->setObjectName(QStringLiteral("tense_imperativ"));
        for (const char *person : { "du", "ihr", "Sie" }) {
            const QString form = imperative.value(QLatin1String(person)).toString();
            rows->addWidget(formRow(QLatin1String(person), form + QStringLiteral("!"), form, false, card));
        }
        body->addWidget(card);
        m_tenses << QStringLiteral("imperativ");
    }
    col->addWidget(m_body);
    // The panel starts closed. The explicit hide also sets the flag that isOpen reads.
    m_body->hide();
}

bool WordFormsPanel::isOpen() const
{
    // The body's own hidden flag is asked rather than isVisible, which is also false while a
    // parent is not yet shown; the toggle then works before the panel appears.
    return !m_body->isHidden();
}

void WordFormsPanel::setOpen(bool open)
{
    m_body->setVisible(open);
}

// ---------------------------------------------------------------- ChineseWordSheet

QString ChineseWordSheet::padCharacters(const QString &word)
{
    QString out;
    int count = 0;
    // The loop walks UTF-16 units but counts characters. A character outside the basic plane takes
    // two units, so the pair is read together and the second unit skipped; eight characters can
    // thus fill up to 16 units. Others are dropped and repeats kept: "A谢谢!" gives "谢谢".
    for (qsizetype i = 0; i < word.size() && count < 8; ++i) {
        QString ch = word.mid(i, 1);
        if (word.at(i).isHighSurrogate() && i + 1 < word.size()) {
            ch = word.mid(i, 2);
            ++i;
        }
        if (containsHan(ch)) {
            out += ch;
            ++count;
        }
    }
    return out;
}

ChineseWordSheet::ChineseWordSheet(const QString &word, const QString &pinyin, const QString &meaning, QWidget *parent)
    : QWidget(parent)
    , m_characters(padCharacters(word))
{
    setObjectName(QStringLiteral("chineseWordSheet"));
    const Palette &pal = appPalette();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so a long meaning wraps instead of running
    // out sideways, where there is no scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is what lies behind the content, so the surface colour is set there and not on
    // the scroll area; auto-fill makes it paint that colour.
    QPalette surface = scroll->viewport()->palette();
    surface.setColor(QPalette::Window, pal.surface);
    scroll->viewport()->setPalette(surface);
    scroll->viewport()->setAutoFillBackground(true);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *title = panelLabel(word, 30, 800, pal.text, content);
    title->setObjectName(QStringLiteral("sheetWord"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *reading = panelLabel(pinyin, 15, 600, pal.gold, content);
    reading->setObjectName(QStringLiteral("sheetPinyin"));
    reading->setAlignment(Qt::AlignCenter);
    col->addWidget(reading);
    // An empty meaning gets no label, as an empty one would still leave a gap between the reading
    // and the pad.
    if (!meaning.isEmpty()) {
        auto *m = panelLabel(meaning, 13.5, 500, pal.textSecondary, content);
        m->setObjectName(QStringLiteral("sheetMeaning"));
        m->setAlignment(Qt::AlignCenter);
        m->setWordWrap(true);
        col->addWidget(m);
    }
    // A word without Han characters has nothing to write and gets no pad.
    if (!m_characters.isEmpty())
        col->addWidget(new HanziWritingPad(m_characters, true, false, {}, content), 0, Qt::AlignHCenter);
    // Spare height goes below the pad, so the word stays at the top of a tall sheet.
    col->addStretch(1);
    // Set after the layout has been filled, as QScrollArea expects. It also takes ownership of
    // content, which was created without a parent.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    m_content = content;
}

QSize ChineseWordSheet::sizeHint() const
{
    // A scroll area limits its own size hint to a multiple of the font height, so the content is
    // asked directly.
    return m_content->sizeHint();
}

void openChineseWordSheet(QWidget *context, const QString &word, const QString &pinyin, const QString &meaning)
{
    // A null context opens nothing.
    if (!context || !context->window())
        return;
    auto *sheet = new ChineseWordSheet(word, pinyin, meaning);
    auto *overlay = new ModalOverlay(context->window(), sheet, ModalOverlay::Placement::bottom, 520);
    overlay->setObjectName(QStringLiteral("chineseWordOverlay"));
    overlay->show();
    // The overlay is raised above its siblings in the window and then given the keyboard focus.
    overlay->raise();
    overlay->setFocus();
}
