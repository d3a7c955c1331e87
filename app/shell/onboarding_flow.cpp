/*
 * Runs the three-page first-start flow (app language, language to learn, level), with
 * OnboardingFlowState holding the choices and OnboardingFlow drawing them. A tap on a card or
 * button calls a method of the state, which emits changed(); OnboardingFlow::refresh then compares
 * a signature of the page with the last one and rebuilds the page only when its content differs.
 * The UI language and the learning language are written to the app-wide state at once, while the
 * level waits in the state object until finish(). Changes of the app state lead into the same
 * refresh, so the view needs no other update path.
 */
#include "shell/onboarding_flow.h"

#include "shell/app_gate.h"
#include "shell/app_root.h"
#include "shell/learn_lang_chooser_page.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/learn_lang_flag.h"
#include "ui/painters/onboarding_mascot.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

// ---------------------------------------------------------------- state

OnboardingFlowState::OnboardingFlowState(std::function<void()> onDone, QObject *parent)
    : QObject(parent), m_onDone(std::move(onDone))
{
}

// Each entry holds the code, the language's own name and its English name. The code does double
// duty: it names the card (option_<code>) and is compared with selectedUiCode() to mark the
// selection, so it must be spelled as that method returns it.
const QList<OnboardingFlowState::UiOption> &OnboardingFlowState::uiOptions()
{
    static const QList<UiOption> options = {
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch"), QStringLiteral("German")},
        {QStringLiteral("fa"), QStringLiteral("فارسی"), QStringLiteral("Persian")},
        {QStringLiteral("zh"), QStringLiteral("中文"), QStringLiteral("Chinese")},
        {QStringLiteral("ar"), QStringLiteral("العربية"), QStringLiteral("Arabic")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी"), QStringLiteral("Hindi")},
    };
    return options;
}

const QList<LearnLang> &OnboardingFlowState::learnOptions()
{
    static const QList<LearnLang> options = {LearnLang::de, LearnLang::zh, LearnLang::en, LearnLang::tr};
    return options;
}

QString OnboardingFlowState::title(int page)
{
    switch (page) {
    case 0:
        return uiText("منو و برنامه به چه زبانی باشد؟", "Which language should the app speak?",
                      "In welcher Sprache soll die App sein?");
    case 1:
        return uiText("کدام زبان را می‌خواهی یاد بگیری؟", "Which language do you want to learn?",
                      "Welche Sprache möchtest du lernen?");
    default:
        return uiText("سطح تو چیست؟", "What is your level?", "Was ist dein Niveau?");
    }
}

QString OnboardingFlowState::subtitle(int page)
{
    switch (page) {
    case 0:
        return uiText("بعداً هر وقت خواستی از تنظیمات عوضش کن.", "You can change it later in settings.",
                      "Du kannst das später in den Einstellungen ändern.");
    case 1:
        return uiText("می‌توانی بعداً زبان دیگری هم اضافه کنی.", "You can add another one later.",
                      "Du kannst später weitere hinzufügen.");
    default:
        return uiText("تا تمرین‌ها دقیقاً مناسب تو باشند.", "So every exercise fits you.", "Damit jede Übung zu dir passt.");
    }
}

QString OnboardingFlowState::nextLabel(int page)
{
    if (page < 2)
        return uiText("ادامه", "Continue", "Weiter");
    return uiText("شروع کنیم", "Let's go", "Los geht's");
}

QString OnboardingFlowState::placementLabel()
{
    return uiText("مطمئن نیستم؛ آزمون تعیین سطح", "Not sure? Take the placement test", "Unsicher? Einstufungstest machen");
}

QString OnboardingFlowState::levelTitle(const QString &code)
{
    if (code == QLatin1String("A1"))
        return uiText("تازه شروع می‌کنم", "I'm just starting", "Ich fange gerade an");
    if (code == QLatin1String("A2"))
        return uiText("چیزهای پایه را بلدم", "I know the basics", "Ich kenne die Grundlagen");
    if (code == QLatin1String("B1"))
        return uiText("می‌توانم مکالمهٔ ساده کنم", "I can hold a simple conversation", "Ich kann einfache Gespräche führen");
    if (code == QLatin1String("B2"))
        return uiText("نسبتاً روان هستم", "I'm fairly fluent", "Ich spreche ziemlich flüssig");
    if (code == QLatin1String("C1"))
        return uiText("پیشرفته‌ام", "I'm advanced", "Ich bin fortgeschritten");
    // A code without a text of its own, such as C2, is shown as it stands.
    return code;
}

// Chinese levels are shown on the HSK scale by their position in the CEFR list: A1 is at index 0
// and gives HSK 1, B2 at index 3 gives HSK 4. A code outside the list comes back unchanged, and so
// does every code for the other languages.
QString OnboardingFlowState::levelBadge(const QString &code, LearnLang lang)
{
    if (lang != LearnLang::zh)
        return code;
    static const QStringList cefr = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                     QStringLiteral("B2"), QStringLiteral("C1"), QStringLiteral("C2")};
    const int i = int(cefr.indexOf(code));
    return i < 0 ? code : QStringLiteral("HSK %1").arg(i + 1);
}

// An overlay language takes precedence over the base language. The choice is not stored in this
// object; it is read back from UiLanguageState each time, so a change made elsewhere also moves
// the selected card.
QString OnboardingFlowState::selectedUiCode() const
{
    const UiLanguageState &ui = UiLanguageState::instance();
    return ui.overlayCode().isEmpty() ? langName(ui.lang()) : ui.overlayCode();
}

// Falls back step by step: the pick made in this flow, then the signed-in user's language, then
// the guest's, then German. The local pick comes first because pickLearnLang writes to the app
// state asynchronously, and the card should be marked without waiting for that.
LearnLang OnboardingFlowState::selectedLearnLang() const
{
    if (m_learnLang)
        return *m_learnLang;
    const AppState &s = readAppState();
    if (s.user())
        return s.user()->learnLang();
    return s.guestLearnLang().value_or(LearnLang::de);
}

// Follows the app state's current language, not m_learnLang. After a pick the list can therefore
// change a little later, once the app state has taken the language over; pageSignature includes
// the list so that the page is then rebuilt.
QStringList OnboardingFlowState::levelOptions() const
{
    const AppState &s = readAppState();
    return s.allowedLevels(s.currentLearnLang());
}

bool OnboardingFlowState::canGoNext() const
{
    if (m_busy)
        return false;
    // The first two pages always have a selection to fall back on, so only the last one needs a
    // choice. An empty level stands for the placement test and does not count as a chosen level
    // here.
    return m_page < 2 || (m_level && !m_level->isEmpty());
}

// Counts rather than signals a cheer: the view compares the count with the last one it played, so
// further refreshes for other reasons do not replay it.
void OnboardingFlowState::cheer()
{
    ++m_cheer;
    Q_EMIT changed();
}

void OnboardingFlowState::pickUiLanguage(const QString &code)
{
    cheer();
    setUiLanguage(code);
}

// The pick shows at once from m_learnLang, while the app state is updated in the background. A
// level chosen earlier is dropped because the allowed levels depend on the language; the user has
// to choose again on the last page.
void OnboardingFlowState::pickLearnLang(LearnLang lang)
{
    cheer();
    m_learnLang = lang;
    m_level.reset();
    Q_EMIT changed();
    // The lambda captures nothing and takes the language as a parameter on purpose. The coroutine
    // may still be suspended when this function returns and the closure is gone; parameters are
    // copied into the coroutine frame, whereas captures would be left dangling.
    auto apply = [](LearnLang l) -> QCoro::Task<void> {
        try {
            co_await readAppState().setLearnLang(l, true);
        } catch (...) {
            // The app state reports its own failures; the flow goes on.
        }
    };
    // Dropping a QCoro task does not cancel it: the coroutine has already started and runs on to
    // its end after this variable is destroyed.
    auto task = apply(lang);
}

void OnboardingFlowState::pickLevel(const QString &code)
{
    cheer();
    m_level = code;
    Q_EMIT changed();
}

// Ends the flow from the last page without a level. m_level then holds a value that is an empty
// string, which differs from having no value at all: finish() reads the first as a wish for the
// placement test and the second as no choice.
void OnboardingFlowState::choosePlacement()
{
    if (m_busy)
        return;
    m_level = QString();
    Q_EMIT changed();
    auto task = finish();
}

// Moves from page 0 to 1 to 2, and on page 2 finishes instead, so m_page never passes 2 here. The
// check of canGoNext() is repeated in case a press arrives from a button built before the state
// changed.
void OnboardingFlowState::next()
{
    if (!canGoNext())
        return;
    if (m_page < 2) {
        ++m_page;
        Q_EMIT changed();
        return;
    }
    auto task = finish();
}

// Going back keeps the picks; only a new learning language clears the level.
void OnboardingFlowState::back()
{
    if (m_busy || m_page == 0)
        return;
    --m_page;
    Q_EMIT changed();
}

// Saves the level, marks the user as onboarded and then calls the completion callback. m_finished
// lets the body run once, however often the buttons are pressed, and m_busy blocks next, back and
// the placement choice while the app state is at work; neither is cleared here.
QCoro::Task<void> OnboardingFlowState::finish()
{
    if (m_finished)
        co_return;
    m_finished = true;
    AppState &state = readAppState();
    m_busy = true;
    Q_EMIT changed();
    // The object may be destroyed while the coroutine is suspended in markOnboarded(). Whatever is
    // needed afterwards is therefore either a local copy, like the level, or reached through this
    // pointer.
    QPointer<OnboardingFlowState> self(this);
    const std::optional<QString> level = m_level;
    if (level && !level->isEmpty())
        state.setCurrentLevel(*level);
    co_await state.markOnboarded();
    // Set before the callback so that code run by it already finds the right value. No level or a
    // real one such as B1 gives false; only the empty level from choosePlacement() gives true.
    openPlacementAfterOnboarding = level && level->isEmpty();
    if (self && self->m_onDone) {
        // Called through a copy because the callback may tear down the flow, and with it this
        // object and its m_onDone, while it is still running.
        auto done = self->m_onDone;
        done();
    }
}

// ---------------------------------------------------------------- progress segments

class OnboardingProgress : public QWidget {
public:
    // m_page is the target and m_shown the position drawn, which moves towards it through
    // fractions during the animation.
    explicit OnboardingProgress(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("onboardingProgress"));
        setFixedHeight(6);
        m_anim = new QVariantAnimation(this);
        m_anim->setDuration(300);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_shown = v.toReal();
            update();
        });
    }
    void setPage(int page)
    {
        // refresh() calls this on every change, so nothing happens when the bar already rests on
        // the page.
        if (page == m_page && m_shown == page)
            return;
        m_page = page;
        if (kit::animationsOff()) {
            m_shown = page;
            update();
            return;
        }
        m_anim->stop();
        // Starts from the position now on screen, not from the old page, so a quick second step
        // continues smoothly instead of jumping.
        m_anim->setStartValue(m_shown);
        m_anim->setEndValue(qreal(page));
        m_anim->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const qreal gap = 6;
        // Three segments share the width left by two gaps: at a width of 420 each is 136 wide, and
        // the second starts at 142. In a right-to-left layout the positions are counted from the
        // right edge, so the first segment starts at 284.
        const qreal w = (width() - 2 * gap) / 3.0;
        for (int j = 0; j < 3; ++j) {
            // A segment fades into the accent colour as the page reaches it.
            const qreal on = qBound<qreal>(0, m_shown - j + 1, 1);
            // The strength comes from the clamp above. Halfway from page 0 to page 1 m_shown is
            // 0.5, which gives 1 for the first segment, 0.5 for the second and 0 for the third; on
            // page 0 the first is already full.
            const QColor colour = kit::blend(kit::alpha(pal.accent, on), pal.border);
            const qreal x = layoutDirection() == Qt::RightToLeft ? width() - (j + 1) * w - j * gap : j * (w + gap);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(x, 0, w, height()), 3, 3);
        }
    }

private:
    int m_page = 0;
    qreal m_shown = 0;
    QVariantAnimation *m_anim;
};

// ---------------------------------------------------------------- option cards

namespace {

// Asks the UI language rather than a widget's layoutDirection(), because cards are constructed
// without a parent and have not yet inherited the direction of the flow. AlignAbsolute goes with
// it in the card: without it Qt would mirror left and right once more in a right-to-left layout.
bool rtlUi() { return AppRoot::directionFor(uiLanguageCode()) == Qt::RightToLeft; }

// A rounded card with a leading badge, a title, an optional subtitle and a trailing ring that
// turns into a check mark when selected.
class OptionCard : public QWidget {
public:
    OptionCard(QWidget *badge, const QString &title, const QString &subtitle, QColor colour, bool selected,
               std::function<void()> onTap)
        : m_colour(colour), m_selected(selected), m_sel(selected ? 1 : 0), m_onTap(std::move(onTap))
    {
        const Palette &pal = appPalette();
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        if (badge)
            row->addWidget(badge, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        // Names in another script keep to the reading start of the UI, not of their own text.
        const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter
            | (rtlUi() ? Qt::AlignRight : Qt::AlignLeft);
        auto *t = kit::label(title, 15, 700, pal.text);
        t->setAlignment(start);
        t->setObjectName(QStringLiteral("title"));
        texts->addWidget(t);
        if (!subtitle.isEmpty()) {
            auto *s = kit::label(subtitle, 12, 400, pal.textMuted);
            s->setAlignment(start);
            s->setObjectName(QStringLiteral("subtitle"));
            texts->addWidget(s);
        }
        row->addLayout(texts, 1);
        // Keeps the text clear of the painted ring, which is no widget and so takes no room in the
        // layout. The ring is 22 wide and shares the margin of 14, which leaves a distance of at
        // least 4.
        row->addSpacing(26);
        setProperty("selected", selected);
        m_anim = new QVariantAnimation(this);
        m_anim->setDuration(180);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_sel = v.toReal();
            update();
        });
    }
    bool isSelected() const { return m_selected; }
    // m_selected changes at once, while m_sel runs from its present value to 0 or 1 and drives the
    // painting. Calling it again with the same value does nothing, so refresh() can set every card
    // each time without restarting animations.
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        setProperty("selected", selected);
        if (kit::animationsOff()) {
            m_sel = selected ? 1 : 0;
            update();
            return;
        }
        m_anim->stop();
        m_anim->setStartValue(m_sel);
        m_anim->setEndValue(selected ? 1.0 : 0.0);
        m_anim->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const QColor fill = kit::blend(kit::alpha(m_colour, 0.12 * m_sel), pal.surface);
        const QColor border = kit::blend(kit::alpha(m_colour, m_sel), pal.border);
        const qreal bw = 1 + m_sel;
        p.setPen(QPen(border, bw));
        p.setBrush(fill);
        // The pen is centred on the outline, so the rectangle is inset by half its width to keep
        // the border from being cut off at the widget's edge: a selected card has a border of 2
        // and an inset of 1.
        p.drawRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 16, 16);
        // The trailing ring, or a check mark in the option's colour.
        const qreal side = 22;
        const qreal x = layoutDirection() == Qt::RightToLeft ? 14 : width() - 14 - side;
        const QRectF ring(x, (height() - side) / 2, side, side);
        // Fill and border fade gradually, but the ring turns into the check mark in one step, at
        // the middle of the animation.
        if (m_sel > 0.5) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_colour);
            p.drawEllipse(ring);
            QPainterPath tick;
            tick.moveTo(ring.left() + side * 0.28, ring.top() + side * 0.52);
            tick.lineTo(ring.left() + side * 0.44, ring.top() + side * 0.68);
            tick.lineTo(ring.left() + side * 0.74, ring.top() + side * 0.36);
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(pal.border, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring.adjusted(1, 1, -1, -1));
        }
    }
    // A tap counts only when the left button is released inside the card, so dragging off it
    // cancels. The callback is copied first because it can lead to a rebuild of the page that
    // removes this card.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
            auto tap = m_onTap;
            tap();
        }
    }

private:
    QColor m_colour;
    bool m_selected;
    qreal m_sel;
    std::function<void()> m_onTap;
    QVariantAnimation *m_anim;
};

QWidget *uiLanguageBadge(const QString &code)
{
    return new LanguageFlagChip(code);
}

// The badge of a level card: a short text such as B1 or HSK 3 on a tinted tile of fixed size.
class LevelTile : public QWidget {
public:
    explicit LevelTile(QString text) : m_text(std::move(text)) { setFixedSize(46, 34); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.accent, 0.12));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        QFont f = kit::font(12, 900);
        const qreal natural = QFontMetricsF(f).horizontalAdvance(m_text);
        // Longer texts are scaled down to leave 3 pixels on each side. The tile is 46 wide, so a
        // text of natural width 50 is set at 40/50, or 0.8 of the size; shorter ones keep the full
        // size.
        if (natural > width() - 6)
            f.setPointSizeF(f.pointSizeF() * (width() - 6) / natural);
        p.setFont(f);
        p.setPen(pal.accent);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

// ---------------------------------------------------------------- the flow

OnboardingFlow::OnboardingFlow(std::function<void()> onDone, int firstPage, QWidget *parent)
    : QWidget(parent), m_state(new OnboardingFlowState(std::move(onDone), this))
{
    Q_UNUSED(firstPage); // the flow always starts on its first page
    setObjectName(QStringLiteral("onboardingFlow"));
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 24, 20, 20);
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_progress = new OnboardingProgress;
    col->addWidget(m_progress);
    col->addSpacing(18);
    m_pageHost = new QVBoxLayout;
    m_pageHost->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_pageHost, 1);
    col->addSpacing(16);
    m_bottom = new QWidget;
    m_bottom->setObjectName(QStringLiteral("onboardingBottom"));
    new QHBoxLayout(m_bottom);
    m_bottom->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_bottom);
    // Centred, at most 460 wide.
    column->setMaximumWidth(460);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    // The large stretch factor gives the column nearly all the width until it reaches its maximum;
    // beyond that the two side stretches share the rest. With 800 available the column takes 460
    // and each side 170.
    centre->addWidget(column, 100);
    centre->addStretch(1);
    outer->addLayout(centre, 1);

    connect(m_state, &OnboardingFlowState::changed, this, &OnboardingFlow::refresh);
    appStateOf(this, [this] { refresh(); });
    refresh();

    // The flow opens in English, whatever the app spoke before.
    QPointer<OnboardingFlow> self(this);
    // Runs once control is back in the event loop, after the constructor has finished. With this
    // as the context object, the call is dropped if the flow is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            setUiLanguage(QStringLiteral("en"));
    });
}

// Finds a card of the page now shown; null before a page exists or when the code belongs to
// another page. A returned pointer is good only until the next rebuild.
QWidget *OnboardingFlow::option(const QString &code) const
{
    return m_pageWidget ? m_pageWidget->findChild<QWidget *>(QStringLiteral("option_") + code) : nullptr;
}

// Lists what the page's construction depends on: page number, UI language, learning language and
// levels, for example 1|en|de|A1,A2. Anything new that buildPage() reads and that can change must
// be added, or the page stays stale. The page number must remain first, as refresh() takes it out
// by position.
QString OnboardingFlow::pageSignature() const
{
    const AppState &s = readAppState();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(m_state->page())
        .arg(m_state->selectedUiCode(), learnLangCode(s.currentLearnLang()), m_state->levelOptions().join(QLatin1Char(',')));
}

// Brings the whole view in line with the state and may be called at any time, also repeatedly. The
// chosen level and the cheer count are not part of the signature, so a tap on a level updates the
// existing cards and lets their animation run.
void OnboardingFlow::refresh()
{
    const QString signature = pageSignature();
    if (signature != m_signature) {
        // A change of language alone rebuilds the page without the transition. On the first call
        // the old signature is empty, so its page part differs from 0 and the first page also
        // slides in.
        const bool pageChanged = m_signature.section(QLatin1Char('|'), 0, 0) != signature.section(QLatin1Char('|'), 0, 0);
        m_signature = signature;
        buildPage();
        if (pageChanged && !kit::animationsOff() && m_pageWidget) {
            // The new page slides in from the right and fades in.
            auto *effect = new QGraphicsOpacityEffect(m_pageWidget);
            m_pageWidget->setGraphicsEffect(effect);
            auto *anim = new QVariantAnimation(m_pageWidget);
            anim->setDuration(280);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            anim->setEasingCurve(QEasingCurve::OutCubic);
            QPointer<QWidget> pageWidget = m_pageWidget;
            // The raw effect pointer is usable here because the page owns the effect and it is
            // removed only in the finished handler, after the last value.
            connect(anim, &QVariantAnimation::valueChanged, m_pageWidget, [pageWidget, effect](const QVariant &v) {
                if (!pageWidget)
                    return;
                const qreal t = v.toReal();
                effect->setOpacity(t);
                // The shift starts at 6 % of the page's width and shrinks to 0: on a page 460 wide
                // it is 27 pixels at first and 13 when t is 0.5. It is applied as a margin because
                // the layout fixes the page's own position.
                const int shift = int(pageWidget->width() * 0.06 * (1 - t));
                const bool rtl = pageWidget->layoutDirection() == Qt::RightToLeft;
                pageWidget->setContentsMargins(rtl ? 0 : shift, 0, rtl ? shift : 0, 0);
            });
            connect(anim, &QVariantAnimation::finished, m_pageWidget, [pageWidget] {
                if (pageWidget)
                    pageWidget->setGraphicsEffect(nullptr);
            });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    m_progress->setPage(m_state->page());

    // Selection, mascot and buttons follow the state without a new page.
    const int page = m_state->page();
    if (m_pageWidget) {
        const auto cards = m_pageWidget->findChildren<QWidget *>();
        for (QWidget *w : cards) {
            const QString name = w->objectName();
            if (!name.startsWith(QLatin1String("option_")))
                continue;
            // Skips the seven characters of the prefix, so option_de gives de. Only addCard() in
            // buildPage() may hand out this prefix on the page, since the cast below relies on
            // such a widget being an OptionCard.
            const QString code = name.mid(7);
            bool selected = false;
            if (page == 0)
                selected = code == m_state->selectedUiCode();
            else if (page == 1)
                selected = code == learnLangCode(m_state->selectedLearnLang());
            else
                selected = m_state->level() && *m_state->level() == code;
            static_cast<OptionCard *>(w)->setSelected(selected);
        }
    }
    if (m_mascot) {
        const LearnLang lang = m_state->learnLang().value_or(readAppState().currentLearnLang());
        m_mascot->setLearnLang(learnLangCode(lang));
        // Plays one cheer even if the count rose by more than one since the last refresh.
        if (m_state->cheerCount() > m_shownCheer) {
            m_shownCheer = m_state->cheerCount();
            m_mascot->cheer();
        }
    }

    // The bottom row.
    auto *row = static_cast<QHBoxLayout *>(m_bottom->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            // The buttons are deleted later, not here: refresh() often runs inside the press
            // handler of one of them (next() emits changed()), and deleting that button at once
            // would pull it away from under its own call.
            w->deleteLater();
        }
        delete item;
    }
    QPointer<OnboardingFlowState> st(m_state);
    const bool busy = m_state->busy();
    m_back = nullptr;
    if (page > 0) {
        // While busy the button gets an empty callback. Otherwise the callback holds a guarded
        // pointer, so a press that comes after the state is gone does nothing.
        m_back = new AppButton(QString(), busy ? std::function<void()>() : [st] { if (st) st->back(); }, BtnKind::secondary);
        m_back->setIconName(QStringLiteral("arrow_back"));
        m_back->setObjectName(QStringLiteral("onboardingBack"));
        row->addWidget(m_back);
    }
    m_next = new AppButton(OnboardingFlowState::nextLabel(page),
                           m_state->canGoNext() ? [st] { if (st) st->next(); } : std::function<void()>());
    m_next->setIconName(page < 2 ? QStringLiteral("arrow_forward") : QStringLiteral("check")).setIconAfter(true).setExpand(true);
    m_next->setLoading(busy);
    m_next->setObjectName(QStringLiteral("onboardingNext"));
    row->addWidget(m_next, 1);
    // A child added to a parent that is already visible is not shown at once by itself. m_back is
    // null on the first page.
    for (QWidget *b : {static_cast<QWidget *>(m_back.data()), static_cast<QWidget *>(m_next.data())})
        if (b)
            b->show();

    if (m_placement) {
        if (busy)
            m_placement->setOnPressed({});
    }
}

// Replaces the page widget with a new one for the current page. The cards are created unselected,
// and refresh(), which calls this, marks the right one straight afterwards.
void OnboardingFlow::buildPage()
{
    if (m_pageWidget) {
        m_pageWidget->hide();
        // Without its parent the old page drops out of the layout and out of findChild() at once,
        // while the deletion waits for the event loop because a card on it may still be handling
        // the tap that led here.
        m_pageWidget->setParent(nullptr);
        m_pageWidget->deleteLater();
    }
    const Palette &pal = appPalette();
    const int page = m_state->page();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("onboardingPage%1").arg(page));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_mascot = new MascotView;
    m_mascot->setAnimal(page == 0 ? MascotAnimal::panda : page == 1 ? MascotAnimal::fox : MascotAnimal::otter);
    // The new mascot takes over the count as already played, so a rebuild alone does not make it
    // cheer.
    m_shownCheer = m_state->cheerCount();
    col->addWidget(m_mascot, 0, Qt::AlignHCenter);
    col->addSpacing(10);
    auto *title = kit::label(OnboardingFlowState::title(page), 20, 800, pal.text);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    col->addSpacing(4);
    auto *subtitle = kit::label(OnboardingFlowState::subtitle(page), 13.5, 400, pal.textMuted);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    col->addWidget(subtitle);
    col->addSpacing(16);

    QPointer<OnboardingFlowState> st(m_state);
    bool firstCard = true;
    auto addCard = [&](const QString &code, QWidget *badge, const QString &t, const QString &s, QColor colour,
                       std::function<void()> tap) {
        if (!firstCard)
            col->addSpacing(8);
        firstCard = false;
        auto *card = new OptionCard(badge, t, s, colour, false, std::move(tap));
        card->setObjectName(QStringLiteral("option_") + code);
        col->addWidget(card);
    };
    // The previous button went with the old page. Only the level page sets a new one, and
    // refresh() skips it on the others.
    m_placement = nullptr;
    if (page == 0) {
        for (const auto &o : OnboardingFlowState::uiOptions()) {
            const QString code = o.code;
            addCard(code, uiLanguageBadge(code), o.title, o.subtitle, pal.accent, [st, code] {
                if (st)
                    st->pickUiLanguage(code);
            });
        }
    } else if (page == 1) {
        for (LearnLang lang : OnboardingFlowState::learnOptions()) {
            const QString code = learnLangCode(lang);
            addCard(code, new LearnLangFlag(code), learnLangNativeName(lang), textFor(QStringLiteral("learnlang_") + code),
                    learnLangColour(lang), [st, lang] {
                        if (st)
                            st->pickLearnLang(lang);
                    });
        }
    } else {
        // Uses the same app-state language as levelOptions(), so that badges and levels belong
        // together even while a new pick is still being applied.
        const LearnLang lang = readAppState().currentLearnLang();
        for (const QString &code : m_state->levelOptions()) {
            addCard(code, new LevelTile(OnboardingFlowState::levelBadge(code, lang)), OnboardingFlowState::levelTitle(code),
                    QString(), pal.accent, [st, code] {
                        if (st)
                            st->pickLevel(code);
                    });
        }
        m_placement = new AppButton(OnboardingFlowState::placementLabel(), [st] {
            if (st)
                st->choosePlacement();
        }, BtnKind::secondary);
        m_placement->setIconName(QStringLiteral("school")).setExpand(true);
        m_placement->setObjectName(QStringLiteral("onboardingPlacement"));
        col->addSpacing(4);
        col->addWidget(m_placement);
    }
    col->addStretch(1);
    m_pageWidget = w;
    m_pageHost->addWidget(w);
    w->show();
}
