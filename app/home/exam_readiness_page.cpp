/*
 * Turns the signed-in user's progress record into a readiness score for one target level, with its
 * factors, advice rows and a text to share. The loader fetches the record once through
 * loadProgress(), which falls back to the stored copy, and hands it to content(). The target level
 * lives in the page state. Picking another level emits changed(), which rebuilds the content from
 * the same record without a new request. shareResult() computes the score again from the kept
 * record and the current target, so it works only once a record has arrived.
 */
#include "home/exam_readiness_page.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/platform/share_sheet.h"
#include "db/local_db.h"
#include "exams/exams_pages.h"
#include "ui/values/exam_text.h"
#include "home/focus_page.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/painters/feature_painters.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace progressbox;

namespace {



// The score ring with the percentage in its middle.
class ReadinessRing : public QWidget {
public:
    // fraction runs from 0 to 1 and centre is drawn as it comes, so the caller localizes it: a
    // score of 72 arrives as 0.72 plus its finished percentage text. The fixed colour has an alpha
    // of 0x14, 20 of 255, or about 8 percent opaque.
    ReadinessRing(qreal fraction, QColor colour, QString centre)
        : m_painter(fraction, colour, QColor(0x0F, 0x17, 0x2A, 0x14))
        , m_colour(colour)
        , m_centre(std::move(centre))
    {
        setFixedSize(160, 160);
        setObjectName(QStringLiteral("readinessRing"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_painter.paint(p, QRectF(rect()));
        p.setPen(m_colour);
        p.setFont(kit::font(34, 900));
        p.drawText(rect(), Qt::AlignCenter, m_centre);
    }

private:
    ReadinessRingPainter m_painter;
    QColor m_colour;
    QString m_centre;
};

} // namespace

// ---- state ----

ExamReadinessPageState::ExamReadinessPageState(QObject *parent)
    : QObject(parent)
{
}

// An unchanged level returns before the signal, because each changed() throws away the whole
// content and builds it anew.
void ExamReadinessPageState::setTargetLevel(const QString &level)
{
    if (m_target == level)
        return;
    m_target = level;
    Q_EMIT changed();
}

// Fills the target only while it is unset, so a level the user picked survives every rebuild. It
// emits nothing: content() calls it in the middle of building, and changed() would ask for that
// same content again.
void ExamReadinessPageState::takeDefaultTarget(const QJsonObject &rec)
{
    if (m_target)
        return;
    const QJsonValue level = rec.value(QStringLiteral("level"));
    m_target = level.isNull() || level.isUndefined() ? QStringLiteral("A1") : asText(level);
}

QCoro::Task<QJsonObject> ExamReadinessPageState::loadProgress()
{
    // Both values are read before the await, since the account or the language may change while
    // the request runs. The check after it compares against this starting point.
    const bool signedIn = readAppState().isSignedIn();
    const quint64 generation = readAppState().generation();
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("progress"));
        co_return asJsonMapOrEmpty(data);
    } catch (...) {
        // The error is kept rather than handled here, so that it can be thrown again at the end if
        // the stored copy does not help either.
        failure = std::current_exception();
    }
    // The stored copy is the signed-in user's own, of the language this load began with.
    if (signedIn && readAppState().isCurrent(generation)) {
        std::optional<QString> text;
        // A failing cache read is swallowed, because the network error is the one the caller
        // should see.
        try {
            text = readApiCache(QStringLiteral("progress"));
        } catch (...) {
        }
        // Text that does not parse falls through to the original error. Text that parses but holds
        // no object, such as a list, counts as an empty record instead.
        if (text) {
            QJsonParseError err {};
            const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &err);
            if (err.error == QJsonParseError::NoError)
                co_return doc.isObject() ? doc.object() : QJsonObject();
        }
    }
    std::rethrow_exception(failure);
}

QString ExamReadinessPageState::shareTitle(int score) const
{
    return textFor(QStringLiteral("w_readiness_share_title"),
        { { QStringLiteral("pct"), localizeDigits(score) }, { QStringLiteral("level"), m_target.value_or(QString()) } });
}

// Builds three lines: the title, then score, subtitle and level parted by dots, then the
// registration link. The score goes through localizeDigits, but the user id is formatted with
// plain digits because it is part of a URL. Without a user the link ends in an empty ref.
QString ExamReadinessPageState::shareText(int score) const
{
    const QString pct = localizeDigits(score);
    const auto &user = readAppState().user();
    const QString ref = user ? QString::number(user->id()) : QString();
    return shareTitle(score) + u'\n' + pct + percentSign() + QStringLiteral(" · ")
        + textFor(QStringLiteral("w_readiness_share_subtitle")) + QStringLiteral(" · ") + m_target.value_or(QString())
        + u'\n' + ApiClient::instance().siteBaseUrl() + QStringLiteral("/register?ref=") + ref;
}

// ---- page ----

ExamReadinessPage::ExamReadinessPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_readiness_title")), new QWidget, parent)
    , m_state(new ExamReadinessPageState(this))
{
    setObjectName(QStringLiteral("examReadinessPage"));
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<ExamReadinessPage> self(this);
    m_loader = makeFutureLoader<QJsonObject>(
        [] { return ExamReadinessPageState::loadProgress(); },
        [self](const QJsonObject &record, std::function<void()>) -> QWidget * {
            if (!self)
                return new QWidget;
            // Kept for shownResult(), which needs the record after this builder has returned.
            self->m_record = record;
            // The content follows the target level without a new request.
            auto *host = new QWidget;
            auto *col = new QVBoxLayout(host);
            col->setContentsMargins(0, 0, 0, 0);
            QPointer<QWidget> current = self->content(record);
            col->addWidget(current);
            // host is the context object, so the connection ends with it and a later record's host
            // does not leave an old handler behind. The record is captured by value and stays the
            // one this host was built from.
            QObject::connect(self->m_state, &ExamReadinessPageState::changed, host, [self, host, col, record]() mutable {
                if (!self)
                    return;
                // takeAt hands over the layout item but not its widget, so both are released
                // separately. The widget goes through deleteLater because the signal can come from
                // the level tabs inside this very content, whose callback is still running at this
                // point.
                while (QLayoutItem *item = col->takeAt(0)) {
                    if (QWidget *w = item->widget()) {
                        w->hide();
                        w->setParent(nullptr);
                        w->deleteLater();
                    }
                    delete item;
                }
                col->addWidget(self->content(record));
                (void)host;
            });
            return host;
        });
    layout->addWidget(m_loader);
}

// Computes the score afresh on each call instead of storing it, so it cannot lag behind a changed
// target.
std::optional<ReadinessResult> ExamReadinessPage::shownResult() const
{
    if (!m_record || !m_state->targetLevel())
        return std::nullopt;
    return readinessScore(*m_record, *m_state->targetLevel());
}

// page is a factory, not a widget: the target page is built on the tap, and rows that are never
// tapped cost nothing.
QWidget *ExamReadinessPage::recommendationRow(const QString &icon, const QColor &color, const QString &text,
    std::function<QWidget *()> page)
{
    const Palette &pal = appPalette();
    auto *label = new ClampedText(text, kit::font(13.5, 600), pal.text, 2);
    auto *card = new AppCard(hbox({ new IconBadge(icon, color, 38), label,
                                 new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true) },
        12, { 0, 1, 0 }));
    QPointer<ExamReadinessPage> self(this);
    return tappableCard(card, [self, page] {
        if (self)
            auto pushing = pushPage(self, page());
    });
}

QWidget *ExamReadinessPage::content(const QJsonObject &rec)
{
    const Palette &pal = appPalette();
    // Has to run before the target is read, or the first build would ignore the record's own
    // level.
    m_state->takeDefaultTarget(rec);
    const QString target = m_state->targetLevel().value_or(QStringLiteral("A1"));
    QList<QWidget *> items;
    items << new PageHeader(textFor(QStringLiteral("w_readiness_title")), textFor(QStringLiteral("w_readiness_subtitle")));

    // One aspect with at least one attempt is enough for a score. Without any, the page ends at a
    // panel that leads to training, with no tabs, ring or factors.
    bool anyPractised = false;
    for (const QJsonObject &a : asMapItems(rec.value(QStringLiteral("aspect_ratings"))))
        anyPractised = anyPractised || asInt(a.value(QStringLiteral("attempts"))) > 0;
    QPointer<ExamReadinessPage> self(this);
    if (!anyPractised) {
        auto *cta = new AppButton(textFor(QStringLiteral("w_focus_none_cta")), [self] {
            if (self)
                auto pushing = pushPage(self, new TrainingHubPage);
        });
        cta->setIconName(QStringLiteral("fitness_center"));
        auto *panel = new MessagePanel(QStringLiteral("track_changes"), textFor(QStringLiteral("w_readiness_none_title")),
            textFor(QStringLiteral("w_readiness_none_subtitle")), cta);
        panel->setObjectName(QStringLiteral("readinessNone"));
        items << panel;
        return pageList(items, true, 14);
    }

    const ReadinessResult result = readinessScore(rec, target);
    // Scores are percentages while the colour and the ring take fractions, so 72 becomes 0.72.
    // Dividing by 100.0 keeps the fraction even for a whole number.
    const QColor colour = scoreBandColour(result.score / 100.0);
    auto *label = kit::label(textFor(QStringLiteral("w_readiness_target_label")), 12.5, 500, pal.textMuted);
    items << label;
    // Picking a level ends in a rebuild that replaces these tabs too. The new ones start from the
    // stored target.
    items << new ReadinessLevelTabs(target, [self](const QString &level) {
        if (self)
            self->m_state->setTargetLevel(level);
    });

    auto *ring = new ReadinessRing(result.score / 100.0, colour, localizeDigits(result.score) + percentSign());
    auto *scoreLine = kit::label(textFor(QStringLiteral("w_readiness_score_label")) + QStringLiteral(" · ") + isolated(target), 12.5, 500, pal.textMuted);
    scoreLine->setObjectName(QStringLiteral("readinessScoreLine"));
    // The verdict word completes the text key, so each word readinessVerdict can return needs its
    // own text entry.
    auto *verdict = kit::label(textFor(QStringLiteral("w_readiness_verdict_") + readinessVerdict(result.score)), 14, 600, pal.text);
    verdict->setObjectName(QStringLiteral("readinessVerdict"));
    verdict->setWordWrap(true);
    verdict->setAlignment(Qt::AlignCenter);
    auto *share = new AppButton(textFor(QStringLiteral("w_readiness_share_cta")), [self] {
        if (self)
            auto sharing = self->shareResult();
    });
    share->setIconName(QStringLiteral("share"));
    share->setObjectName(QStringLiteral("readinessShare"));
    // The ring and the button keep their own width; the two lines take the card's and wrap.
    scoreLine->setAlignment(Qt::AlignCenter);
    scoreLine->setWordWrap(true);
    auto *scoreColumn = new QWidget;
    auto *scoreCol = new QVBoxLayout(scoreColumn);
    scoreCol->setContentsMargins(0, 0, 0, 0);
    scoreCol->setSpacing(10);
    scoreCol->addWidget(ring, 0, Qt::AlignHCenter);
    scoreCol->addWidget(scoreLine);
    scoreCol->addWidget(verdict);
    scoreCol->addWidget(share, 0, Qt::AlignHCenter);
    auto *scoreCard = makeTintCard(scoreColumn, QMargins(16, 20, 16, 20), colour);
    // The light theme swaps the card's tint for 8 percent of the band colour over the surface
    // colour.
    if (!pal.isDark)
        scoreCard->setColor(kit::blend(kit::alpha(colour, 0.08), pal.surface));
    scoreCard->setObjectName(QStringLiteral("readinessScoreCard"));
    items << scoreCard;

    // A factor that is not counted shows a dash, a muted colour and an empty bar, so missing data
    // does not read as a result of 0 percent. A counted value of 40 gives its percentage and a bar
    // filled to 0.4. The factor's name also forms the text keys of its title and description.
    for (const ReadinessFactor &f : result.factors) {
        const QString key = QStringLiteral("w_readiness_factor_") + f.name;
        const QColor fc = f.counted ? scoreBandColour(f.value / 100.0) : pal.textMuted;
        auto *name = kit::label(textFor(key), 13.5, 700, pal.text);
        auto *value = f.counted ? kit::label(localizeDigits(f.value) + percentSign(), 14, 900, fc)
                                : kit::label(QStringLiteral("—"), 14, 900, pal.textMuted);
        value->setObjectName(QStringLiteral("factorValue"));
        auto *bar = new ProgressBar(f.counted ? f.value / 100.0 : 0, fc, 8);
        auto *desc = new ClampedText(textFor(key + QStringLiteral("_desc")), kit::font(12, 400), pal.textMuted);
        auto *card = new AppCard(vbox({ hbox({ name, value }, 8, { 1, 0 }), bar, desc }, 8));
        card->setObjectName(QStringLiteral("factor_") + f.name);
        items << card;
    }
    if (!result.accuracyCounted) {
        const QColor amber(0xFB, 0xBF, 0x24);
        auto *hintText = new ClampedText(textFor(QStringLiteral("w_readiness_no_data_at_level"), { { QStringLiteral("level"), isolated(target) } }),
            kit::font(12.5, 500), amber);
        auto *hint = hbox({ new IconView(QStringLiteral("gps_fixed"), amber, 18), hintText }, 8, { 0, 1 });
        hint->setObjectName(QStringLiteral("readinessHint"));
        items << hint;
    }
    auto *recoTitle = kit::label(textFor(QStringLiteral("w_readiness_reco_title")), 15, 800, pal.text);
    items << recoTitle;
    const QList<QWidget *> rows {
        recommendationRow(QStringLiteral("gps_fixed"), pal.danger2, textFor(QStringLiteral("w_readiness_reco_focus")),
            [] { return new FocusPage(false); }),
        recommendationRow(QStringLiteral("menu_book"), pal.accent2, textFor(QStringLiteral("w_readiness_reco_grammar")),
            [] { return new GrammarPage; }),
        recommendationRow(QStringLiteral("school"), pal.accent, textFor(QStringLiteral("w_readiness_reco_mock")),
            [] { return new ExamFamilyPage(QStringLiteral("osd")); }),
        recommendationRow(QStringLiteral("fitness_center"), levelColorWarm(QStringLiteral("A2")),
            textFor(QStringLiteral("w_readiness_reco_practice")), [] { return new TrainingHubPage; }),
    };
    // Matched to rows by index. A new row needs its name here at the same position, because the
    // loop runs to the size of rows and would read past this array.
    const char *names[] = { "recoFocus", "recoGrammar", "recoMock", "recoPractice" };
    for (int i = 0; i < rows.size(); ++i) {
        rows.at(i)->setObjectName(QLatin1String(names[i]));
        items << rows.at(i);
    }
    return pageList(items, true, 14);
}

// Both texts are made before the await, so nothing of the page is needed while the share sheet is
// open. The page may be closed by then, hence the guarded pointer and the silent return. A failed
// share only picks the other toast and does not reach the caller.
QCoro::Task<void> ExamReadinessPage::shareResult()
{
    const auto result = shownResult();
    if (!result)
        co_return;
    const QString text = m_state->shareText(result->score);
    const QString subject = m_state->shareTitle(result->score);
    QPointer<ExamReadinessPage> self(this);
    bool ok = true;
    try {
        co_await ShareSheet::share(text, subject);
    } catch (...) {
        ok = false;
    }
    if (!self)
        co_return;
    if (ok)
        showToast(self, textFor(QStringLiteral("w_readiness_shared_toast")));
    else
        showToast(self, textFor(QStringLiteral("w_readiness_share_failed")), true);
}
