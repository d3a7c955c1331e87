/*
 * Turns the chat log of a story run into a recap with two cards: the answers that had a better
 * option, and the phrases the learner can tick and save. The state's constructor filters the log
 * into these two lists once; toggle() and save() then change the selection, the busy flag and the
 * save result, and announce it with changed(). The page answers that signal, and a change of the
 * UI language, by discarding its widgets and building the cards again from the state. What must
 * survive a redraw therefore belongs in the state and not in a widget.
 */
#include "lessons/stories/story_recap_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/ui_language_state.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// QColor ignores the alpha byte of a plain RGB number, so this colour is opaque; translucent
// shades are made with kit::alpha or the four-number form.
const QColor recapPink(0xF472B6);

// A missing or null value becomes an explicit JSON null and anything else becomes text, so a saved
// phrase has the same keys whatever its line contained.
QJsonValue recapValue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(asText(v));
}

// The translation for the UI language: fa in Persian, en otherwise.
QString recapTranslation(const QJsonObject &line)
{
    return asText(line.value(uiLang() == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
}

// learned wins over uiDirection: text in the learned language runs left to right even when the
// interface is Persian, while uiDirection turns a label round for Persian only.
QLabel *recapLabel(
    const QString &text, qreal size, int weight, const QColor &colour, bool learned = false, bool uiDirection = false)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    if (learned) {
        l->setLayoutDirection(Qt::LeftToRight);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (uiDirection && uiLang() == Lang::fa) {
        // The leading edge of a right-to-left label is its right one.
        l->setLayoutDirection(Qt::RightToLeft);
        l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    }
    return l;
}

// A coloured box around a column.
class RecapBox : public QWidget {
public:
    // An invalid border colour, such as a default QColor(), means a box without an outline.
    RecapBox(QColor fill, QColor border, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fill(fill)
        , m_border(border)
    { }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        // The half-pixel inset puts the middle of the 1 px pen inside the widget; on the bare
        // rectangle, half of the outline would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the box cancels the tap. The callback may rebuild the page and take
        // this box out of it, so nothing here uses the box after the call.
        if (onTap && rect().contains(e->position().toPoint()))
            onTap();
    }

private:
    QColor m_fill, m_border;
};

// The strike-through of the learner's weaker line.
class RecapStruckLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // The text is painted first so that the strokes lie over it.
        QLabel::paintEvent(e);
        QPainter p(this);
        p.setPen(QPen(kit::alpha(QColor(0xFB7185), 0.7), 2));
        const QFontMetrics fm(font());
        // The number of strokes comes from the height: 40 px with a line spacing of 18 gives 2.
        // The inner max avoids a division by zero, and the outer one keeps a stroke on a label
        // lower than one line.
        const int lines = std::max(1, height() / std::max(1, fm.lineSpacing()));
        for (int i = 0; i < lines; ++i) {
            // With a spacing of 18 and an ascent of 14 the strokes lie 8.68 and 26.68 px below the
            // top of the contents, roughly through the middle of the letters.
            const qreal y = contentsRect().top() + fm.lineSpacing() * i + fm.ascent() * 0.62;
            // A text 80 px wide gets a stroke of 82 px; a wrapped text is wider than its label, so
            // its strokes end at the label's width.
            p.drawLine(QPointF(0, y), QPointF(std::min(width(), fm.horizontalAdvance(text()) + 2), y));
        }
    }
};

} // namespace

// Goes through the log once, looking only at the learner's answers. A best answer offers its own
// line as a phrase, a weaker one offers its better option, and an answer with neither offers
// nothing.
StoryRecapPageState::StoryRecapPageState(
    QList<StoryChatEntry> log, qint64 storyId, QString level, QString firstName, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_log(std::move(log))
    , m_storyId(storyId)
    , m_level(std::move(level))
    , m_screen(screen)
{
    QSet<QString> keys;
    for (const StoryChatEntry &e : m_log) {
        if (e.speaker != QLatin1String("A"))
            continue;
        // An answer without a better option is left out even if it was rated badly. buildReview()
        // relies on this and reads better without testing it.
        if (e.rating.value_or(QString()) != QLatin1String("ok") && e.better)
            m_reviewed.append(e);
        const std::optional<QJsonObject> candidate = e.best ? std::optional<QJsonObject>(e.line) : e.better;
        if (!candidate)
            continue;
        const QString key = asText(candidate->value(QStringLiteral("t")));
        // Phrases are told apart by their learned text alone. The first one wins, so a line that
        // was offered twice keeps the prompt of its first appearance as context.
        if (keys.contains(key))
            continue;
        // A line personalised with the learner's own name is no phrase to learn.
        if (!firstName.isEmpty() && key.contains(firstName))
            continue;
        keys.insert(key);
        m_phrases.append({ e.prompt, *candidate });
    }
    // Every phrase starts out ticked, so the learner removes the unwanted ones.
    for (int i = 0; i < m_phrases.size(); ++i)
        m_selected.insert(i);
}

void StoryRecapPageState::toggle(int phrase)
{
    // Once a result is there the selection is fixed, so it keeps matching what was saved.
    if (m_saveResult || phrase < 0 || phrase >= m_phrases.size())
        return;
    if (!m_selected.remove(phrase))
        m_selected.insert(phrase);
    Q_EMIT changed();
}

QJsonObject StoryRecapPageState::saveBody() const
{
    QJsonArray phrases;
    // Walking the phrases rather than the selection keeps the order of the chat, whatever order
    // the ticks were made in.
    for (int i = 0; i < m_phrases.size(); ++i) {
        if (!m_selected.contains(i))
            continue;
        const StoryPhrase &p = m_phrases.at(i);
        // A phrase without a prompt gets an empty object here, so both of its context fields are
        // sent as null.
        const QJsonObject ctx = p.context.value_or(QJsonObject());
        phrases.append(QJsonObject { { QStringLiteral("t"), recapValue(p.phrase, "t") },
            { QStringLiteral("en"), recapValue(p.phrase, "en") }, { QStringLiteral("fa"), recapValue(p.phrase, "fa") },
            { QStringLiteral("ctx"), recapValue(ctx, "t") }, { QStringLiteral("ctx_fa"), recapValue(ctx, "fa") } });
    }
    return QJsonObject { { QStringLiteral("action"), QStringLiteral("save_phrases") },
        { QStringLiteral("id"), m_storyId }, { QStringLiteral("level"), m_level },
        { QStringLiteral("phrases"), phrases } };
}

QCoro::Task<void> StoryRecapPageState::save()
{
    if (!canSave())
        co_return;
    // Built before the wait, so a tick changed while the request runs does not alter what is sent.
    const QJsonObject body = saveBody();
    QPointer<StoryRecapPageState> self(this);
    m_busy = true;
    // This rebuilds the page and discards the very button that started the save. The coroutine can
    // go on because it belongs to the state, not to the button.
    Q_EMIT changed();
    const QString storiesAction = QStringLiteral("stories");
    try {
        const QJsonValue data = co_await ApiClient::instance().post(storiesAction, body);
        if (!self || m_closed)
            co_return;
        // The presence of a result is what makes buildPhrases() replace the button with the saved
        // note.
        m_saveResult = storyMap(data);
        lightTapFeedback();
    } catch (...) {
        if (!self || m_closed)
            co_return;
        // No result is stored after a failure and the selection stays as it was, so the ticks are
        // still there for another try.
        showApiError(m_screen, std::current_exception());
    }
    // Reached after success and failure alike; only a closed or destroyed state leaves earlier.
    m_busy = false;
    Q_EMIT changed();
}

// The page is both the screen on which errors are shown and the parent of the state, which is
// therefore deleted along with it.
StoryRecapPage::StoryRecapPage(
    QList<StoryChatEntry> log, qint64 storyId, QString level, QString firstName, QWidget *parent)
    : QWidget(parent)
    , m_state(new StoryRecapPageState(std::move(log), storyId, std::move(level), std::move(firstName), this, this))
{
    setObjectName(QStringLiteral("storyRecap"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(12);
    connect(m_state, &StoryRecapPageState::changed, this, &StoryRecapPage::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &StoryRecapPage::rebuild);
    // changed() reports only later changes, so the first build has to be called directly.
    rebuild();
}

StoryRecapPage::~StoryRecapPage()
{
    // As a child object the state is destroyed only after this body has run, so it is closed here
    // while the page still exists.
    m_state->close();
}

void StoryRecapPage::rebuild()
{
    while (QLayoutItem *item = m_box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Out of the tree now (a tap on it may still be running), deleted later.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands over the layout item but not its widget, so the two are freed separately.
        delete item;
    }
    // The review card is present even with nothing to review, as it then shows a text saying so;
    // the phrases card is left out when there are no phrases.
    m_box->addWidget(buildReview());
    if (!m_state->phrases().isEmpty())
        m_box->addWidget(buildPhrases());
}

QWidget *StoryRecapPage::buildReview()
{
    const bool light = isLightTheme();
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(recapLabel(textFor(QStringLiteral("stories_recap_title")), 16, 900, pal.text));
    if (m_state->reviewed().isEmpty()) {
        QLabel *none = recapLabel(
            textFor(QStringLiteral("stories_recap_none")), 13.5, 700, light ? QColor(0x3E9D47) : QColor(0x86EFAC));
        none->setObjectName(QStringLiteral("recapNone"));
        col->addWidget(none);
    }
    const Lang ui = uiLang();
    for (const StoryChatEntry &e : m_state->reviewed()) {
        auto *box = new RecapBox(light ? QColor(0xFFF1F2) : QColor(0, 0, 0, 66), light ? QColor(0xFECDD3) : QColor());
        box->setObjectName(QStringLiteral("recapReview"));
        auto *b = new QVBoxLayout(box);
        b->setContentsMargins(12, 10, 12, 10);
        b->setSpacing(4);
        // An answer given before any partner line has no prompt, and its box then starts with the
        // learner's own line.
        if (e.prompt)
            b->addWidget(recapLabel(QStringLiteral("“%1”").arg(asText(e.prompt->value(QStringLiteral("t")))), 11.5, 500,
                pal.textMuted, true));
        b->addWidget(recapLabel(
            lookupText(ui, QStringLiteral("stories_recap_you")), 11, 800, light ? QColor(0xBE123C) : QColor(0xFDA4AF)));
        // This label is not made by recapLabel(), so wrapping, font, direction and colour are set
        // by hand. Plain text is set because a QLabel otherwise guesses from the content whether
        // to read it as rich text.
        auto *yours = new RecapStruckLabel(asText(e.line.value(QStringLiteral("t"))));
        yours->setTextFormat(Qt::PlainText);
        yours->setFont(kit::font(13.5, 800));
        yours->setWordWrap(true);
        yours->setLayoutDirection(Qt::LeftToRight);
        yours->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette yp = yours->palette();
        // WindowText is the palette role a QLabel draws its text with.
        yp.setColor(QPalette::WindowText, pal.text);
        yours->setPalette(yp);
        b->addWidget(yours);
        const QColor green = light ? QColor(0x15803D) : QColor(0x86EFAC);
        b->addWidget(recapLabel(lookupText(ui, QStringLiteral("stories_recap_better")), 11, 800, green));
        QLabel *better = recapLabel(asText(e.better->value(QStringLiteral("t"))), 15, 900, green, true);
        better->setObjectName(QStringLiteral("recapBetter"));
        b->addWidget(better);
        const QString pinyin = asText(e.better->value(QStringLiteral("p")));
        if (!pinyin.isEmpty())
            b->addWidget(recapLabel(pinyin, 11.5, 500, pal.textMuted, true));
        const QString translation = recapTranslation(*e.better);
        if (!translation.isEmpty())
            b->addWidget(recapLabel(translation, 11.5, 500, pal.textMuted, false, true));
        if (e.tip) {
            const QString tip = asText(e.tip->value(ui == Lang::fa ? QStringLiteral("fa") : QStringLiteral("en")));
            b->addWidget(recapLabel(
                QStringLiteral("💡 ") + tip, 12, 600, light ? QColor(0x92400E) : QColor(0xFEF3C7), false, true));
        }
        col->addWidget(box);
    }
    return new WordGameCard(content, recapPink);
}

// The save result decides the form of the card: until there is one, the rows can be tapped and a
// save button follows; afterwards the rows are fixed and a note takes the button's place.
QWidget *StoryRecapPage::buildPhrases()
{
    const bool light = isLightTheme();
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("recapPhrases"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(recapLabel(textFor(QStringLiteral("stories_phrases_title")), 16, 900, pal.text));
    col->addWidget(recapLabel(textFor(QStringLiteral("stories_phrases_sub")), 12.5, 500, pal.textMuted));
    const bool saved = m_state->saveResult().has_value();
    for (int i = 0; i < m_state->phrases().size(); ++i) {
        const StoryPhrase &phrase = m_state->phrases().at(i);
        const bool on = m_state->selected().contains(i);
        auto *row = new RecapBox(
            on ? kit::alpha(recapPink, 0.15) : (light ? QColor(0xF3F1FB) : QColor(0, 0, 0, 66)), QColor());
        row->setObjectName(QStringLiteral("recapPhrase"));
        row->setProperty("selected", on);
        if (!saved) {
            // Capturing the index is enough, because the phrase list does not change after the
            // state's constructor and a toggle builds new rows.
            row->onTap = [this, i] { m_state->toggle(i); };
            row->setCursor(Qt::PointingHandCursor);
        }
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(10, 8, 10, 8);
        h->setSpacing(10);
        auto *box
            = new IconView(on ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank"), recapPink, 22);
        // Lets the mouse through to the row, which handles the tap for its whole area; the labels
        // get the same setting below.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(box, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(recapLabel(asText(phrase.phrase.value(QStringLiteral("t"))), 13.5, 800, pal.text, true));
        const QString pinyin = asText(phrase.phrase.value(QStringLiteral("p")));
        if (!pinyin.isEmpty())
            texts->addWidget(recapLabel(pinyin, 11.5, 500, pal.textMuted, true));
        const QString translation = recapTranslation(phrase.phrase);
        if (!translation.isEmpty())
            texts->addWidget(recapLabel(translation, 11.5, 500, pal.textMuted, false, true));
        h->addLayout(texts, 1);
        // Must come after addLayout(): only then do the labels become children of the row, where
        // findChildren() can find them.
        for (QLabel *l : row->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(row);
    }
    if (!saved) {
        const bool enabled = m_state->canSave();
        auto *button = GameButton::green(
            textFor(QStringLiteral("stories_phrases_save"),
                { { QStringLiteral("n"), localizeDigits(int(m_state->selected().size())) } }),
            enabled ? std::function<void()>([this] { auto run = m_state->save(); }) : std::function<void()>(), true);
        button->setObjectName(QStringLiteral("recapSave"));
        button->setEnabled(enabled);
        if (!enabled) {
            auto *fade = new QGraphicsOpacityEffect(button);
            fade->setOpacity(0.5);
            // The button takes ownership of the effect, which draws it at half strength while
            // saving is not possible.
            button->setGraphicsEffect(fade);
        }
        col->addWidget(button);
    } else {
        const QJsonObject &result = *m_state->saveResult();
        QString text = textFor(QStringLiteral("stories_phrases_saved"),
            { { QStringLiteral("n"), localizeDigits(qint64(asInt(result.value(QStringLiteral("saved"))))) } });
        const qint64 skipped = asInt(result.value(QStringLiteral("skipped")));
        // With 3 saved and 1 skipped the note has two parts joined by a space; with 0 skipped, or
        // no such value, it gives only the number saved.
        if (skipped >= 1)
            text += QLatin1Char(' ')
                + textFor(
                    QStringLiteral("stories_phrases_dupes"), { { QStringLiteral("n"), localizeDigits(skipped) } });
        auto *done = new RecapBox(kit::alpha(QColor(0x22C55E), 0.2), QColor());
        auto *d = new QVBoxLayout(done);
        d->setContentsMargins(12, 10, 12, 10);
        QLabel *line = recapLabel(text, 13, 800, light ? QColor(0x166534) : QColor(0xBBF7D0));
        line->setAlignment(Qt::AlignCenter);
        line->setObjectName(QStringLiteral("recapSaved"));
        d->addWidget(line);
        col->addWidget(done);
    }
    return new WordGameCard(content, recapPink);
}
