/*
 * Draws a speaking exercise for one clip and keeps its widgets in step with a
 * ShadowingExerciseState that holds the data. The constructor builds the whole widget tree once,
 * and from then on taps change the state or call into it, while refresh() reads the state back and
 * sets visibility, texts and the button face. The script area is the exception: refreshScript()
 * throws its contents away and builds them anew, as word widgets or as Chinese cells with pinyin,
 * when a signature of the shown state differs. The small painted widgets keep no link to the
 * state; they get their colours and tap callbacks from the builders.
 */
#include "ui/learning/clip_player/shadowing_exercise.h"

#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/suggest_correction_dialog.h"
#include "state/app_state.h"
#include "ui/values/pinyin_text.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/report_dialog.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/word_tokens.h"
#include "ui/values/shadowing_rules.h"
#include "ui/learning/word_views/word_popup.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal kWordSize = 20;

QString offlineNoteText()
{
    return pickByUiLanguage({QStringLiteral("بدون اینترنت صدایت بررسی نمی\u200Cشود. جمله را با ویدیو تکرار کن و خودت بگو یاد گرفتی یا نه."),
        QStringLiteral("Without internet your voice can't be checked. Repeat along with the video, then say whether you learned it."),
        QStringLiteral("Ohne Internet wird deine Stimme nicht geprüft. Sprich mit dem Video nach und sag dann, ob du es gelernt hast.")});
}

// Gives one letter per mark for the signature in refreshScript(). The letters must stay distinct,
// or a changed mark would leave the old colours on screen.
QString markKey(const std::optional<WordMark> &m)
{
    if (!m)
        return QStringLiteral("n");
    switch (*m) {
    case WordMark::correct:
        return QStringLiteral("c");
    case WordMark::wrong:
        return QStringLiteral("w");
    case WordMark::missing:
        return QStringLiteral("m");
    }
    return QString();
}

// Script pieces run left to right whatever the direction of the interface, so both the layout and
// the box are set. Without this a right-to-left interface such as Persian could mirror the word
// order of the sentence.
FlowLayout *scriptFlow(QWidget *box, int gap)
{
    auto *flow = new FlowLayout(box, gap, 6);
    flow->setCentered(true);
    flow->setLeftToRight(true);
    box->setLayoutDirection(Qt::LeftToRight);
    return flow;
}

} // namespace

// --- small pieces ---

ShadowRecordButton::ShadowRecordButton(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(96, 96);
    setObjectName(QStringLiteral("recordButton"));
}

void ShadowRecordButton::setFace(Face face)
{
    // refresh() calls this on each state change, so an unchanged face returns before it costs a
    // repaint.
    if (face == m_face)
        return;
    m_face = face;
    update();
}

void ShadowRecordButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    QColor c = pal.accent;
    QString icon = QStringLiteral("mic");
    switch (m_face) {
    case Face::microphone:
        break;
    case Face::stop:
        c = pal.wrong;
        icon = QStringLiteral("stop");
        break;
    case Face::check:
        c = pal.success;
        icon = QStringLiteral("check");
        break;
    case Face::cross:
        c = pal.wrong;
        icon = QStringLiteral("close");
        break;
    }
    const QPointF centre = QRectF(rect()).center();
    // The stop face gets a pale ring around the disc. Its radius of 47 just fits the fixed 96 x 96
    // widget: the centre is at 48, so the ring reaches from 1 to 95.
    if (m_face == Face::stop) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(c, 0.22));
        p.drawEllipse(centre, 47, 47);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, 38, 38);
    kit::paintMaterialIcon(p, QRectF(centre.x() - 20, centre.y() - 20, 40, 40), icon, Qt::white);
}

void ShadowRecordButton::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt sends the release to the widget where the press began, even if the pointer has left it.
    // The rect test therefore lets the user cancel a tap by sliding off the button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

PinyinCell::PinyinCell(QString characters, QString pinyin, QColor color, bool underlined, std::function<void()> onTap,
    QWidget *parent)
    : QWidget(parent)
    , m_chars(std::move(characters))
    , m_pinyin(std::move(pinyin))
    , m_color(std::move(color))
    , m_underlined(underlined)
    , m_onTap(std::move(onTap))
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PinyinCell::sizeHint() const
{
    // The fonts here must match those in paintEvent(). The wider of the two lines sets the width,
    // plus 6 pixels; the 6 extra pixels of height leave room for the underline, which is drawn 2
    // pixels below the characters.
    const QFontMetrics top(kit::font(11, 600));
    const QFontMetrics chars(kit::font(kWordSize + 2, 800));
    const int w = qMax(top.horizontalAdvance(m_pinyin), chars.horizontalAdvance(m_chars)) + 6;
    return QSize(w, top.height() + chars.height() + 6);
}

void PinyinCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QFont topFont = kit::font(11, 600);
    const QFont charFont = kit::font(kWordSize + 2, 800);
    const int topH = QFontMetrics(topFont).height();
    const int charH = QFontMetrics(charFont).height();
    p.setFont(topFont);
    p.setPen(pal.accent);
    p.drawText(QRect(0, 0, width(), topH), Qt::AlignHCenter | Qt::AlignBottom, m_pinyin);
    p.setFont(charFont);
    p.setPen(m_color);
    p.drawText(QRect(0, topH, width(), charH), Qt::AlignCenter, m_chars);
    if (m_underlined) {
        p.setPen(QPen(kit::alpha(pal.textMuted, 0.5), 1));
        const qreal y = topH + charH + 2;
        p.drawLine(QPointF(3, y), QPointF(width() - 3, y));
    }
}

void PinyinCell::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_onTap)
        m_onTap();
}

QWidget *pinyinCell(const QString &characters, const QString &pinyin, const QColor &color, bool underlined,
    std::function<void()> onTap)
{
    return new PinyinCell(characters, pinyin, color, underlined, std::move(onTap));
}

ScriptWord::ScriptWord(QString text, QColor color, int underline, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_color(std::move(color))
    , m_underline(underline)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QSize ScriptWord::sizeHint() const
{
    const QFontMetrics fm(kit::font(kWordSize, 800));
    return QSize(fm.horizontalAdvance(m_text) + 2, fm.height() + 6);
}

void ScriptWord::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = kit::font(kWordSize, 800);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(m_color);
    p.drawText(QRect(0, 0, width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    // Codes other than 0 and 1 fall through to the wave, so a new underline style needs a branch
    // of its own here.
    if (m_underline == 0)
        return;
    const QColor line = kit::alpha(m_color, 0.6);
    const qreal y = fm.ascent() + 4;
    if (m_underline == 1) {
        QPen pen(line, 1.6, Qt::DotLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    } else {
        QPainterPath wave;
        wave.moveTo(1, y);
        // The wave is a chain of short segments, one for each 2 pixels, swinging 1.6 pixels to
        // either side of y. Dividing x by 2.2 gives a period of about 14 pixels (2.2 times 2 pi).
        for (qreal x = 1; x < width() - 1; x += 2)
            wave.lineTo(x, y + 1.6 * std::sin(x / 2.2));
        p.setPen(QPen(line, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
}

void ScriptWord::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        // The callback runs from a local copy, so it stays alive even if the tap replaces m_onTap
        // or leads to this word being destroyed. Nothing after the call touches the widget.
        auto tap = m_onTap;
        tap();
    }
}

// --- ShadowingExercise ---

ShadowingExercise::ShadowingExercise(QJsonObject clip, double threshold, std::function<void(bool)> onDone,
    bool isUserVideo, QWidget *extraControl, QWidget *parent)
    : QWidget(parent)
    , m_state(new ShadowingExerciseState(std::move(clip), threshold, isUserVideo, this))
{
    // The state is a QObject child of this widget, so Qt deletes it along with the widget and
    // m_state is never freed by hand.
    setObjectName(QStringLiteral("shadowingExercise"));
    m_state->setContext(this);
    const Palette &pal = appPalette();
    const QJsonObject &c = m_state->clip();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    ClipPlayerInputs in;
    in.mediaAddress = asText(c.value(QStringLiteral("video_url")));
    in.contributorName = asText(c.value(QStringLiteral("contributor_name")));
    in.speed = m_state->speed;
    // A speed chosen in the card goes into the state first; refresh() then hands the stored value
    // back to the card, so the state stays the one source for it.
    in.onSpeedChanged = [this](double s) {
        m_state->speed = s;
        refresh();
    };
    // A range is set when both ends are present. With one of them missing, the inputs keep their
    // default range instead of a half-open one.
    if (c.contains(QStringLiteral("start_ms")) && c.contains(QStringLiteral("end_ms"))) {
        in.rangeStart = asInt(c.value(QStringLiteral("start_ms")));
        in.rangeEnd = asInt(c.value(QStringLiteral("end_ms")));
    }
    in.extraControl = extraControl;
    m_card = new ClipPlayerCard(in);
    col->addWidget(m_card);

    m_userHint = kit::label(textFor(QStringLiteral("myvid_hint_speak")), 12.5, 500, pal.textMuted);
    m_userHint->setAlignment(Qt::AlignCenter);
    m_userHint->setWordWrap(true);
    m_userHint->setVisible(isUserVideo);
    col->addWidget(m_userHint);

    ClipExerciseChips::Actions actions;
    actions.toggleScript = [this] { toggleScript(); };
    actions.toggleTranslation = [this] { toggleTranslation(); };
    actions.suggest = [this] { auto s = suggestCorrection(); };
    actions.report = [this] { auto r = showReportDialog(this, clipIdOf(m_state->clip())); };
    m_chips = new ClipExerciseChips(actions);
    col->addWidget(m_chips);

    // The inner box holds the heading and, below it, the contents that refreshScript() swaps. The
    // heading is created once and survives each swap.
    auto *scriptInner = new QWidget;
    m_scriptBox = new QVBoxLayout(scriptInner);
    m_scriptBox->setContentsMargins(0, 0, 0, 0);
    m_scriptBox->setSpacing(8);
    m_scriptHeading = kit::label(textFor(QStringLiteral("einb_heard_title")), 12, 700, pal.textMuted);
    m_scriptHeading->setAlignment(Qt::AlignCenter);
    m_scriptBox->addWidget(m_scriptHeading);
    m_scriptCard = new AppCard(scriptInner, QMargins(16, 12, 16, 14));
    m_scriptCard->setObjectName(QStringLiteral("scriptCard"));
    col->addWidget(m_scriptCard);

    // Offline: a note in place of the recorder.
    auto *offlineRow = new QWidget;
    auto *orow = new QHBoxLayout(offlineRow);
    orow->setContentsMargins(0, 0, 0, 0);
    orow->setSpacing(10);
    auto *cloud = new QLabel;
    cloud->setFixedSize(26, 26);
    // The pixmap has 52 x 52 device pixels at a ratio of 2, which makes it 26 x 26 in logical
    // units. The icon is therefore painted into a 26 x 26 rectangle and stays sharp on dense
    // screens.
    QPixmap pm(52, 52);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label; a pixmap should not
        // be copied while a painter is still active on it.
        QPainter p(&pm);
        kit::paintMaterialIcon(p, QRectF(0, 0, 26, 26), QStringLiteral("cloud_off"), pal.warning);
    }
    cloud->setPixmap(pm);
    orow->addWidget(cloud, 0, Qt::AlignTop);
    auto *note = kit::label(offlineNoteText(), 13.5, 500, pal.text);
    note->setObjectName(QStringLiteral("offlineText"));
    note->setWordWrap(true);
    orow->addWidget(note, 1);
    auto *offlineCard = new AppCard(offlineRow, QMargins(14, 12, 14, 12));
    offlineCard->setColor(kit::alpha(pal.warning, 0.1)).setBorderColor(kit::alpha(pal.warning, 0.4));
    m_offline = offlineCard;
    m_offline->setObjectName(QStringLiteral("offlineNote"));
    col->addWidget(m_offline);

    m_recorder = new QWidget;
    auto *rec = new QVBoxLayout(m_recorder);
    rec->setContentsMargins(0, 0, 0, 0);
    rec->setSpacing(8);
    // The button does not change its own face. The tap goes to the state, and the new face comes
    // back through changed and refresh().
    m_record = new ShadowRecordButton([this] { m_state->onRecordTap(); });
    rec->addWidget(m_record, 0, Qt::AlignHCenter);
    m_status = kit::label(QString(), 14, 600, pal.text);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    rec->addWidget(m_status);
    m_levelBox = new QWidget;
    auto *lv = new QVBoxLayout(m_levelBox);
    lv->setContentsMargins(40, 0, 40, 0);
    lv->setSpacing(4);
    m_level = new ProgressBar(0, pal.success, 8);
    m_level->setObjectName(QStringLiteral("micLevel"));
    lv->addWidget(m_level);
    auto *levelLabel = kit::label(textFor(QStringLiteral("einb_mic_level")), 11.5, 500, pal.textMuted);
    levelLabel->setAlignment(Qt::AlignCenter);
    lv->addWidget(levelLabel);
    rec->addWidget(m_levelBox);
    m_error = kit::label(QString(), 13, 600, pal.wrong);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    auto *errorCard = new AppCard(m_error, QMargins(12, 10, 12, 10), 14);
    errorCard->setColor(pal.wrongTint).setBorderColor(kit::alpha(pal.wrong, 0.4));
    m_errorBox = errorCard;
    rec->addWidget(m_errorBox);
    m_message = kit::label(QString(), 13, 600, pal.warning);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    rec->addWidget(m_message);
    m_score = new MatchScoreBar(0, threshold, false);
    rec->addWidget(m_score);
    m_playMine = new ClipActionChip(QStringLiteral("volume_up"), textFor(QStringLiteral("einb_play_mine")), std::nullopt,
        [this] { auto p = m_state->playMyTake(); });
    m_playMine->setObjectName(QStringLiteral("playMine"));
    rec->addWidget(m_playMine, 0, Qt::AlignHCenter);
    col->addWidget(m_recorder);

    m_buttons = new ClipVerdictButtons(std::move(onDone));
    col->addWidget(m_buttons);

    // Level readings have their own signal because they need just the bar to move, while changed
    // runs the full refresh(). AppState is connected as well, since its online flag decides
    // between the recorder and the offline note.
    connect(m_state, &ShadowingExerciseState::changed, this, &ShadowingExercise::refresh);
    connect(m_state, &ShadowingExerciseState::levelChanged, this, &ShadowingExercise::refreshLevel);
    connect(&AppState::instance(), &AppState::changed, this, &ShadowingExercise::refresh);
    // This has to stay last: refresh() reaches into the widgets made above, and most of those
    // member pointers have no initial value.
    refresh();
}

ShadowingExercise::~ShadowingExercise()
{
    // Popups opened by tapWord() and tapPhrase() name this widget as their owner, so they are
    // closed before it goes. The state is closed here too, while it still exists; the base class
    // destructor deletes it afterwards.
    closeWordPopupIfOwner(this);
    m_state->close();
}

void ShadowingExercise::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the widget reappears, for example after a page change. The
    // flag limits the lexicon load to the first one.
    if (m_started)
        return;
    m_started = true;
    m_state->loadLexicon();
    refresh();
}

void ShadowingExercise::toggleScript()
{
    // Script and translation share one card and exclude each other: switching one on switches the
    // other off. Switching one off does not bring the other back, so both can be off at once.
    m_state->scriptVisible = !m_state->scriptVisible;
    if (m_state->scriptVisible)
        m_state->translationShown = false;
    refresh();
}

void ShadowingExercise::toggleTranslation()
{
    m_state->translationShown = !m_state->translationShown;
    if (m_state->translationShown)
        m_state->scriptVisible = false;
    refresh();
}

QCoro::Task<void> ShadowingExercise::suggestCorrection()
{
    // The widget can be destroyed while the coroutine waits for the dialog. After the co_await,
    // members are reached through this guarded pointer, which is null in that case.
    QPointer<ShadowingExercise> self(this);
    const bool sent
        = co_await showSuggestCorrectionDialog(this, m_state->scriptText(), clipIdOf(m_state->clip()));
    if (sent && self) {
        self->m_state->suggestionSent = true;
        self->refresh();
    }
}

void ShadowingExercise::refreshLevel() { m_level->setValue(m_state->micLevel); }

void ShadowingExercise::refresh()
{
    const ShadowingExerciseState &s = *m_state;
    // Starts from the card's current inputs and replaces the speed, so the address, range and
    // extra control set in the constructor are passed on unchanged.
    ClipPlayerInputs in = m_card->state()->inputs();
    in.speed = s.speed;
    m_card->setInputs(in);

    const QString script = s.scriptText();
    const std::optional<QString> translation = clipTranslation(s.clip());
    ClipExerciseChips::Model model;
    model.scriptChip = !script.isEmpty();
    model.scriptVisible = s.scriptVisible;
    model.translationChip = translation.has_value();
    model.translationShown = s.translationShown;
    model.levelClip = !s.isUserVideo();
    model.suggestionSent = s.suggestionSent;
    m_chips->set(model);

    // True once at least one word was matched or said wrongly. An alignment made up of missing
    // words alone, or an empty one, leaves it false, so such a take does not open the card by
    // itself.
    bool heard = false;
    if (s.alignment) {
        for (const AlignedWord &w : *s.alignment)
            heard = heard || w.mark != WordMark::missing;
    }
    // An empty script keeps the card hidden even when a translation exists and is switched on.
    // Otherwise, words heard in a take open the card although both chips are off.
    const bool cardShown = !script.isEmpty() && (s.scriptVisible || s.translationShown || heard);
    m_scriptCard->setVisible(cardShown);
    if (cardShown)
        refreshScript();

    const bool online = AppState::instance().online();
    m_offline->setVisible(!online);
    m_recorder->setVisible(online);

    // Recording outranks an earlier verdict, so a repeated take shows the stop face. With no
    // verdict, also while a take is being checked, the microphone stays.
    ShadowRecordButton::Face face = ShadowRecordButton::Face::microphone;
    if (s.recording)
        face = ShadowRecordButton::Face::stop;
    else if (s.passed)
        face = *s.passed ? ShadowRecordButton::Face::check : ShadowRecordButton::Face::cross;
    m_record->setFace(face);
    // Holds a text key, not the text itself; textFor() resolves it below. The order matters, since
    // a running or checking take must win over the verdict of an earlier one.
    QString status;
    if (s.recording)
        status = QStringLiteral("einb_listening");
    else if (s.checking)
        status = QStringLiteral("einb_checking");
    else if (!s.passed)
        status = QStringLiteral("einb_tap_record");
    else
        status = QStringLiteral("einb_retry_or_next");
    m_status->setText(textFor(status));
    m_levelBox->setVisible(s.recording);
    m_level->setValue(s.micLevel);
    // The label keeps its last text when the box is hidden. errorBoxText() and messageText()
    // therefore test visibility before they return anything.
    m_errorBox->setVisible(s.micErrorKey.has_value());
    if (s.micErrorKey)
        m_error->setText(textFor(*s.micErrorKey));
    m_message->setVisible(s.message.has_value());
    if (s.message)
        m_message->setText(*s.message);
    m_score->setVisible(s.percent.has_value());
    // A score without a verdict is drawn as not passed.
    if (s.percent)
        m_score->set(*s.percent, s.threshold(), s.passed.value_or(false));
    m_playMine->setVisible(s.takePath.has_value() && !s.recording);
}

void ShadowingExercise::refreshScript()
{
    const ShadowingExerciseState &s = *m_state;
    const bool showTranslation = s.translationShown && clipTranslation(s.clip());
    // Rebuilt only when what it shows changes: a level reading or a new speed keeps the words (and
    // a popup opened from one of them).
    QString signature = showTranslation ? QStringLiteral("t") : QStringLiteral("s");
    signature += s.scriptVisible ? QLatin1Char('v') : QLatin1Char('h');
    signature += s.lexicon ? QLatin1Char('l') : QLatin1Char('-');
    signature += s.passed ? QLatin1Char('p') : QLatin1Char('-');
    if (s.alignment) {
        for (const AlignedWord &w : *s.alignment)
            signature += markKey(w.mark);
    }
    if (signature == m_scriptSignature && m_scriptContent)
        return;
    m_scriptSignature = signature;
    // The old contents vanish at once but are deleted later from the event loop, so a mouse
    // handler still running in one of their words can finish first.
    if (m_scriptContent) {
        m_scriptContent->hide();
        m_scriptContent->deleteLater();
    }
    if (showTranslation) {
        // The dereference is valid because showTranslation already includes the check that a
        // translation exists.
        auto *label = kit::label(*clipTranslation(s.clip()), kWordSize, 800, appPalette().text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        m_scriptContent = label;
    } else {
        // A single CJK character anywhere in the script is enough to choose the Chinese view for
        // the whole of it.
        m_scriptContent = hasCjk(s.scriptText()) ? buildChineseScript() : buildScriptWords();
    }
    m_scriptBox->addWidget(m_scriptContent);
    m_scriptContent->show();
}

QList<QWidget *> ShadowingExercise::scriptPieces() const
{
    QList<QWidget *> out;
    // While the translation is shown, the content is a plain label without a layout, and the
    // result is an empty list.
    if (!m_scriptContent || !m_scriptContent->layout())
        return out;
    QLayout *l = m_scriptContent->layout();
    for (int i = 0; i < l->count(); ++i) {
        if (QWidget *w = l->itemAt(i)->widget())
            out << w;
    }
    return out;
}

QWidget *ShadowingExercise::buildScriptWords()
{
    const ShadowingExerciseState &s = *m_state;
    const Palette &pal = appPalette();
    const bool verdict = s.passed.has_value();
    QList<AlignedWord> words;
    if (s.alignment) {
        words = *s.alignment;
    } else {
        // Before the first take each token counts as missing, so script words and scored words go
        // through the same loop below.
        for (const QString &t : tokenizeWords(s.scriptText()))
            words.append({t, WordMark::missing});
    }
    QStringList doubt;
    // Going through QVariant also turns numbers into text; QJsonValue::toString() would give an
    // empty string for them. An absent list yields no doubtful words.
    for (const QJsonValue &v : s.clip().value(QStringLiteral("doubt")).toArray())
        doubt << v.toVariant().toString();
    const QSet<QString> doubtful = doubtKeys(doubt);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("scriptWords"));
    FlowLayout *flow = scriptFlow(box, 8);
    for (const AlignedWord &w : words) {
        // With the script hidden, the words heard so far appear one by one. Once there is a
        // verdict the missing ones are shown too, so the learner sees what was left out.
        if (!s.scriptVisible && w.mark == WordMark::missing && !verdict)
            continue;
        const bool isDoubt = w.mark == WordMark::missing && !verdict && doubtful.contains(doubtKey(w.text));
        const ScriptWordStyle style = scriptWordStyle(w.mark, verdict, isDoubt, false, pal);
        // The underline is passed as a number, so the order of the style's enumerators has to
        // match the codes ScriptWord draws: 0 none, 1 dotted, 2 wavy.
        auto *word = new ScriptWord(w.text, style.color, int(style.underline), {});
        const WordMark mark = w.mark;
        const QString text = w.text;
        // Set after construction because the callback needs the word itself as the popup's anchor.
        // The raw pointer holds, since the word owns the callback.
        word->setOnTap([this, word, text, mark] { tapWord(word, text, mark); });
        flow->addWidget(word);
    }
    return box;
}

QWidget *ShadowingExercise::buildChineseScript()
{
    const ShadowingExerciseState &s = *m_state;
    const Palette &pal = appPalette();
    const bool verdict = s.passed.has_value();
    const QString script = s.scriptText();
    // Marks of the CJK words alone, in script order. The loop below hands them out by position,
    // which relies on the alignment having one entry for each ideograph.
    QList<WordMark> zhMarks;
    if (s.alignment) {
        for (const AlignedWord &w : *s.alignment) {
            if (hasCjk(w.text))
                zhMarks.append(w.mark);
        }
    }
    QList<PhraseSegment> segments;
    if (s.lexicon) {
        segments = groupKnownPhrases(script, *s.lexicon);
    } else {
        // Until the lexicon arrives, each character is a segment of its own and unknown, so no
        // cell can be tapped. Its arrival changes the signature and brings a rebuild with grouped
        // phrases.
        for (const QChar ch : script)
            segments.append({QString(ch), false});
    }
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("chineseScript"));
    FlowLayout *flow = scriptFlow(box, 0);
    flow->setTopAligned(false);
    int p = 0;
    for (const PhraseSegment &seg : segments) {
        int n = 0;
        for (const QChar ch : seg.text)
            n += isCjkIdeograph(ch.unicode()) ? 1 : 0;
        // Spaces, punctuation and Latin text have no mark in zhMarks, so they are drawn plainly
        // and p does not move.
        if (n == 0) {
            auto *plain = kit::label(seg.text, kWordSize, 800, pal.text);
            flow->addWidget(plain);
            continue;
        }
        // Segments of 1, 2 and 1 ideographs take the slices (0, 1), (1, 2) and (3, 1). p must
        // advance before the continue below, or a hidden segment would pass its marks on to the
        // next one. Without an alignment the slice is empty.
        const QList<WordMark> marks = zhMarks.mid(p, n);
        p += n;
        // The test for an empty list is needed because all_of is true for an empty range.
        const bool allMissing
            = !marks.isEmpty() && std::all_of(marks.cbegin(), marks.cend(), [](WordMark m) { return m == WordMark::missing; });
        // A segment appears or stays hidden as a whole: before a verdict, missing and correct
        // together show both characters, while two missing ones wait for the verdict or for the
        // script to be switched on.
        const bool shown = s.scriptVisible || (s.alignment && (!allMissing || verdict));
        if (!shown)
            continue;
        // One mark stands for the whole segment, so its characters share a colour. The clip's
        // doubt list plays no part in this view.
        const std::optional<WordMark> mark = segmentMark(marks);
        const QColor color = scriptWordStyle(mark, verdict, false, true, pal).color;
        if (seg.known) {
            QString pinyin = textToPinyin(seg.text);
            // The pinyin of a known phrase is written as one word, so "nǐ hǎo" becomes "nǐhǎo".
            pinyin.remove(QLatin1Char(' '));
            const QString text = seg.text;
            auto *cell = new PinyinCell(text, pinyin, color, true, {});
            cell->setOnTap([this, text, cell] { tapPhrase(cell, text); });
            flow->addWidget(cell);
        } else {
            // An unknown segment is split into single characters. Their cells have no callback, so
            // they show pinyin but do not react to taps.
            for (const QChar ch : seg.text) {
                if (isCjkIdeograph(ch.unicode()))
                    flow->addWidget(pinyinCell(QString(ch), textToPinyin(QString(ch)), color, false));
                else
                    flow->addWidget(kit::label(QString(ch), kWordSize, 800, pal.text));
            }
        }
    }
    return box;
}

void ShadowingExercise::tapWord(QWidget *anchor, const QString &text, std::optional<WordMark> mark)
{
    const QString word = tappedWord(text);
    if (word.isEmpty() || !anchor)
        return;
    const bool verdict = m_state->passed.has_value();
    // A word said wrongly is spoken aloud on the tap. A missing one is spoken only after a
    // verdict, because before it the mark may just mean that nothing has been recorded yet.
    if (mark == WordMark::wrong || (mark == WordMark::missing && verdict))
        auto speaking = TtsService::instance().speak(word);
    WordPopupRequest request;
    request.contextSentence = m_state->scriptText();
    request.owner = this;
    const QString lang = asText(m_state->clip().value(QStringLiteral("lang")));
    if (!lang.isEmpty())
        request.lookupLanguage = lang;
    // The clip id goes along for the user's own videos alone; for other clips the field keeps its
    // default.
    if (m_state->isUserVideo())
        request.clipId = int(clipIdOf(m_state->clip()));
    // The anchor sits deep inside the script card, so its rectangle is converted to the
    // coordinates of this widget, which is passed as the popup's parent argument.
    showWordPopup(this, word, request, QRect(anchor->mapTo(this, QPoint()), anchor->size()));
}

void ShadowingExercise::tapPhrase(QWidget *anchor, const QString &segment)
{
    // Unlike tapWord(), this passes the segment on as it is, speaks nothing and sets neither a
    // lookup language nor a clip id.
    if (!anchor)
        return;
    WordPopupRequest request;
    request.contextSentence = m_state->scriptText();
    request.owner = this;
    showWordPopup(this, segment, request, QRect(anchor->mapTo(this, QPoint()), anchor->size()));
}

QString ShadowingExercise::statusText() const { return m_status->text(); }
// isVisibleTo(this) also works while the exercise itself is not on screen. It is false when the
// recorder around the box is hidden, so offline the result is empty.
QString ShadowingExercise::errorBoxText() const { return m_errorBox->isVisibleTo(this) ? m_error->text() : QString(); }
QString ShadowingExercise::messageText() const { return m_message->isVisibleTo(this) ? m_message->text() : QString(); }
