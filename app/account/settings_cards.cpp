/*
 * Builds the settings cards for language, display, narrator voice and speed, and usage statistics.
 * Each card has one box layout; its rebuild() assembles fresh content with the current texts and
 * colours and swaps it in through replaceContent(). Controls write straight to AppState,
 * setUiLanguage() or AnalyticsTracker, and the changed signals of AppState and UiLanguageState
 * bring the cards up to date. Voice tiles, speed chips and font boxes keep no selection of their
 * own but read AppState when they paint, while the switches hold a checked state that has to be
 * brought back in line.
 */
#include "account/settings_cards.h"

#include "state/analytics_tracker.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/values/digits.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A plain QFrame draws nothing by itself, so the line is its filled background. The colour is
// taken once; a later palette shows after the card is rebuilt.
QFrame *thinDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, appPalette().border);
    line->setPalette(p);
    return line;
}

QLabel *mutedText(const QString &text, qreal size = 12.5)
{
    QLabel *l = kit::label(text, size, 500, appPalette().textMuted);
    l->setWordWrap(true);
    return l;
}

QLabel *cardHeading(const QString &text)
{
    QLabel *l = kit::label(text, 15.5, 800, appPalette().text);
    l->setWordWrap(true);
    return l;
}

// Puts next in the place of the card's current content; the old one goes once the event that
// caused the change (a tap on one of its controls) has been handled.
void replaceContent(QVBoxLayout *box, QWidget *&content, QWidget *next)
{
    // The pointer comes in by reference, so the card's own member moves on to the new widget. On
    // the first build it is null and there is nothing to remove.
    if (content) {
        box->removeWidget(content);
        content->hide();
        content->deleteLater();
    }
    content = next;
    box->addWidget(next);
    next->show();
}

// No margins here: the padding comes from settingsCard(), and content placed without that wrapper
// fills the whole width.
QVBoxLayout *cardBox(QWidget *host)
{
    auto *box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

QColor voiceColor(Narrator voice)
{
    // The device voice leaves the switch for the grey below. Without a default label, compilers
    // can warn when a new Narrator value is not handled.
    switch (voice) {
    case Narrator::kerstin:
        return QColor(0xF4, 0x72, 0xB6);
    case Narrator::thorsten:
        return QColor(0x1C, 0xB0, 0xF6);
    case Narrator::device:
        break;
    }
    return QColor(0x9C, 0xA3, 0xAF);
}

// Gives a text key, not a text: the caller passes it through textFor() to get the label in the
// interface language.
QString voiceLabelKey(Narrator voice)
{
    switch (voice) {
    case Narrator::kerstin:
        return QStringLiteral("voice_kerstin");
    case Narrator::thorsten:
        return QStringLiteral("voice_thorsten");
    case Narrator::device:
        break;
    }
    return QStringLiteral("voice_device");
}

// The round badge of a voice: the label's first letter on the voice's tint.
class VoiceBadge : public QWidget {
public:
    VoiceBadge(QString letter, QColor tint, QWidget *parent = nullptr)
        : QWidget(parent), m_letter(std::move(letter)), m_tint(tint)
    {
        setFixedSize(40, 40);
        // Clicks fall through to the tile underneath, which handles the choice.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setLayoutDirection(layoutDirection());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The disc is the letter's own colour at 18 percent, so one tint sets both.
        p.setBrush(kit::alpha(m_tint, 0.18));
        p.drawEllipse(QRectF(rect()));
        p.setPen(m_tint);
        p.setFont(kit::font(16, 800));
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QColor m_tint;
};

// A tile of a narrator choice: a pointing hand, as wide as its row, named for tests and screen
// readers; a left-button release inside it makes the choice.
class NarratorChoice : public QWidget {
public:
    NarratorChoice(const QString &name, const QString &accessible, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        // With a fixed vertical policy the height follows sizeHint(), which the tiles override: 60
        // for a voice, 52 for a speed.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(accessible);
    }

protected:
    virtual void choose() = 0;
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that was pressed, even when the pointer has left it.
        // The rectangle test lets a user slide off the tile to cancel.
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
            return;
        choose();
    }
};

// One voice of the narrator card: badge with the label's first letter, label, speaker; the
// voice in use is outlined in the accent and ends in a check mark.
class VoiceTile : public NarratorChoice {
public:
    // The base class gets the translated label as its accessible name, and the body reads it back
    // from there, so the text shown and the text read aloud are the same.
    explicit VoiceTile(Narrator voice, QWidget *parent = nullptr)
        : NarratorChoice(QStringLiteral("voice_") + narratorName(voice), textFor(voiceLabelKey(voice)), parent)
        , m_voice(voice)
    {
        const Palette &pal = appPalette();
        const QString label = accessibleName();
        setMinimumHeight(60);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(new VoiceBadge(label.left(1), voiceColor(voice)));
        QLabel *text = kit::label(label, 14.5, 700, pal.text);
        // The label and icons ignore the mouse, so a press anywhere on the tile belongs to the
        // tile itself.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text, 1);
        auto *speaker = new IconView(QStringLiteral("volume_up"), pal.textMuted, 22);
        speaker->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(speaker);
        m_check = new IconView(QStringLiteral("check_circle"), pal.accent, 22);
        m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_check);
        // Choosing one voice must also clear the mark of another, so each tile listens to AppState
        // rather than to its own tap. With the tile as context, the connection ends when the tile
        // is deleted.
        connect(&AppState::instance(), &AppState::changed, this, [this] {
            m_check->setVisible(isSelected());
            update();
        });
        m_check->setVisible(isSelected());
    }
    bool isSelected() const { return AppState::instance().narrator() == m_voice; }
    QSize sizeHint() const override { return { 280, 60 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isSelected();
        // The two-pixel pen is centred on a rectangle inset by one pixel, so the outline reaches
        // the widget's edge without being cut off.
        p.setPen(QPen(on ? pal.accent : pal.border, on ? 2 : 1));
        p.setBrush(on ? kit::alpha(pal.accent, 0.08) : pal.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
    void choose() override
    {
        // The voice is stored before the sample is requested, so the new voice is already in
        // force. Tapping the voice in use plays the sample again.
        AppState::instance().setNarrator(m_voice);
        kit::speak(NarratorSettingsCard::voiceSample());
    }

private:
    Narrator m_voice;
    IconView *m_check = nullptr;
};

// One speed preset: the number with "×", the normal speed with a second line.
class SpeedPresetChip : public NarratorChoice {
public:
    // The object name keeps Latin digits, as in "speedPreset_0.85×", so it is the same in all
    // languages; the accessible name uses the localized number.
    explicit SpeedPresetChip(double speed, QWidget *parent = nullptr)
        : NarratorChoice(QStringLiteral("speedPreset_") + NarratorSettingsCard::presetLabel(speed),
              localizeNumberText(NarratorSettingsCard::presetLabel(speed)), parent)
        , m_speed(speed)
    {
        setMinimumSize(48, 52);
        connect(&AppState::instance(), &AppState::changed, this, qOverload<>(&QWidget::update));
    }
    bool isSelected() const
    {
        // The comparison is exact, so the preset first goes through AppState's snapping. Comparing
        // the raw preset could miss the stored speed by a rounding difference.
        return AppState::snapNarratorSpeed(m_speed) == AppState::instance().narratorSpeed();
    }
    QSize sizeHint() const override { return { 60, 52 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isSelected();
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Left to right in every interface, so the "×" stays behind the number.
        p.setLayoutDirection(Qt::LeftToRight);
        p.setPen(QPen(on ? pal.accent : pal.border, 1));
        p.setBrush(on ? pal.accent : pal.surface);
        p.drawRoundedRect(r, 12, 12);
        const QColor ink = on ? pal.onAccent : pal.text;
        const bool normal = qFuzzyCompare(m_speed, 1.0);
        p.setPen(ink);
        p.setFont(kit::font(14, 800));
        // The normal speed shares its chip between two lines. At a height of 52 the outline runs
        // from 1 to 51 with its centre at 26: the number sits on 30 and the second line starts at
        // 31.
        QRectF top = r;
        if (normal)
            top.setBottom(r.center().y() + 4);
        p.drawText(top, Qt::AlignHCenter | Qt::TextForceLeftToRight | (normal ? Qt::AlignBottom : Qt::AlignVCenter),
            localizeNumberText(NarratorSettingsCard::presetLabel(m_speed)));
        if (normal) {
            p.setFont(kit::font(10, 600));
            p.setPen(on ? kit::alpha(pal.onAccent, 0.85) : pal.textMuted);
            QRectF bottom = r;
            bottom.setTop(r.center().y() + 5);
            // The translated word may be wider than the chip, so it is shortened: a 60 pixel chip
            // leaves 54 for it.
            p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop,
                p.fontMetrics().elidedText(textFor(QStringLiteral("w_narrator_speed_normal")), Qt::ElideRight,
                    int(r.width()) - 4));
        }
    }
    void choose() override
    {
        // Stored first, so the sample is requested with the new speed already set.
        AppState::instance().setNarratorSpeed(m_speed);
        kit::speak(NarratorSettingsCard::speedSample());
    }

private:
    double m_speed;
};

// The language pills at their own width, scrolling sideways in a card narrower than all six.
class PillScroller : public QScrollArea {
public:
    explicit PillScroller(QWidget *pills)
    {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
        // The pills must be complete by now: their size is frozen here, before setWidget() takes
        // them over, and tabs added later would not widen them.
        pills->setFixedSize(pills->sizeHint());
        setWidget(pills);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Needs the widget set above, because fit() measures it.
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QScrollArea::resizeEvent(e);
        // fit() changes only the height while its test looks only at widths, so the resize it may
        // cause settles at once.
        fit();
    }

private:
    void fit()
    {
        const int pills = widget()->height();
        const bool narrow = width() < widget()->width();
        // Room for the scroll bar is added only when it is needed. With pills 40 high and a bar of
        // 14, a narrow card gets 56 and a wide one 40.
        setFixedHeight(pills + (narrow ? horizontalScrollBar()->sizeHint().height() + 2 : 0));
    }
};

AppCard *settingsCard(QWidget *content)
{
    auto *card = new AppCard(content, QMargins(18, 16, 18, 16));
    return card;
}

} // namespace

// ---------------------------------------------------------------- switch

SettingsSwitch::SettingsSwitch(bool on, QWidget *parent)
    : QAbstractButton(parent)
{
    // A checkable button flips itself on a click, so clicked() already carries the new state.
    // Strong focus lets the keyboard reach and toggle it as well.
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // All sizes derive from this track. A widget 28 high has a track of 20 with corner radius 10
    // and a knob of 16, two pixels in from the edge.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const bool on = isChecked();
    p.setPen(Qt::NoPen);
    p.setBrush(on ? pal.accent : pal.borderStrong);
    // Set before the track is drawn, so it dims everything painted after it, the knob included.
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 4;
    // The knob sits at the end of the reading direction while on.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    const QRectF knob(atRight ? track.right() - 2 - d : track.left() + 2, track.top() + 2, d, d);
    // A white knob; on the dark look's light accent, the accent's own ink.
    p.setBrush(on && pal.isDark ? pal.onAccent : QColor(Qt::white));
    p.drawEllipse(knob);
    // The ring follows the track from 1.5 pixels outside, with the corner radius enlarged by the
    // same amount to keep the curves parallel.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kit::alpha(pal.accent, 0.5), 1.5));
        p.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), track.height() / 2 + 1.5, track.height() / 2 + 1.5);
    }
}

QWidget *settingsSwitchRow(QWidget *context, const QString &icon, const QString &label, bool value,
    std::function<void(bool)> onChange)
{
    const Palette &pal = appPalette();
    // The row shows the value given here and does not follow later changes; its owner has to
    // update the switch, as DisplaySettingsCard::refresh() does.
    auto *row = new QWidget(context);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(12);
    h->addWidget(new IconView(icon, pal.textMuted, 22), 0, Qt::AlignVCenter);
    QLabel *text = kit::label(label, 14.5, 600, pal.text);
    text->setWordWrap(true);
    h->addWidget(text, 1);
    auto *sw = new SettingsSwitch(value, row);
    sw->setObjectName(QStringLiteral("switch"));
    // The visible label is a separate widget, so the switch needs the text as its own name for
    // screen readers.
    sw->setAccessibleName(label);
    // Listens to clicked() and not toggled(), so onChange runs for a user's action but not when
    // code calls setChecked(). An empty onChange is allowed.
    QObject::connect(sw, &QAbstractButton::clicked, sw, [onChange](bool on) {
        if (onChange)
            onChange(on);
    });
    h->addWidget(sw, 0, Qt::AlignVCenter);
    return row;
}

// ---------------------------------------------------------------- language card

QList<QPair<QString, QString>> LanguageSettingsCard::languages()
{
    // Each language is written in its own script, so its speakers find it whatever the interface
    // language is. The codes go to setUiLanguage() unchanged.
    return {
        { QStringLiteral("fa"), QStringLiteral("فارسی") },
        { QStringLiteral("en"), QStringLiteral("English") },
        { QStringLiteral("de"), QStringLiteral("Deutsch") },
        { QStringLiteral("zh"), QStringLiteral("中文") },
        { QStringLiteral("ar"), QStringLiteral("العربية") },
        { QStringLiteral("hi"), QStringLiteral("हिन्दी") },
    };
}

LanguageSettingsCard::LanguageSettingsCard(QWidget *parent)
    : QWidget(parent), m_box(cardBox(this))
{
    setObjectName(QStringLiteral("languageSettings"));
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &LanguageSettingsCard::rebuild);
    // AppState also announces changes that have nothing to do with the language. Comparing the
    // selected pill with the stored code avoids rebuilding the card for those.
    connect(&AppState::instance(), &AppState::changed, this, [this] {
        if (m_pills && m_pills->selected() != AppState::instance().uiLangCode())
            rebuild();
    });
    rebuild();
}

void LanguageSettingsCard::rebuild()
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(cardHeading(textFor(QStringLiteral("w_common_language"))));
    QList<PillTabBar::Item> items;
    for (const auto &[code, name] : languages())
        items << PillTabBar::Item(code, name);
    // A tap only sets the language; the card is not touched here but rebuilt through the signals
    // connected in the constructor.
    m_pills = new PillTabBar(items, AppState::instance().uiLangCode(), [](const QString &code) { setUiLanguage(code); });
    m_pills->setObjectName(QStringLiteral("languagePills"));
    col->addWidget(new PillScroller(m_pills));
    QLabel *note = mutedText(textFor(QStringLiteral("w_settings_language_rtl_note")));
    note->setObjectName(QStringLiteral("languageNote"));
    col->addWidget(note);
    // The new content is finished before it replaces the old, so the card is never shown half
    // built.
    replaceContent(m_box, m_content, settingsCard(inner));
}

// ---------------------------------------------------------------- font-size boxes

FontStepBoxes::FontStepBoxes(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fontSteps"));
    // Size grows to the right whatever the reading direction.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The boxes hold no step of their own; a repaint picks up the current one, whoever changed it.
    connect(&AppState::instance(), &AppState::changed, this, qOverload<>(&QWidget::update));
}

qreal FontStepBoxes::labelSize(int step)
{
    // Steps 1 to 5 give 12.8, 14.4, 16, 17.6 and 19.2, so each digit previews the growth.
    return 12.8 + 1.6 * (step - 1);
}

QRect FontStepBoxes::boxRect(int step) const
{
    // Left to right whatever the reading direction: size grows to the right.
    constexpr int gap = 8;
    // Four gaps separate five boxes. A width of 332 gives boxes of 60, and step 3 starts at 136.
    // The division drops the remainder, so up to four pixels stay free at the right.
    const int w = (width() - 4 * gap) / 5;
    return QRect((step - 1) * (w + gap), 0, w, height());
}

void FontStepBoxes::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    // A painter shared with the window's (a grab of it) keeps the window's direction: the digits
    // are placed by their boxes alone.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    const int current = AppState::instance().fontStep();
    for (int step = 1; step <= 5; ++step) {
        // The half-pixel inset puts the one-pixel outline on whole pixels, which keeps its
        // straight edges sharp.
        const QRectF r = QRectF(boxRect(step)).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = step == current;
        p.setPen(QPen(on ? pal.accent : pal.border, 1));
        p.setBrush(on ? pal.accent : pal.surfaceAlt);
        p.drawRoundedRect(r, 10, 10);
        p.setPen(on ? pal.onAccent : pal.text);
        p.setFont(kit::font(labelSize(step), 800));
        p.drawText(r, Qt::AlignCenter | Qt::TextForceLeftToRight, localizeDigits(step));
    }
}

void FontStepBoxes::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    // Uses the same boxRect() as the painting, so what is seen and what is tapped agree. A release
    // in a gap between boxes changes nothing.
    for (int step = 1; step <= 5; ++step)
        if (boxRect(step).contains(at)) {
            AppState::instance().setFontStep(step);
            return;
        }
}

// ---------------------------------------------------------------- switch and font-size card

DisplaySettingsCard::DisplaySettingsCard(QWidget *parent)
    : QWidget(parent), m_box(cardBox(this))
{
    setObjectName(QStringLiteral("displaySettings"));
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &DisplaySettingsCard::rebuild);
    // A language change needs new texts and rebuilds everything, but a settings change only
    // refreshes. That leaves the switch just tapped in place, along with its keyboard focus.
    connect(&AppState::instance(), &AppState::changed, this, &DisplaySettingsCard::refresh);
    rebuild();
}

void DisplaySettingsCard::rebuild()
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    QWidget *sound = settingsSwitchRow(inner, QStringLiteral("volume_up"),
        textFor(QStringLiteral("w_settings_sound_label")), soundEnabled, [](bool on) { AppState::instance().setSound(on); });
    // refresh() finds the rows by these object names, so a name changed here must change there
    // too.
    sound->setObjectName(QStringLiteral("soundRow"));
    col->addWidget(sound);
    col->addWidget(thinDivider());
    QWidget *haptics = settingsSwitchRow(inner, QStringLiteral("vibration"),
        textFor(QStringLiteral("w_settings_haptics_label")), hapticsEnabled,
        [](bool on) { AppState::instance().setHaptics(on); });
    haptics->setObjectName(QStringLiteral("hapticsRow"));
    col->addWidget(haptics);
    col->addWidget(thinDivider());
    QWidget *latin = settingsSwitchRow(inner, QStringLiteral("pin"),
        textFor(QStringLiteral("w_settings_latin_digits_label")), useLatinDigits, [](bool on) { AppState::instance().setLatinDigits(on); });
    latin->setObjectName(QStringLiteral("latinDigitsRow"));
    col->addWidget(latin);
    col->addWidget(thinDivider());
    col->addSpacing(10);
    col->addWidget(cardHeading(textFor(QStringLiteral("w_settings_fontsize_label"))));
    col->addSpacing(8);
    m_boxes = new FontStepBoxes;
    col->addWidget(m_boxes);
    col->addSpacing(10);
    // The sample inherits the window's font, which carries the current text scale.
    m_sample = new QLabel(textFor(QStringLiteral("w_settings_fontsize_sample")));
    m_sample->setObjectName(QStringLiteral("fontSample"));
    m_sample->setTextFormat(Qt::PlainText);
    m_sample->setWordWrap(true);
    QPalette sp = m_sample->palette();
    sp.setColor(QPalette::WindowText, appPalette().textMuted);
    m_sample->setPalette(sp);
    // Only the colour is set here. Setting a font too would stop the sample from following the
    // text scale.
    m_sample->setStyleSheet(QStringLiteral("color: %1;").arg(appPalette().textMuted.name()));
    col->addWidget(m_sample);
    col->addSpacing(4);
    col->addWidget(mutedText(textFor(QStringLiteral("w_settings_fontsize_hint")), 12));
    replaceContent(m_box, m_content, settingsCard(inner));
}

void DisplaySettingsCard::refresh()
{
    if (!m_content)
        return;
    // The flags are copied afresh on each call, so the list holds the values as they are now.
    const QPair<const char *, bool> rows[] = { { "soundRow", soundEnabled }, { "hapticsRow", hapticsEnabled },
        { "latinDigitsRow", useLatinDigits } };
    for (const auto &[name, on] : rows) {
        auto *row = m_content->findChild<QWidget *>(QLatin1String(name));
        auto *sw = row ? row->findChild<SettingsSwitch *>() : nullptr;
        if (sw && sw->isChecked() != on) {
            // Keeps toggled() from going out for a correction made by code. Only signals are
            // blocked; the switch still repaints.
            const QSignalBlocker block(sw);
            sw->setChecked(on);
        }
    }
    // The boxes read the font step while painting, so a repaint is enough.
    if (m_boxes)
        m_boxes->update();
}

// ---------------------------------------------------------------- narrator card

QList<double> NarratorSettingsCard::presets()
{
    // Kept in ascending order: the chips are laid out in this order, and selectedPreset() returns
    // an index into it.
    return { 0.7, 0.85, 1.0, 1.15, 1.3 };
}

QString NarratorSettingsCard::presetLabel(double speed)
{
    // Two decimals are always written, so the zeros removed below come after the point: 0.7 goes
    // from "0.70" to "0.7×", and 1.0 from "1.00" through "1." to "1×". A speed of 10 would keep
    // its own zero.
    QString s = QString::number(speed, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s + QStringLiteral("×");
}

int NarratorSettingsCard::selectedPreset(double speed)
{
    const QList<double> all = presets();
    for (int i = 0; i < all.size(); ++i)
        if (AppState::snapNarratorSpeed(all[i]) == speed)
            return i;
    // No preset matches. The given speed is compared as it is, so it must already be snapped.
    return -1;
}

QString NarratorSettingsCard::voiceSample()
{
    // German in every interface language, because the sample demonstrates the German voice.
    return QStringLiteral("Hallo! Ich bin deine Stimme zum Deutschlernen.");
}

QString NarratorSettingsCard::speedSample()
{
    return QStringLiteral("Hallo! So schnell spreche ich.");
}

NarratorSettingsCard::NarratorSettingsCard(QWidget *parent)
    : QWidget(parent), m_box(cardBox(this))
{
    setObjectName(QStringLiteral("narratorSettings"));
    // Only the language rebuilds this card; the tiles and chips follow voice and speed changes
    // through their own connections to AppState.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &NarratorSettingsCard::rebuild);
    rebuild();
}

void NarratorSettingsCard::rebuild()
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(cardHeading(textFor(QStringLiteral("w_narrator_title"))));
    col->addWidget(mutedText(textFor(QStringLiteral("w_narrator_desc"))));
    col->addSpacing(4);
    for (Narrator voice : { Narrator::kerstin, Narrator::thorsten, Narrator::device })
        col->addWidget(new VoiceTile(voice));
    col->addSpacing(6);
    col->addWidget(thinDivider());
    col->addSpacing(6);
    col->addWidget(cardHeading(textFor(QStringLiteral("w_narrator_speed_title"))));
    col->addWidget(mutedText(textFor(QStringLiteral("w_narrator_speed_hint"))));
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("speedPresets"));
    // Slowest to fastest, left to right in every reading direction.
    chips->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    // Equal stretch gives the chips the same width, whatever their labels.
    for (double speed : presets())
        row->addWidget(new SpeedPresetChip(speed), 1);
    col->addWidget(chips);
    col->addWidget(mutedText(textFor(QStringLiteral("settings_voice_hint")), 12));
#ifdef Q_OS_WIN
    col->addWidget(mutedText(textFor(QStringLiteral("voice_howto_windows")), 12));
#else
    // The device voice here is the speech engine's: its German voice comes with its data package.
    col->addWidget(mutedText(uiText("برای صدای دستگاه، صدای آلمانی موتور گفتار \u2066espeak-ng\u2069 را نصب کن (بسته‌ی \u2066espeak-ng-data\u2069).",
                                 "For the device voice, install the German voice of the espeak-ng speech engine (the espeak-ng-data package).",
                                 "Für die Gerätestimme installiere die deutsche Stimme der Sprachausgabe espeak-ng (Paket espeak-ng-data)."),
        12));
#endif
    replaceContent(m_box, m_content, settingsCard(inner));
}

// ---------------------------------------------------------------- usage statistics

UsageStatsSwitch::UsageStatsSwitch(QWidget *parent)
    : QWidget(parent), m_box(cardBox(this))
{
    setObjectName(QStringLiteral("usageStats"));
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &UsageStatsSwitch::rebuild);
    rebuild();
}

void UsageStatsSwitch::rebuild()
{
    const Palette &pal = appPalette();
    // Starts without a parent and is handed to the row below; every rebuild replaces both
    // together.
    m_switch = new SettingsSwitch(AnalyticsTracker::instance().enabled());
    m_switch->setObjectName(QStringLiteral("usageStatsSwitch"));
    m_switch->setAccessibleName(textFor(QStringLiteral("privacy_stats")));
    QPointer<UsageStatsSwitch> self(this);
    connect(m_switch, &QAbstractButton::clicked, this, [self](bool on) {
        AnalyticsTracker::instance().setEnabled(on);
        // The click has already flipped the switch, so it is set again from what the tracker
        // reports after the call, in case the two differ. The card is tested first because it may
        // have gone away during setEnabled().
        if (self && self->m_switch) {
            const QSignalBlocker block(self->m_switch);
            self->m_switch->setChecked(AnalyticsTracker::instance().enabled());
        }
    });
    // Only the switch reacts; the row itself has no tap action.
    auto *row = new ActionRow(QStringLiteral("insights"), pal.accent2, textFor(QStringLiteral("privacy_stats")),
        textFor(QStringLiteral("privacy_stats_sub")), m_switch);
    // The row goes in directly, without the padded card the other sections use.
    replaceContent(m_box, m_content, row);
}
