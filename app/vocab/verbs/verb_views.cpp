/*
 * Supplies the shared widgets for showing a verb: pills, a spoken title, rows of forms, cards for
 * tenses and imperative, and a compact view put together from them. Verb data is turned into texts
 * when a widget is constructed, so a change of language or verb needs new widgets. Taps on titles
 * and forms all end in speakVerbText(), which uses the speaker that was set or else the speech
 * service.
 */
#include "vocab/verbs/verb_views.h"

#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "core/ui_language_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// A fixed width for the pronouns, so that the forms line up in one column across separate row
// widgets.
constexpr int kVerbPronounColumn = 78;

// The one shared speaker slot, created on first use. It starts empty, which means the speech
// service speaks.
std::function<void(const QString &)> &verbSpeaker()
{
    static std::function<void(const QString &)> speaker;
    return speaker;
}

// Plain text is forced because QLabel otherwise guesses the format, and a text that looks like
// markup would be rendered as such.
QLabel *verbPlainLabel(const QString &text, QFont font, const QColor &color)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

// Replaces the speaker for the whole program. Passing an empty function brings the speech service
// back.
void setVerbSpeaker(std::function<void(const QString &)> speaker)
{
    verbSpeaker() = std::move(speaker);
}

// Empty text is dropped here, so a row with no form can be tapped without a sound and without
// reaching a speaker.
void speakVerbText(const QString &text)
{
    if (text.isEmpty())
        return;
    if (verbSpeaker()) {
        verbSpeaker()(text);
        return;
    }
    auto spoken = TtsService::instance().speak(text);
}

// ---- column

VerbColumnBox::VerbColumnBox(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
}

// Centres the child by sharing the spare width between both sides: 1000 wide with a maximum of 760
// gives 120 on each side, while 600 gives a negative number and so 0. Both margins are always
// equal, so comparing the left one is enough to leave an unchanged layout alone.
void VerbColumnBox::resizeEvent(QResizeEvent *e)
{
    const int side = qMax(0, (width() - m_maxWidth) / 2);
    if (layout()->contentsMargins().left() != side)
        layout()->setContentsMargins(side, 0, side, 0);
    QWidget::resizeEvent(e);
}

// ---- pills

VerbTintPill::VerbTintPill(QString text, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_color(color)
{
    setAccessibleName(m_text);
    // The pill keeps the size of its hint, so a layout can neither stretch it nor squeeze its
    // text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measured with the same font that paintEvent() draws with; the two have to change together or the
// text is cut off. A text 60 wide and 14 high gives a pill of 80 by 22.
QSize VerbTintPill::sizeHint() const
{
    const QFontMetrics fm(kit::font(11.5, 800));
    return { fm.horizontalAdvance(m_text) + 20, fm.height() + 8 };
}

void VerbTintPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the one pixel wide outline falls on whole pixels and is not clipped
    // at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kit::alpha(m_color, 0.25), 1));
    p.setBrush(kit::alpha(m_color, 0.09));
    // A radius of half the height makes the ends fully round at any size.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(kit::font(11.5, 800));
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// The context becomes the parent. With null the caller has to place the pill in a layout or own
// it.
VerbTintPill *learnedPill(QWidget *context, bool learned)
{
    const Palette &pal = appPalette();
    auto *pill = learned
        ? new VerbTintPill(uiText("یاد‌گرفتم", "Learned", "Gelernt"), pal.success, context)
        : new VerbTintPill(uiText("یاد‌نگرفتم", "Not learned", "Nicht gelernt"), pal.danger2, context);
    pill->setObjectName(QStringLiteral("verbLearnedPill"));
    // Lets the state be read from the widget without comparing translated texts.
    pill->setProperty("learned", learned);
    return pill;
}

// Comes without a parent, so the caller has to add it to a layout.
VerbTintPill *verbKindPill(const VerbEntry &verb)
{
    const Palette &pal = appPalette();
    const bool strong = verbIsStrong(verb);
    auto *pill = new VerbTintPill(
        textFor(strong ? QStringLiteral("w_verbhub_irregular_badge") : QStringLiteral("w_verbhub_regular_badge")),
        strong ? pal.danger2 : pal.success);
    pill->setObjectName(QStringLiteral("verbKindPill"));
    return pill;
}

// ---- title

VerbTitleButton::VerbTitleButton(const VerbEntry &verb, qreal pointSize, QWidget *parent)
    : QWidget(parent)
    , m_text(verbDisplayInfinitive(verb))
{
    setObjectName(QStringLiteral("verbTitle"));
    setCursor(Qt::PointingHandCursor);
    // Strong focus makes the title reachable by Tab as well as by click, which the key handling
    // below depends on.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_text);
    // The German title reads left to right on every screen.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(verbPlainLabel(m_text, kit::font(pointSize, 900), appPalette().text));
    row->addWidget(new IconView(QStringLiteral("volume"), appPalette().accent, int(pointSize)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VerbTitleButton::tap()
{
    speakVerbText(m_text);
}

// Acts on release, and only inside the widget, so dragging away before letting go cancels the tap.
void VerbTitleButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (rect().contains(e->position().toPoint()))
        tap();
}

// Return, Enter and Space work like a tap. Other keys go to the base class, so that parents still
// get them.
void VerbTitleButton::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        tap();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- rows and sections

VerbFormRow::VerbFormRow(
    QString pronoun, QString form, QString suffix, QString emptyMark, bool tappableWhenEmpty, QWidget *parent)
    : QWidget(parent)
    , m_pronoun(std::move(pronoun))
{
    // A form of nothing but spaces counts as empty. It shows the mark without the suffix and has
    // nothing to speak: "geh" with "!" is shown and spoken as "geh!", while an empty form shows
    // "-" and never "-!".
    const bool empty = form.trimmed().isEmpty();
    m_shown = empty ? emptyMark : form + suffix;
    m_spoken = empty ? QString() : m_shown;
    // With tappableWhenEmpty an empty row gets the hand cursor and takes the tap, but stays
    // silent, as its spoken text is empty.
    m_tappable = !empty || tappableWhenEmpty;
    setObjectName(QStringLiteral("verbFormRow"));
    setLayoutDirection(Qt::LeftToRight);
    if (m_tappable)
        setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_pronoun + QLatin1Char(' ') + m_shown);
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(8);
    QLabel *who = verbPlainLabel(m_pronoun, kit::font(12.5, 500), pal.textMuted);
    who->setFixedWidth(kVerbPronounColumn);
    row->addWidget(who);
    QLabel *what = verbPlainLabel(m_shown, kit::font(13.5, 700), empty ? pal.textMuted : pal.text);
    what->setWordWrap(true);
    row->addWidget(what, 1);
}

void VerbFormRow::tap()
{
    if (m_tappable)
        speakVerbText(m_spoken);
}

void VerbFormRow::mouseReleaseEvent(QMouseEvent *e)
{
    if (rect().contains(e->position().toPoint()))
        tap();
}

VerbTenseSection::VerbTenseSection(const VerbTense &tense, const QList<QPair<QString, QString>> &rows, QString suffix,
    QString emptyMark, bool tappableWhenEmpty, QWidget *parent)
    : QWidget(parent)
    , m_key(tense.key)
    , m_title(textFor(tense.titleKey))
{
    // The key in the object name tells the tense cards apart whatever the language of their
    // titles.
    setObjectName(QStringLiteral("verbTense_") + tense.key);
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new IconView(QStringLiteral("volume"), pal.accent, 14));
    // Capitals are for display only; m_title keeps its original spelling.
    QLabel *title = verbPlainLabel(m_title.toUpper(), kit::font(11.5, 900), pal.accent);
    title->setObjectName(QStringLiteral("verbTenseTitle"));
    // Long titles wrap, so two cards fit side by side from 560 on.
    title->setWordWrap(true);
    head->addWidget(title, 1);
    col->addLayout(head);
    QLabel *use = verbPlainLabel(textFor(tense.useKey), kit::font(11, 400), pal.textMuted);
    use->setWordWrap(true);
    col->addWidget(use);
    col->addSpacing(4);
    for (const auto &[pronoun, form] : rows)
        col->addWidget(new VerbFormRow(pronoun, form, suffix, emptyMark, tappableWhenEmpty));
    // Takes up spare height, so the rows stay together at the top when the card is made taller
    // than its content.
    col->addStretch();
}

// In the order in which they were added, which is the order of the persons.
QList<VerbFormRow *> VerbTenseSection::rows() const
{
    return findChildren<VerbFormRow *>();
}

// The card draws its own rounded surface; the labels lie on top as child widgets.
void VerbTenseSection::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.surface);
    p.drawRoundedRect(box, 14, 14);
}

// Makes the tense cards in the order of verbTenses() and puts the imperative last. compactOnly
// leaves out tenses not marked compact but does not affect the imperative. The cards have no
// parent yet, so the caller must add each to a layout or delete it.
QList<VerbTenseSection *> verbSections(
    const VerbEntry &verb, bool compactOnly, const QString &emptyMark, bool tappableWhenEmpty)
{
    QList<VerbTenseSection *> out;
    const QStringList &persons = verbPersons();
    for (const VerbTense &t : verbTenses()) {
        if (compactOnly && !t.compact)
            continue;
        const QStringList forms = verbForms(verb, t.key);
        QList<QPair<QString, QString>> rows;
        // Persons and forms are paired by position, so both lists need at least six entries; a
        // missing form has to be an empty string, not a shorter list.
        for (int i = 0; i < 6; ++i)
            rows.append({ persons.at(i), forms.at(i) });
        out << new VerbTenseSection(t, rows, QString(), emptyMark, tappableWhenEmpty);
    }
    const QStringList imperative = verbImperative(verb);
    // A verb without an imperative gets no such card at all. Otherwise the list must hold three
    // forms, in the order du, ihr, Sie.
    if (!imperative.isEmpty()) {
        const QList<QPair<QString, QString>> rows { { QStringLiteral("du"), imperative.at(0) },
            { QStringLiteral("ihr"), imperative.at(1) }, { QStringLiteral("Sie"), imperative.at(2) } };
        // Only the imperative passes a suffix, so its forms are shown and spoken with an
        // exclamation mark.
        out << new VerbTenseSection(verbImperativeSection(), rows, QStringLiteral("!"), emptyMark, tappableWhenEmpty);
    }
    return out;
}

// The label key also goes into the object name, so a fact can be found in any language. The widget
// has no parent until the caller places it.
QWidget *verbFactLine(const QString &labelKey, const QString &value, bool boldValue)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("verbFact_") + labelKey);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Label, colon and value are separate runs in the UI's direction: a Persian label starts the
    // line on the right with its colon, and the German value keeps its own direction after it.
    QLabel *label = verbPlainLabel(textFor(labelKey), kit::font(12.5, 500), pal.textSecondary);
    row->addWidget(label);
    row->addWidget(verbPlainLabel(QStringLiteral(": "), kit::font(12.5, 500), pal.textSecondary));
    QLabel *v = verbPlainLabel(value, kit::font(12.5, boldValue ? 800 : 500), pal.text);
    v->setObjectName(QStringLiteral("verbFactValue"));
    row->addWidget(v);
    // Joined again into one text, so that the three separate labels read as a single fact to
    // assistive tools.
    w->setAccessibleName(label->text() + QStringLiteral(": ") + value);
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return w;
}

// ---- compact view

VerbConjugationView::VerbConjugationView(VerbEntry verb, QWidget *parent)
    : QWidget(parent)
    , m_verb(std::move(verb))
{
    setObjectName(QStringLiteral("verbConjugationView"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *top = new QWidget;
    // Title, speed control and meaning wrap onto further lines when the width is short, as do the
    // facts below.
    auto *topFlow = new FlowLayout(top, 10, 6);
    m_title = new VerbTitleButton(m_verb, 20);
    topFlow->addWidget(m_title);
    topFlow->addWidget(new NarratorSpeedDialog(18));
    const QString meaning = verbMeaningLine(m_verb, UiLanguageState::instance().lang());
    // With an empty meaning no label is made, so the flow keeps no gap for it and meaningLine()
    // gives an empty string.
    if (!meaning.isEmpty()) {
        m_meaning = verbPlainLabel(meaning, kit::font(13, 500), pal.textSecondary);
        m_meaning->setObjectName(QStringLiteral("verbMeaning"));
        topFlow->addWidget(m_meaning);
    }
    col->addWidget(top);

    auto *facts = new QWidget;
    auto *factFlow = new FlowLayout(facts, 12, 6);
    factFlow->addWidget(verbKindPill(m_verb));
    factFlow->addWidget(verbFactLine(QStringLiteral("w_verbhub_aux_label"), verbAux(m_verb), false));
    factFlow->addWidget(verbFactLine(QStringLiteral("w_verbhub_partizip_label"), verbPartizip2(m_verb), false));
    col->addWidget(facts);

    // Compact tenses only, with "-" for an empty form, and those rows do not react to a tap.
    for (VerbTenseSection *s : verbSections(m_verb, true, QStringLiteral("-"), false))
        col->addWidget(s);
}

// Searches the child widgets on each call, in the order the constructor added them.
QList<VerbTenseSection *> VerbConjugationView::sections() const
{
    return findChildren<VerbTenseSection *>();
}

QString VerbConjugationView::meaningLine() const
{
    return m_meaning ? m_meaning->text() : QString();
}
