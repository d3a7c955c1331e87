#include "ui/speech/pronunciation_check.h"

#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "core/platform/audio_recorder.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

std::chrono::milliseconds g_pronAutoStop { 8000 };
bool g_pronMicExplained = false;

const QColor kPronIdle(0xC0, 0x84, 0xFC);
const QColor kPronRecording(0xFB, 0x71, 0x85);
const QColor kPronCorrect(0x58, 0xCC, 0x02);
const QColor kPronMissing(0xFB, 0xBF, 0x24);

QColor pronMarkColour(WordMark mark)
{
    switch (mark) {
    case WordMark::correct:
        return kPronCorrect;
    case WordMark::wrong:
        return kPronRecording;
    case WordMark::missing:
        break;
    }
    return kPronMissing;
}

QString pronNormalForm(const QString &text)
{
    static const QRegularExpression other(
        QStringLiteral("[^\\p{L}\\p{N}\\s]"), QRegularExpression::UseUnicodePropertiesOption);
    QString out = text.toLower();
    out.replace(QChar(0x00DF), QStringLiteral("ss"));
    out.remove(other);
    return out;
}

QStringList pronHanCharacters(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QStringList out;
    for (auto it = han.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

QStringList pronTargetWords(const QString &target, bool zh)
{
    if (zh)
        return pronHanCharacters(target);
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression letterOrDigit(
        QStringLiteral("[\\p{L}\\p{N}]"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (const QString &w : target.split(spaces, Qt::SkipEmptyParts)) {
        if (letterOrDigit.match(w).hasMatch())
            out << w;
    }
    return out;
}

QCoro::Task<void> cancelPronunciationRecording()
{
    try {
        co_await AudioRecorder::cancel();
    } catch (...) { }
}

// ---------------------------------------------------------------- the button

class PronunciationPill : public QWidget {
public:
    enum class Mode { idle, recording, busy };

    PronunciationPill(bool compact, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_compact(compact)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("pronButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(900);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toReal();
            update();
        });
    }

    void setState(Mode mode, const QString &text)
    {
        m_mode = mode;
        m_text = text;
        setAccessibleName(text);
        setEnabled(mode != Mode::busy);
        if (mode == Mode::busy && !kit::animationsOff())
            m_spin->start();
        else
            m_spin->stop();
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(labelFont());
        const int w = 2 * padX() + iconSide() + gap() + fm.horizontalAdvance(m_text);
        const int h = 2 * padY() + std::max(iconSide(), fm.height());
        return QSize(w, h);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = m_mode == Mode::recording ? kPronRecording : kPronIdle;
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath pill;
        pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p.fillPath(pill, kit::alpha(c, underMouse() && isEnabled() ? 0.18 : 0.12));
        p.strokePath(pill, QPen(kit::alpha(c, 0.5), 1.5));

        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QFontMetrics fm(labelFont());
        const int contentW = iconSide() + gap() + fm.horizontalAdvance(m_text);
        const qreal left = (width() - contentW) / 2.0;
        const qreal iconX = rtl ? left + contentW - iconSide() : left;
        const QRectF icon(iconX, (height() - iconSide()) / 2.0, iconSide(), iconSide());
        if (m_mode == Mode::busy) {
            p.save();
            p.translate(icon.center());
            p.rotate(m_angle);
            const qreal r = iconSide() * 0.36;
            p.setPen(QPen(c, m_compact ? 1.8 : 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 90 * 16, -270 * 16);
            p.restore();
        } else {
            kit::paintIcon(p, icon, m_mode == Mode::recording ? QStringLiteral("stop") : QStringLiteral("mic"), c);
        }
        p.setFont(labelFont());
        p.setPen(c);
        const qreal textX = rtl ? left : left + iconSide() + gap();
        p.drawText(
            QRectF(textX, 0, fm.horizontalAdvance(m_text) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && m_onTap)
            m_onTap();
        else
            QWidget::keyPressEvent(e);
    }

private:
    QFont labelFont() const { return kit::font(m_compact ? 12.5 : 14, 600); }
    int iconSide() const { return m_compact ? 15 : 19; }
    int gap() const { return m_compact ? 6 : 8; }
    int padX() const { return m_compact ? 12 : 18; }
    int padY() const { return m_compact ? 6 : 10; }

    bool m_compact;
    std::function<void()> m_onTap;
    Mode m_mode = Mode::idle;
    QString m_text;
    QVariantAnimation *m_spin;
    qreal m_angle = 0;
};

// ---------------------------------------------------------------- the marked words

// The target's words in their mark's colours, wrapped, always left to right.
class PronunciationWordRow : public QWidget {
public:
    PronunciationWordRow(bool zh, QWidget *parent)
        : QWidget(parent)
        , m_zh(zh)
    {
        setObjectName(QStringLiteral("pronWords"));
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }

    void setWords(const QList<AlignedWord> &words)
    {
        m_words = words;
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(layoutFor(w).height); }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(wordFont());
        int w = 0;
        for (const AlignedWord &word : m_words)
            w += fm.horizontalAdvance(word.text) + spacing();
        return QSize(std::max(0, w - spacing()), heightForWidth(std::max(1, w)));
    }
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width() > 0 ? width() : 200)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(wordFont());
        const Layout l = layoutFor(width());
        for (int i = 0; i < m_words.size(); ++i) {
            p.setPen(pronMarkColour(m_words.at(i).mark));
            p.drawText(l.rects.at(i), Qt::AlignLeft | Qt::AlignVCenter, m_words.at(i).text);
        }
    }

private:
    struct Layout {
        QList<QRectF> rects;
        qreal height = 0;
    };

    QFont wordFont() const { return kit::font(m_zh ? 21 : 16, 700); }
    int spacing() const { return m_zh ? 3 : 8; }

    // Lines filled left to right; each line centred in the width.
    Layout layoutFor(int width) const
    {
        Layout out;
        if (m_words.isEmpty())
            return out;
        const QFontMetrics fm(wordFont());
        const qreal lineH = fm.height();
        const qreal rowGap = 4;
        QList<QList<int>> lines { {} };
        QList<qreal> lineWidths { 0 };
        for (int i = 0; i < m_words.size(); ++i) {
            const qreal w = fm.horizontalAdvance(m_words.at(i).text);
            const qreal needed = lines.last().isEmpty() ? w : lineWidths.last() + spacing() + w;
            if (!lines.last().isEmpty() && needed > width) {
                lines.append(QList<int>());
                lineWidths.append(0);
            }
            lineWidths.last() = lines.last().isEmpty() ? w : lineWidths.last() + spacing() + w;
            lines.last().append(i);
        }
        out.rects.resize(m_words.size());
        qreal y = 0;
        for (int li = 0; li < lines.size(); ++li) {
            qreal x = std::max<qreal>(0, (width - lineWidths.at(li)) / 2);
            for (const int i : lines.at(li)) {
                const qreal w = fm.horizontalAdvance(m_words.at(i).text);
                out.rects[i] = QRectF(x, y, w + 1, lineH);
                x += w + spacing();
            }
            y += lineH + (li + 1 < lines.size() ? rowGap : 0);
        }
        out.height = y;
        return out;
    }

    bool m_zh;
    QList<AlignedWord> m_words;
};

} // namespace

// ---------------------------------------------------------------- rules

QString pronunciationTarget(const QString &text)
{
    static const QRegularExpression separator(
        QStringLiteral("\\s*[/;]\\s*"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression note(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    const QRegularExpressionMatch m = separator.match(out);
    if (m.hasMatch())
        out.truncate(m.capturedStart());
    out.replace(note, QStringLiteral(" "));
    out.replace(spaces, QStringLiteral(" "));
    return out.trimmed();
}

std::optional<QList<AlignedWord>> comparePronunciation(
    const QString &target, const QString &heard, const QString &language)
{
    const QString h = heard.trimmed();
    if (h.isEmpty())
        return std::nullopt;
    const bool zh = language == QLatin1String("zh");
    const QStringList words = pronTargetWords(target, zh);
    const QString expected = zh ? words.join(QLatin1Char(' ')) : pronNormalForm(words.join(QLatin1Char(' ')));
    const QString spoken = zh ? pronHanCharacters(h).join(QLatin1Char(' ')) : pronNormalForm(h);
    const QList<AlignedWord> aligned = alignWords(expected, spoken);
    QList<AlignedWord> out;
    out.reserve(aligned.size());
    for (qsizetype i = 0; i < aligned.size(); ++i)
        out.append(AlignedWord { i < words.size() ? words.at(i) : aligned.at(i).text, aligned.at(i).mark });
    return out;
}

bool pronunciationPassed(const QList<AlignedWord> &results)
{
    return !results.isEmpty() && std::all_of(results.cbegin(), results.cend(), isCorrectWord);
}

RecordingSettings pronunciationRecordingSettings()
{
    RecordingSettings s = RecordingSettings::wav();
    s.numChannels = 1;
    s.sampleRate = 16000;
    s.bitRate = 128000;
    return s;
}

// ---------------------------------------------------------------- control

std::chrono::milliseconds PronunciationCheck::autoStopLimit()
{
    return g_pronAutoStop;
}
void PronunciationCheck::setAutoStopLimit(std::chrono::milliseconds limit)
{
    g_pronAutoStop = limit;
}
bool PronunciationCheck::microphoneExplained()
{
    return g_pronMicExplained;
}
void PronunciationCheck::setMicrophoneExplainedForTest(bool explained)
{
    g_pronMicExplained = explained;
}

PronunciationCheck::PronunciationCheck(
    QString text, QString language, bool compact, std::function<void(bool)> onResult, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_target(pronunciationTarget(m_text))
    , m_language(std::move(language))
    , m_compact(compact)
    , m_onResult(std::move(onResult))
{
    setObjectName(QStringLiteral("pronunciationCheck"));
    m_autoStop.setSingleShot(true);
    connect(&m_autoStop, &QTimer::timeout, this, [this] {
        if (m_recording && !m_changing)
            stopAndCheck();
    });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(m_compact ? 6 : 8);
    if (m_target.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    m_button = new PronunciationPill(
        m_compact, [this] { tap(); }, this);
    col->addWidget(m_button, 0, Qt::AlignHCenter);
    m_words = new PronunciationWordRow(m_language == QLatin1String("zh"), this);
    col->addWidget(m_words);
    m_verdict = kit::label(QString(), m_compact ? 12.5 : 13.5, 600, kPronCorrect, this);
    m_verdict->setObjectName(QStringLiteral("pronVerdict"));
    m_verdict->setAlignment(Qt::AlignCenter);
    m_verdict->setWordWrap(true);
    col->addWidget(m_verdict);
    m_heardLine = kit::label(QString(), 12, 400, appPalette().textMuted, this);
    m_heardLine->setObjectName(QStringLiteral("pronHeard"));
    m_heardLine->setAlignment(Qt::AlignCenter);
    m_heardLine->setWordWrap(true);
    col->addWidget(m_heardLine);
    m_messageLine = kit::label(QString(), m_compact ? 12.5 : 13, 500, QColor(), this);
    m_messageLine->setObjectName(QStringLiteral("pronMessage"));
    m_messageLine->setAlignment(Qt::AlignCenter);
    m_messageLine->setWordWrap(true);
    col->addWidget(m_messageLine);
    refresh();
}

PronunciationCheck::~PronunciationCheck()
{
    m_autoStop.stop();
    // A recording of a control that is gone would run on with nobody to stop it.
    if (m_recording)
        cancelPronunciationRecording();
}

QString PronunciationCheck::buttonText() const
{
    if (m_busy)
        return textFor(QStringLiteral("pron_checking"));
    return textFor(m_recording ? QStringLiteral("pron_stop") : QStringLiteral("pron_cta"));
}

void PronunciationCheck::tap()
{
    if (m_target.isEmpty() || m_busy || m_changing)
        return;
    if (!m_recording)
        start();
    else
        stopAndCheck();
}

QCoro::Task<void> PronunciationCheck::start()
{
    QPointer<PronunciationCheck> self(this);
    m_changing = true;
    if (!g_pronMicExplained) {
        const bool confirmed = co_await confirmDialog(this, textFor(QStringLiteral("einb_mic_title")),
            textFor(QStringLiteral("einb_mic_body")), false, textFor(QStringLiteral("einb_mic_ok")));
        if (!self)
            co_return;
        if (!confirmed) {
            m_changing = false;
            co_return;
        }
        g_pronMicExplained = true;
    }

    bool allowed = false;
    bool started = false;
    bool failed = false;
    try {
        allowed = co_await AudioRecorder::hasPermission();
        if (allowed && self) {
            const RecordingSettings settings = pronunciationRecordingSettings();
            co_await AudioRecorder::start(
                AudioRecorder::newRecordingPath(QStringLiteral("qv_pron_"), settings), settings);
            started = true;
        }
    } catch (...) {
        failed = true;
    }
    if (!self) {
        if (started)
            co_await cancelPronunciationRecording();
        co_return;
    }
    m_changing = false;
    if (failed || !allowed) {
        m_message = textFor(failed ? QStringLiteral("einb_err_other") : QStringLiteral("einb_err_denied"));
        refresh();
        co_return;
    }
    m_autoStop.start(g_pronAutoStop);
    m_recording = true;
    m_message.reset();
    m_results.reset();
    m_heard.clear();
    refresh();
}

QCoro::Task<QString> transcribeSpeech(QString filePath, QString language)
{
    ApiFields fields;
    fields.append({ QStringLiteral("language"), language });
    const QJsonValue data
        = co_await apiUploadFile(QStringLiteral("shadow_transcribe"), fields, QStringLiteral("audio"), filePath);
    co_return asText(asJsonMapOrEmpty(data).value(QStringLiteral("text"))).trimmed();
}

QCoro::Task<void> PronunciationCheck::stopAndCheck()
{
    QPointer<PronunciationCheck> self(this);
    m_autoStop.stop();
    m_changing = true;
    std::optional<QString> path;
    try {
        path = co_await AudioRecorder::stop();
    } catch (...) { }
    if (!self) {
        if (path)
            QFile::remove(*path);
        co_return;
    }
    m_changing = false;
    m_recording = false;
    if (!path || path->isEmpty()) {
        m_message = textFor(QStringLiteral("einb_err_other"));
        refresh();
        co_return;
    }
    m_busy = true;
    refresh();

    const QString file = *path;
    QString heard;
    bool answered = false;
    QString failure;
    try {
        heard = co_await transcribeSpeech(file, m_language);
        answered = true;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The recording never outlives its check, also when the control closed meanwhile.
    QFile::remove(file);
    if (!self)
        co_return;
    if (answered)
        showComparison(heard);
    else
        m_message = failure;
    m_busy = false;
    refresh();
    if (answered && m_results && m_onResult)
        m_onResult(pronunciationPassed(*m_results));
}

void PronunciationCheck::showComparison(const QString &heard)
{
    const auto results = comparePronunciation(m_target, heard, m_language);
    if (!results) {
        m_message = textFor(QStringLiteral("einb_check_empty"));
        return;
    }
    m_results = results;
    m_heard = heard;
    m_message.reset();
}

void PronunciationCheck::refresh()
{
    if (!m_button)
        return;
    auto *pill = static_cast<PronunciationPill *>(m_button);
    const auto mode = m_busy ? PronunciationPill::Mode::busy
                             : (m_recording ? PronunciationPill::Mode::recording : PronunciationPill::Mode::idle);
    pill->setState(mode, buttonText());

    const bool hasResults = m_results.has_value();
    static_cast<PronunciationWordRow *>(m_words)->setWords(hasResults ? *m_results : QList<AlignedWord>());
    m_words->setVisible(hasResults);
    const bool passed = hasResults && pronunciationPassed(*m_results);
    m_verdict->setVisible(hasResults);
    m_verdict->setText(textFor(passed ? QStringLiteral("pron_pass") : QStringLiteral("pron_retry")));
    QPalette vp = m_verdict->palette();
    vp.setColor(QPalette::WindowText, passed ? kPronCorrect : kPronMissing);
    m_verdict->setPalette(vp);
    const bool showHeard = hasResults && !passed && !m_heard.isEmpty();
    m_heardLine->setVisible(showHeard);
    // Left to right in every UI language: the marks fix the line's direction and keep the colon
    // after a right-to-left label.
    const QChar ltrMark(0x200E);
    m_heardLine->setText(ltrMark + textFor(QStringLiteral("pron_heard")) + ltrMark + QStringLiteral(": ") + m_heard);

    m_messageLine->setVisible(m_message.has_value());
    m_messageLine->setText(m_message.value_or(QString()));
    QPalette mp = m_messageLine->palette();
    mp.setColor(QPalette::WindowText, isLightTheme() ? QColor(0x9A, 0x5B, 0x0B) : QColor(0xFD, 0xE6, 0x8A));
    m_messageLine->setPalette(mp);
    updateGeometry();
}
