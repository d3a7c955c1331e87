#include "shell/learn_lang_chooser_page.h"

#include "api/api_errors.h"
#include "core/app_trace.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QCoro::Task<void> LearnLangChooserState::choose(LearnLang lang, QWidget *context)
{
    if (m_applying)
        co_return;
    m_applying = lang;
    Q_EMIT changed();
    QPointer<LearnLangChooserState> self(this);
    QPointer<QWidget> ctx(context);
    std::exception_ptr failure;
    try {
        co_await readAppState().setLearnLang(lang, true);
    } catch (...) {
        failure = std::current_exception();
    }
    // On success the start gate moves on by itself; the chooser is usually gone by now.
    if (!failure || !self)
        co_return;
    if (ctx)
        showApiError(ctx.data(), failure);
    self->m_applying.reset();
    Q_EMIT self->changed();
}

namespace {

// The native name in heavy type, scaled down until it fits its box. Measured when the card is
// built: the first measure of a script loads its font (the Chinese name's some milliseconds), which
// then happens while the page is put together rather than inside its first paint.
class NativeNameView : public QWidget {
public:
    NativeNameView(QString text, QColor colour, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_colour(colour)
        , m_font(kit::font(22, 900))
    {
        setFixedSize(104, 40);
        // Sizes do not scale a line's width exactly (glyphs snap to whole pixels): shrink until it fits.
        for (int step = 0; step < 20; ++step) {
            const qreal natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
            if (natural <= width() - 2)
                break;
            m_font.setPointSizeF(m_font.pointSizeF() * qMin(0.97, (width() - 2) / natural));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(m_colour);
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    QFont m_font;
};

} // namespace

LearnLangChooserPage::LearnLangChooserPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new LearnLangChooserState(this))
{
    setObjectName(QStringLiteral("learnLangChooserPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 24, 20, 24);
    connect(m_state, &LearnLangChooserState::changed, this, &LearnLangChooserPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

void LearnLangChooserPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!appTraceEnabled())
        return;
    // Once laid out: where each card sits in the window, for tools that click the real program.
    QTimer::singleShot(0, this, [this] {
        for (LearnLang lang : allLearnLangs()) {
            const QWidget *c = card(lang);
            if (!c || !c->isVisible())
                continue;
            const QPoint at = c->mapTo(c->window(), QPoint(0, 0));
            appTrace(QStringLiteral("chooser card %1 %2 %3 %4 %5")
                         .arg(learnLangCode(lang))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(c->width())
                         .arg(c->height()));
        }
    });
}

QWidget *LearnLangChooserPage::card(LearnLang lang) const
{
    return findChild<QWidget *>(QStringLiteral("chooseLang") + learnLangCode(lang));
}

void LearnLangChooserPage::rebuild()
{
    if (m_body) {
        // A card's own tap may have led here: the old column goes once that tap has returned.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *title = kit::label(textFor(QStringLiteral("learnlang_choose_title")), 21, 800, pal.text);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    auto *subtitle = kit::label(textFor(QStringLiteral("learnlang_choose_subtitle")), 13.5, 400, pal.textMuted);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    col->addWidget(subtitle);
    col->addSpacing(8);

    const std::optional<LearnLang> applying = m_state->applying();
    for (LearnLang lang : allLearnLangs()) {
        const QString code = learnLangCode(lang);
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        row->addWidget(new NativeNameView(learnLangNativeName(lang), learnLangColour(lang)));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = kit::label(textFor(QStringLiteral("learnlang_") + code), 15, 700, pal.text);
        name->setObjectName(QStringLiteral("name"));
        texts->addWidget(name);
        auto *desc = kit::label(
            textFor(QStringLiteral("learnlang_") + code + QStringLiteral("_desc")), 12, 400, pal.textMuted);
        desc->setObjectName(QStringLiteral("desc"));
        desc->setWordWrap(true);
        texts->addWidget(desc);
        row->addLayout(texts, 1);
        if (applying == lang) {
            auto *ring = new ProgressRing(0.3, learnLangColour(lang), 18, 2.5);
            ring->setObjectName(QStringLiteral("applying"));
            row->addWidget(ring, 0, Qt::AlignVCenter);
        }
        auto *card = new AppCard(inner, QMargins(16, 14, 16, 14), 18);
        std::function<void()> onTap;
        if (!applying) {
            QPointer<LearnLangChooserPage> self(this);
            onTap = [self, lang] {
                if (self)
                    auto task = self->m_state->choose(lang, self);
            };
        }
        QWidget *tappable = tappableCard(card, onTap);
        tappable->setObjectName(QStringLiteral("chooseLang") + code);
        tappable->setEnabled(!applying);
        col->addWidget(tappable);
    }

    auto *outer = static_cast<QVBoxLayout *>(layout());
    while (outer->count() > 0)
        delete outer->takeAt(0);
    // Centred, at most 480 wide.
    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    column->setMaximumWidth(480);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addWidget(m_body);
    outer->addStretch(1);
    m_body->show();
}
