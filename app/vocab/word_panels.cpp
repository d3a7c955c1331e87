/*
 * Paints a word's part of speech and its related words as pills, and lays out a verb's forms as
 * plain labels under a header that folds them away. The pills are drawn by hand, so each sizes
 * itself in sizeHint() with the same font that its paintEvent() uses. Display texts are looked up
 * once, in the constructors, so a change of UI language shows only in newly built widgets. The
 * forms panel also parses its JSON once and builds all its labels up front; opening and closing
 * just shows or hides the finished body.
 */
#include "vocab/word_panels.h"

#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shared by sizeHint() and paintEvent() of PosBadge: a different font in one of them would clip
// the text or leave uneven padding.
QFont posBadgeFont()
{
    return kit::font(11, 800);
}

// A rounded chip of a text in a colour.
class WordPanelChip : public QWidget {
public:
    WordPanelChip(QString text, QColor colour, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_colour(colour)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(kit::font(12.5, 600));
        // Leaves 11 pixels on each side and 5 above and below, as the text is drawn centred: a
        // text 40 wide gives a chip 62 wide.
        return QSize(fm.horizontalAdvance(m_text) + 22, fm.height() + 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen 1 wide is centred on its path, so the half pixel inset keeps the whole border
        // inside the widget. A chip 62 wide has its outline from 0.5 to 61.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(kit::alpha(m_colour, 0.35), 1));
        p.setBrush(kit::alpha(m_colour, 0.08));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(m_colour);
        p.setFont(kit::font(12.5, 600));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
};

QWidget *wordPanelChipRow(const QString &labelKey, const QStringList &words, const QColor &colour, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *col = new QVBoxLayout(row);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(kit::label(textFor(labelKey), 12, 700, appPalette().textMuted, row));
    auto *chips = new QWidget(row);
    auto *flow = new FlowLayout(chips, 6, 6);
    flow->setLeftToRight(true);
    for (const QString &w : words)
        flow->addWidget(new WordPanelChip(w, colour, chips));
    col->addWidget(chips);
    return row;
}

} // namespace

PosBadge::PosBadge(QString pos, QWidget *parent)
    : QWidget(parent)
{
    // Trimmed before the test, so a text of blanks counts as empty and no lookup is made for it; "
    // noun " looks up "wf_pos_noun".
    pos = pos.trimmed();
    if (!pos.isEmpty())
        m_text = textFor(QStringLiteral("wf_pos_") + pos);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted and not held by a label, so a screen reader gets it from here.
    setAccessibleName(m_text);
}

QSize PosBadge::sizeHint() const
{
    // Together with the Fixed size policy this leaves an empty badge without any area.
    if (m_text.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(posBadgeFont());
    return QSize(fm.horizontalAdvance(m_text) + 20, fm.height() + 8);
}

void PosBadge::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = appPalette().accent;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kit::alpha(c, 0.3), 1));
    p.setBrush(kit::alpha(c, 0.08));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(c);
    p.setFont(posBadgeFont());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

SynonymsView::SynonymsView(const QStringList &synonyms, const QStringList &antonyms, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (!synonyms.isEmpty())
        col->addWidget(wordPanelChipRow(QStringLiteral("syn_label"), synonyms, QColor(0x34D399), this));
    if (!antonyms.isEmpty())
        col->addWidget(wordPanelChipRow(QStringLiteral("ant_label"), antonyms, QColor(0xFB7185), this));
}

WordFormsPanel::WordFormsPanel(const QString &conj, QWidget *parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
{
    // Text that is not a JSON object gives an empty map here, not an error: the panel then reads
    // as regular, with empty values and no imperative.
    const QJsonObject forms = QJsonDocument::fromJson(conj.toUtf8()).object();
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *header = kit::label(textFor(QStringLiteral("wf_show_conj")), 13, 800, pal.accent);
    header->setObjectName(QStringLiteral("wfHeader"));
    col->addWidget(new PressScale(
                       header, [this] { setOpen(!isOpen()); }, this),
        0, Qt::AlignLeading);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    // Only the JSON boolean true counts as irregular; a missing value, 1 or the string "true" does
    // not.
    const bool strong = forms.value(QStringLiteral("strong")) == QJsonValue(true);
    body->addWidget(kit::label(textFor(strong ? QStringLiteral("wf_irregular") : QStringLiteral("wf_regular")), 12.5,
        700, strong ? QColor(0xFB7185) : QColor(0x58CC02), m_body));
    // Each key names both the JSON value and, after "wf_", its label text: "aux" is shown under
    // "wf_aux".
    for (const char *key : { "aux", "partizip2" }) {
        const QString value = forms.value(QLatin1String(key)).toString();
        body->addWidget(kit::label(textFor(QStringLiteral("wf_") + QLatin1String(key)) + QStringLiteral(": ") + value,
            12.5, 500, pal.text, m_body));
    }
    const QJsonObject imperative = forms.value(QStringLiteral("imperativ")).toObject();
    // The du form decides for the whole card: without it the ihr and Sie lines are left out too.
    if (!imperative.value(QStringLiteral("du")).toString().isEmpty()) {
        auto *card = new QWidget(m_body);
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(0, 4, 0, 0);
        rows->setSpacing(4);
        rows->addWidget(kit::label(textFor(QStringLiteral("wf_imperativ")), 11.5, 800, pal.textMuted, card));
        for (const char *person : { "du", "ihr", "Sie" }) {
            auto *line = kit::label(QLatin1String(person) + QStringLiteral("  ")
                    + imperative.value(QLatin1String(person)).toString() + QStringLiteral("!"),
                12.5, 500, pal.text, card);
            // The line is German in every UI language. Without this, Qt would mirror AlignLeft to
            // the right in a right-to-left layout.
            line->setLayoutDirection(Qt::LeftToRight);
            line->setAlignment(Qt::AlignLeft);
            rows->addWidget(line);
        }
        body->addWidget(card);
    }
    col->addWidget(m_body);
    m_body->hide();
}

bool WordFormsPanel::isOpen() const
{
    // Asks for the body's own hidden flag and not isVisible(), which is also false while the panel
    // or a parent is not on screen. So a panel opened before it is first shown already reports
    // open.
    return !m_body->isHidden();
}

void WordFormsPanel::setOpen(bool open)
{
    m_body->setVisible(open);
}
