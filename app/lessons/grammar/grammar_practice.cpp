/*
 * Finds out whether a grammar topic can be practised, asks for level and number of questions, and
 * starts the practice. lookupGrammarCategory() turns the topic's slug into a category id and, if
 * the topic's level is downloaded, supplies a closure that calls startGrammarPractice(). That
 * coroutine shows the sheet in a modal overlay, and the sheet reads the question bank again and
 * replaces its content after each pick. The choice comes back as the overlay's result and becomes
 * the question builder given to startPractice(). Callbacks and code after a co_await reach widgets
 * through QPointer, because these may be gone by then.
 */
#include "lessons/grammar/grammar_practice.h"

#include "core/ui_language_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "lessons/grammar/grammar_catalogue.h"
#include "quiz/quiz_pages.h"
#include "state/pack_manager.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace {

// The order here is also the order of the level chips on the sheet.
const QStringList &grammarAllLevels()
{
    static const QStringList levels { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return levels;
}

QStringList grammarDownloadedLevels()
{
    try {
        return PackManager::instance().downloadedLevels();
    } catch (const std::exception &) {
        // No readable pack list: nothing counts as downloaded.
        return {};
    }
}

// A small round dot of the legend.
class GrammarLegendDot : public QWidget {
public:
    explicit GrammarLegendDot(QColor color)
        : m_color(std::move(color))
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The inset of half a pixel on each side leaves a circle 9 wide in the 10 pixel square, so
        // its smoothed edge is not cut off.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_color;
};

QLabel *grammarSheetLabel(const QString &text)
{
    QLabel *l = kit::label(text, 13, 800, appPalette().textSecondary);
    l->setWordWrap(true);
    return l;
}

QWidget *grammarChipRow(const QList<QWidget *> &chips)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    return row;
}

} // namespace

// An empty text becomes nullopt, so the repository calls get "no subcategory" and not an empty
// string to match.
std::optional<QString> grammarSubcategory(const QJsonObject &topic)
{
    const QString sub = asText(topic.value(QStringLiteral("subcategory")));
    return sub.isEmpty() ? std::nullopt : std::optional<QString>(sub);
}

// The result has three forms: no category id at all; an id with available false and no start
// closure, when the topic's level is not downloaded; or an id with available true and a start
// closure.
GrammarPracticeLink lookupGrammarCategory(const QJsonObject &topic, QWidget *screen)
{
    GrammarPracticeLink link;
    const QString slug = asText(topic.value(QStringLiteral("slug")));
    try {
        const QList<QVariantMap> rows = ContentRepository::instance().db().select(
            QStringLiteral("SELECT id FROM categories WHERE slug = ?"), { slug });
        // Without a matching row categoryId stays unset, and the check after the try block returns
        // the bare link.
        if (!rows.isEmpty())
            link.categoryId = rows.first().value(QStringLiteral("id")).toLongLong();
    } catch (const std::exception &) {
        // No database of the learned language yet: no category, so no practice button.
        return link;
    }
    if (!link.categoryId)
        return link;
    link.available = grammarDownloadedLevels().contains(asText(topic.value(QStringLiteral("level"))));
    if (link.available) {
        // The closure may be called long after the lookup, so it holds its own copies of topic and
        // id and does nothing once the screen is gone.
        QPointer<QWidget> guard(screen);
        const qint64 categoryId = *link.categoryId;
        link.start = [guard, topic, categoryId] {
            if (guard)
                auto run = startGrammarPractice(guard, topic, categoryId);
        };
    }
    return link;
}

// Lists the downloaded levels that have at least one question for this category and subcategory.
// With A1 and B1 downloaded, holding 12 and 0 questions, the result is A1 alone. Repository
// exceptions pass through to the caller; rebuild() catches them.
QStringList grammarOfferedLevels(qint64 categoryId, const std::optional<QString> &subcategory, const QString &uiLang,
    const QStringList &downloadedLevels)
{
    QStringList out;
    ContentRepository &repo = ContentRepository::instance();
    for (const QString &level : grammarAllLevels())
        if (downloadedLevels.contains(level) && repo.countQuestions(categoryId, uiLang, level, subcategory) >= 1)
            out << level;
    return out;
}

// Without a chosen level the topic's own one is the label: a random practice on a B1 topic is
// labelled B1.
QString grammarPracticeLevel(const std::optional<QString> &chosen, const QJsonObject &topic)
{
    return chosen ? *chosen : asText(topic.value(QStringLiteral("level")));
}

// ---------------------------------------------------------------- GrammarPracticeSheet

const QList<int> &GrammarPracticeSheet::counts()
{
    static const QList<int> all { 5, 10, 15, 20, 30 };
    return all;
}

// The subcategory is read from m_topic because the parameter has already been moved from, so
// m_topic has to stay declared before m_subcategory. rebuild() comes last, as it adds the content
// to m_box.
GrammarPracticeSheet::GrammarPracticeSheet(
    QJsonObject topic, qint64 categoryId, std::function<void(GrammarPracticeChoice)> onStart, QWidget *parent)
    : QWidget(parent)
    , m_topic(std::move(topic))
    , m_categoryId(categoryId)
    , m_subcategory(grammarSubcategory(m_topic))
    , m_onStart(std::move(onStart))
    , m_box(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("grammarPracticeSheet"));
    m_box->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Shows the smaller of the picked count and the questions available: 20 picked with 7 available
// reads 7. Both values must be current, which is why rebuild() reads the bank before it makes the
// button.
QString GrammarPracticeSheet::startLabel() const
{
    const QString n = localizeDigits(std::min<qint64>(m_count, m_available));
    switch (uiLang()) {
    case Lang::fa:
        return QStringLiteral("شروع تمرین (") + n + QStringLiteral(" سؤال)");
    case Lang::de:
        return QStringLiteral("Starten (") + n + QStringLiteral(" Fragen)");
    case Lang::en:
        break;
    }
    return QStringLiteral("Start (") + n + QStringLiteral(" questions)");
}

// nullopt stands for the Random chip. The available count and the progress depend on the level,
// hence the full rebuild.
void GrammarPracticeSheet::selectLevel(const std::optional<QString> &level)
{
    m_level = level;
    rebuild();
}

void GrammarPracticeSheet::selectCount(int count)
{
    if (!counts().contains(count))
        return;
    m_count = count;
    rebuild();
}

// Hands over the picked count itself, not the smaller number the label may show. Nothing happens
// when no question is available or no callback was given.
void GrammarPracticeSheet::start()
{
    if (m_available <= 0 || !m_onStart)
        return;
    m_onStart(GrammarPracticeChoice { m_count, m_level });
}

// Runs once from the constructor and again after each accepted pick. It first refreshes m_offered,
// m_available and the progress, then builds a new content widget from them, so the chips, the
// legend and the button agree on one reading.
void GrammarPracticeSheet::rebuild()
{
    const Palette &pal = appPalette();
    const QString ui = uiLanguageCode();
    ContentRepository &repo = ContentRepository::instance();
    // The sheet reads the bank as it stands now; a database that cannot be read has no questions.
    ProgressCounts progress;
    try {
        m_offered = grammarOfferedLevels(m_categoryId, m_subcategory, ui, grammarDownloadedLevels());
        m_available = repo.countQuestions(m_categoryId, ui, m_level, m_subcategory);
        progress = repo.progressCounts(m_level, m_categoryId, ui, m_subcategory);
    } catch (const std::exception &) {
        // All three are reset together because the exception may come after some were already
        // filled, for example when the levels were read but the count failed.
        m_offered.clear();
        m_available = 0;
        progress = ProgressCounts();
    }
    const qint64 all = progress.ok + progress.wrong + progress.notAnswered;

    // A rebuild usually starts in the callback of a chip inside this old content, so deleting it
    // at once would destroy the chip while its handler still runs. Hiding it takes it out of the
    // layout until the event loop deletes it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    QPointer<GrammarPracticeSheet> self(this);

    auto *title
        = new ClampedText(grammarLocalized(m_topic.value(QStringLiteral("title"))), kit::font(19, 900), pal.text);
    title->setObjectName(QStringLiteral("grammarSheetTitle"));
    col->addWidget(title);
    auto *note = new ClampedText(
        uiText("فقط از همین گرامر سؤال می‌پرسیم",
            "Questions come only from this grammar topic", "Die Fragen kommen nur aus diesem Grammatikthema"),
        kit::font(13, 500), pal.textSecondary);
    note->setObjectName(QStringLiteral("grammarSheetNote"));
    col->addWidget(note);

    col->addSpacing(4);
    col->addWidget(grammarSheetLabel(uiText("سطح سؤال‌ها", "Question level", "Niveau der Fragen")));
    QList<QWidget *> levelChips;
    auto *random = new LevelTag(uiText("تصادفی", "Random", "Zufällig"), !m_level, std::nullopt, [self] {
        if (self)
            self->selectLevel(std::nullopt);
    });
    random->setObjectName(QStringLiteral("grammarLevelRandom"));
    levelChips << random;
    // An unset m_level equals no string, so none of these chips is marked while Random is.
    for (const QString &level : std::as_const(m_offered)) {
        // The level is captured by copy, since the tap leads to a rebuild that replaces m_offered,
        // the list this loop refers to.
        auto *chip = new LevelTag(level, m_level == level, levelColorWarm(level), [self, level] {
            if (self)
                self->selectLevel(level);
        });
        chip->setObjectName(QStringLiteral("grammarLevel_") + level);
        levelChips << chip;
    }
    col->addWidget(grammarChipRow(levelChips));

    col->addWidget(grammarSheetLabel(uiText("تعداد سؤال", "Number of questions", "Anzahl der Fragen")));
    QList<QWidget *> countChips;
    // The counts are offered whatever the bank holds; the button label shows when fewer questions
    // are available.
    for (const int n : counts()) {
        auto *chip = new LevelTag(localizeDigits(n), m_count == n, std::nullopt, [self, n] {
            if (self)
                self->selectCount(n);
        });
        chip->setObjectName(QStringLiteral("grammarCount_%1").arg(n));
        countChips << chip;
    }
    col->addWidget(grammarChipRow(countChips));

    col->addSpacing(4);
    // The total is the sum of right, wrong and unanswered, so zero means there is nothing to draw
    // a ratio from and a note takes the place of ring and legend.
    if (all == 0) {
        auto *none = new ClampedText(
            uiText("برای این انتخاب سؤالی نیست", "No questions for this choice", "Keine Fragen für diese Auswahl"),
            kit::font(13.5, 600), pal.textMuted);
        none->setObjectName(QStringLiteral("grammarSheetNone"));
        col->addWidget(none);
    } else {
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("grammarSheetProgress"));
        auto *row = new QHBoxLayout(block);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(18);
        auto *ring = new AnswerRatioRing(int(progress.ok), int(progress.wrong), int(progress.notAnswered));
        ring->setObjectName(QStringLiteral("grammarSheetRing"));
        row->addWidget(ring, 0, Qt::AlignVCenter);
        auto *legend = new QGridLayout;
        legend->setHorizontalSpacing(8);
        legend->setVerticalSpacing(6);
        // The first row is the sum of the other three: 8 right, 3 wrong and 9 open give 20. The
        // ring gets just those three parts.
        const struct {
            QColor color;
            QString label;
            qint64 count;
            const char *name;
        } entries[] = {
            { pal.accent, uiText("کل سؤال‌ها", "All questions", "Alle Fragen"), all, "grammarLegendAll" },
            { pal.success, uiText("درست زده‌ای", "Answered right", "Richtig"), progress.ok,
                "grammarLegendRight" },
            { pal.danger2, uiText("خراب زده‌ای", "Answered wrong", "Falsch"), progress.wrong,
                "grammarLegendWrong" },
            { pal.textMuted, uiText("هنوز نزده‌ای", "Not answered yet", "Noch offen"), progress.notAnswered,
                "grammarLegendOpen" },
        };
        int r = 0;
        for (const auto &e : entries) {
            legend->addWidget(new GrammarLegendDot(e.color), r, 0, Qt::AlignVCenter);
            legend->addWidget(kit::label(e.label, 13, 600, pal.textSecondary), r, 1, Qt::AlignVCenter);
            QLabel *value = kit::label(localizeDigits(e.count), 13, 800, pal.text);
            value->setObjectName(QLatin1String(e.name));
            legend->addWidget(value, r, 2, Qt::AlignVCenter);
            ++r;
        }
        // The empty fourth column takes the spare width, which keeps dot, label and number close
        // together.
        legend->setColumnStretch(3, 1);
        row->addLayout(legend, 1);
        col->addWidget(block);
    }

    col->addSpacing(6);
    // With no question available the button gets an empty callback. start() checks the same
    // condition again, for calls that do not come from the button.
    auto *startButton = new AppButton(startLabel(),
        m_available > 0 ? std::function<void()>([self] {
            if (self)
                self->start();
        })
                        : std::function<void()>(),
        BtnKind::primary);
    startButton->setIconName(QStringLiteral("play_arrow"));
    startButton->setExpand(true);
    startButton->setObjectName(QStringLiteral("grammarSheetStart"));
    col->addWidget(startButton);
    m_box->addWidget(m_content);
    // Shown now, not on the next turn of the event loop, so a tap right after a rebuild lands.
    m_content->show();
}

// ---------------------------------------------------------------- startGrammarPractice

QCoro::Task<void> startGrammarPractice(QWidget *screen, QJsonObject topic, qint64 categoryId)
{
    QPointer<QWidget> guard(screen);
    if (!screen || !screen->window())
        co_return;
    // The overlay needs the sheet when it is made, and the sheet's callback needs the overlay.
    // This shared holder breaks the circle: the callback captures it empty, and it is filled once
    // the overlay exists. If the overlay is deleted, the pointer inside turns null and a late
    // start does nothing.
    auto sheetOverlay = std::make_shared<QPointer<ModalOverlay>>();
    auto *sheet = new GrammarPracticeSheet(topic, categoryId, [sheetOverlay](GrammarPracticeChoice choice) {
        if (*sheetOverlay) {
            QVariantMap result { { QStringLiteral("count"), choice.count } };
            // Random is passed on by leaving the key out; the reading side tests contains() to
            // tell it from a chosen level.
            if (choice.level)
                result.insert(QStringLiteral("level"), *choice.level);
            (*sheetOverlay)->finish(result);
        }
    });
    auto *overlay
        = new ModalOverlay(screen->window(), sheet, ModalOverlay::Placement::bottom, 560, QMargins(20, 20, 20, 20));
    overlay->setObjectName(QStringLiteral("grammarPracticeOverlay"));
    // As wide as the sheet may be on a wide window; the whole width of a narrow one.
    sheet->setMinimumWidth(std::max(0, std::min(520, screen->window()->width() - 40)));
    *sheetOverlay = overlay;
    // Suspends until the overlay is done. From here on the choice is taken from the result and not
    // from the sheet, which may no longer exist.
    const QVariant result = co_await runModal(overlay);
    // Without a valid result there is no choice to act on, and without the screen there is nothing
    // to start the practice from.
    if (!result.isValid() || !guard)
        co_return;
    const QVariantMap choice = result.toMap();
    const int count = choice.value(QStringLiteral("count")).toInt();
    const std::optional<QString> chosenLevel = choice.contains(QStringLiteral("level"))
        ? std::optional<QString>(choice.value(QStringLiteral("level")).toString())
        : std::nullopt;
    const QString ui = uiLanguageCode();
    const std::optional<QString> subcategory = grammarSubcategory(topic);
    // Random draws from every level; the practice is still labelled with the topic's own level.
    const QuestionBuilder builder = [ui, chosenLevel, categoryId, subcategory](int n) {
        // The number comes from the caller at the time of the call, and the filters are copies, so
        // the builder does not depend on this coroutine's locals.
        return ContentRepository::instance().pickQuestions(n, ui, chosenLevel, categoryId, subcategory);
    };
    // The topic was passed by value and lives in the coroutine's frame, so it is still valid after
    // the wait.
    const QString title = grammarLocalized(topic.value(QStringLiteral("title")));
    const QString level = grammarPracticeLevel(chosenLevel, topic);
    co_await startPractice(guard, QStringLiteral("quiz"), builder, title, count, categoryId, level);
}
