/*
 * Turns a placement result record, of the shape estimatePlacement returns, into a column of cards:
 * the level reached, the exam bands, the reasons, the sections and the review of the questions.
 * The free functions derive texts, shares and colours from the record's stats, and the two
 * constructors put the widgets together from them. Which translations are shown and whether the
 * review is open is read from PlacementReviewControls while building; a tap just calls back
 * through it. A change of that state therefore shows once the view is built again with new
 * controls.
 */
#include "lessons/placement/placement_result_view.h"

#include "state/app_state.h"
#include "state/client_error.h"
#include "offline/offline_pages.h"
#include "state/pack_manager.h"
#include "db/question.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString placementLearnLang()
{
    // Level names and badges follow the language being learned at the moment of building; the lang
    // field of the record is not consulted.
    return learnLangCode(readAppState().currentLearnLang());
}

QString placementPassText(bool passed)
{
    return textFor(passed ? QStringLiteral("w_placement_passed") : QStringLiteral("w_placement_failed"));
}

QString placementFraction(const QJsonObject &stat)
{
    return countOfTotal(asInt(stat.value(QStringLiteral("correct"))), asInt(stat.value(QStringLiteral("total"))));
}

qreal placementShare(const QJsonValue &pct)
{
    // Turns a percentage into the bar's 0 to 1, so 45 gives 0.45. The clamp keeps a record's
    // figure outside 0 to 100 from leaving that range: 120 gives a full bar.
    return std::clamp(qreal(asInt(pct)) / 100.0, 0.0, 1.0);
}

QLabel *placementText(const QString &text, qreal size, int weight, const QColor &color, bool wrap = true)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(wrap);
    return l;
}

// A card with a section title over its rows.
AppCard *placementCard(const QString &objectName, const QString &title, const QList<QWidget *> &rows)
{
    // The rows arrive without a parent; adding them to the layout makes them children of body,
    // which goes into the card, so a row must not be used in a second card. An empty title adds no
    // header, which the level card relies on.
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (!title.isEmpty())
        col->addWidget(new SectionHeader(title));
    for (QWidget *w : rows)
        col->addWidget(w);
    auto *card = new AppCard(body);
    card->setObjectName(objectName);
    return card;
}

// A name and a figure on one line, a bar below.
QWidget *placementBarRow(const QString &name, const QString &figure, const QColor &color, qreal share)
{
    auto *row = new QWidget;
    auto *col = new QVBoxLayout(row);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(placementText(name, 14, 700, appPalette().text, false));
    // The stretch pushes the figure to the far end of the line, whatever the length of the name.
    line->addStretch(1);
    QLabel *fig = placementText(figure, 13, 600, color, false);
    fig->setObjectName(QStringLiteral("placementFigure"));
    line->addWidget(fig);
    col->addLayout(line);
    col->addWidget(new ProgressBar(share, color, 8));
    return row;
}

// A rounded chip with an option's text: the right one in green, a wrong choice struck through.
QWidget *placementAnswerChip(const QString &text, bool right)
{
    const Palette &pal = appPalette();
    const QColor color = right ? pal.success : pal.wrong;
    auto *chip = new QWidget;
    chip->setObjectName(right ? QStringLiteral("placementRightChip") : QStringLiteral("placementWrongChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(new IconView(right ? QStringLiteral("check") : QStringLiteral("close"), color, 16));
    QLabel *label = placementText(text, 14, 600, color);
    // Options are laid out from the left even when the interface runs right to left. AlignAbsolute
    // is part of that: without it Qt may mirror AlignLeft to the right edge.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    if (!right) {
        QFont f = label->font();
        f.setStrikeOut(true);
        label->setFont(f);
    }
    row->addWidget(label, 1);
    // A plain widget needs this attribute to be sure to paint its style sheet background. The
    // selector uses the object name, so the name has to be set before this point, and it keeps the
    // fill off the icon and label inside. HexArgb matters as well: the default form of name()
    // drops the alpha and would give a solid chip.
    chip->setAttribute(Qt::WA_StyledBackground, true);
    chip->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                            .arg(chip->objectName(), kit::alpha(color, 0.12).name(QColor::HexArgb)));
    return chip;
}

// The caller indexes the returned list with correct_index and your_choice, so a translated list
// has to keep the order of the original options. English and German interfaces take their
// translation when the question has one; other cases, Persian among them, get the options as
// asked. Without a parsed question the raw options of the entry are used.
QStringList placementOptionTexts(const std::optional<Question> &question, const QJsonObject &entry)
{
    if (!question) {
        QStringList out;
        for (const QJsonValue &v : entry.value(QStringLiteral("options")).toArray())
            out << asText(v);
        return out;
    }
    if (uiLang() == Lang::en && question->optionsEn)
        return *question->optionsEn;
    if (uiLang() == Lang::de && question->optionsDe)
        return *question->optionsDe;
    return question->options;
}

} // namespace

QString placementAspectLabel(const QString &aspect)
{
    if (aspect == QLatin1String("structure"))
        return textFor(QStringLiteral("w_placement_aspect_structure"));
    if (aspect == QLatin1String("vocab"))
        return textFor(QStringLiteral("w_placement_aspect_vocab"));
    if (aspect == QLatin1String("reading"))
        return textFor(QStringLiteral("w_placement_aspect_reading"));
    // A section this code does not know is shown under its raw name instead of vanishing from the
    // page.
    return aspect;
}

QString placementPctText(const QJsonValue &pct)
{
    return percentText(asInt(pct));
}

QString placementDateText(const QString &takenAt)
{
    // Expects a UTC time without a zone mark, as "date time" or "dateTtime", since the Z is
    // appended here. The conversion to local time can move the day: 22:30 UTC is already 02:00 of
    // the next day at UTC+3:30. A text that cannot be read gives an empty string, and the view
    // then prints its label without a date.
    QString iso = takenAt.trimmed();
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    const std::optional<QDateTime> moment = parseIsoDateTime(iso + QLatin1Char('Z'));
    if (!moment || !moment->isValid())
        return QString();
    const QString date = moment->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return uiLang() == Lang::fa ? toPersianDigits(date) : date;
}

QColor placementBandColor(int pct)
{
    // The lower bounds belong to their band and are tested from the top down: 85 takes the first
    // colour, 84 the second, 24 the last. The order of the tests matters, as 90 would also satisfy
    // each later one.
    if (pct >= 85)
        return readableInk(QColor(0x58CC02));
    if (pct >= 65)
        return readableInk(QColor(0xA3E635));
    if (pct >= 45)
        return readableInk(QColor(0xD97706));
    if (pct >= 25)
        return readableInk(QColor(0xFB923C));
    return readableInk(QColor(0xFB7185));
}

QList<QJsonObject> placementShownLevelStats(const QJsonObject &record)
{
    // estimatePlacement writes a stat for every level of the language, answered or not. Dropping
    // those with a total of 0 keeps levels without answers from showing up as failed ones.
    QList<QJsonObject> out;
    for (const QJsonObject &stat : asMapItems(record.value(QStringLiteral("level_stats"))))
        if (asInt(stat.value(QStringLiteral("total"))) > 0)
            out << stat;
    return out;
}

QString placementExplanationText(const QJsonObject &record, const QString &learnLang)
{
    const QString level = asText(record.value(QStringLiteral("level")), QStringLiteral("A1"));
    const QList<QJsonObject> shown = placementShownLevelStats(record);
    std::optional<QString> lastPassed;
    QStringList parts;
    // Follows the same unbroken run as estimatePlacement, but on the stored passed flags. With A1
    // at 7 of 8 (88 %), A2 at 5 of 8 (63 %) and B1 at 3 of 8 (38 %), lastPassed ends at A2. A
    // level passed after B1 is still listed as passed but is not named as the reason.
    bool walking = true;
    for (const QJsonObject &stat : shown) {
        const bool passed = stat.value(QStringLiteral("passed")).toBool(false);
        const QString name = hskLevelName(asText(stat.value(QStringLiteral("level"))), learnLang);
        if (walking && passed)
            lastPassed = asText(stat.value(QStringLiteral("level")));
        else
            walking = false;
        parts << name + QStringLiteral(": ") + placementFraction(stat) + QStringLiteral(" (")
                + placementPctText(stat.value(QStringLiteral("pct"))) + QStringLiteral(") — ")
                + placementPassText(passed);
    }
    // The result is the level stored in the record, not one worked out from the walk above. The 60
    // in the texts is the pass mark of estimatePlacement (correct * 5 >= total * 3), so the two
    // have to change together. The caller skips this text when no level has answers, as the list
    // before the reason would be empty.
    const QString result = hskLevelName(level, learnLang);
    const QString reason = lastPassed
        ? textFor(QStringLiteral("w_placement_reason_up"),
            { { QStringLiteral("pct"), 60 }, { QStringLiteral("level"), hskLevelName(*lastPassed, learnLang) },
                { QStringLiteral("result"), result } })
        : textFor(QStringLiteral("w_placement_reason_none"),
            { { QStringLiteral("pct"), 60 }, { QStringLiteral("result"), result } });
    return parts.join(QStringLiteral(" | ")) + QStringLiteral(". ") + reason;
}

QStringList placementSuggestions(const QJsonObject &record)
{
    QList<QJsonObject> answered;
    for (const QJsonObject &stat : asMapItems(record.value(QStringLiteral("aspect_stats"))))
        if (asInt(stat.value(QStringLiteral("total"))) > 0)
            answered << stat;
    // Puts the best section first and the weakest last. The sort is stable, so equal sections keep
    // the record's order: with structure 67, vocab 90 and reading 67, vocab is named as strong and
    // reading, the later of the two at 67, as weak.
    std::stable_sort(answered.begin(), answered.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return asInt(a.value(QStringLiteral("pct"))) > asInt(b.value(QStringLiteral("pct")));
    });
    // first() and last() below need at least one entry, so a record without answered sections ends
    // here.
    if (answered.isEmpty())
        return {};
    const auto args = [](const QJsonObject &stat) -> TextArgs {
        return { { QStringLiteral("aspect"), placementAspectLabel(asText(stat.value(QStringLiteral("aspect")))) },
            { QStringLiteral("pct"), placementPctText(stat.value(QStringLiteral("pct"))) } };
    };
    QStringList out { textFor(QStringLiteral("w_placement_sugg_strong"), args(answered.first())) };
    // A weakest section at 80 or above gets no advice, so the list may hold just the praise.
    if (asInt(answered.last().value(QStringLiteral("pct"))) < 80)
        out << textFor(QStringLiteral("w_placement_sugg_weak"), args(answered.last()));
    return out;
}

// ---------------------------------------------------------------- PlacementReviewItem

PlacementReviewItem::PlacementReviewItem(
    const QJsonObject &entry, const PlacementReviewControls &controls, QWidget *parent)
    : QWidget(parent)
{
    // Builds one review entry: level, section and outcome on top, then the prompt, its translation
    // on request, the right option, the wrong choice and the explanation. Parts the entry has no
    // data for are left out.
    setObjectName(QStringLiteral("placementReviewItem"));
    const Palette &pal = appPalette();
    m_id = asInt(entry.value(QStringLiteral("question_id")));
    std::optional<Question> question;
    try {
        // A review entry carries its number as question_id, so the copy adds it as id before
        // Question reads it. If reading throws, question stays empty: the translation link and the
        // explanation are then missing, while the prompt, marks and raw options still appear.
        QJsonObject copy = entry;
        copy.insert(QStringLiteral("id"), m_id);
        question = Question::fromJson(copy);
    } catch (const std::exception &) {
        // A server entry the question reader refuses still shows what it holds.
    }
    const QStringList options = placementOptionTexts(question, entry);
    // A missing index becomes -1, which the range checks further down turn into no chip at all.
    const int rightIndex = int(asInt(entry.value(QStringLiteral("correct_index")), -1));
    const int choice = int(asInt(entry.value(QStringLiteral("your_choice")), -1));
    const bool right = entry.value(QStringLiteral("is_correct")).toBool(false);
    const bool skipped = entry.value(QStringLiteral("skipped")).toBool(false);
    const std::optional<QString> translation
        = question ? question->promptTranslation(uiLanguageCode()) : std::optional<QString>();
    const std::optional<QString> explanation
        = question ? question->explanationFor(uiLanguageCode()) : std::optional<QString>();

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new LevelBadge(asText(entry.value(QStringLiteral("level"))), placementLearnLang()));
    head->addWidget(
        placementText(placementAspectLabel(asText(entry.value(QStringLiteral("aspect")))), 13, 600, pal.textSecondary));
    head->addStretch(1);
    // The order of the tests decides the mark: an entry flagged as right gets the check even if it
    // were also flagged as skipped, and the error mark is left for those that are neither.
    if (right) {
        auto *mark = new IconView(QStringLiteral("check_circle"), pal.success, 20);
        mark->setObjectName(QStringLiteral("placementRightMark"));
        head->addWidget(mark);
    } else if (skipped) {
        auto *mark = new IconView(QStringLiteral("skip_next"), pal.textMuted, 18);
        mark->setObjectName(QStringLiteral("placementSkipMark"));
        head->addWidget(mark);
        head->addWidget(placementText(textFor(QStringLiteral("w_placement_skipped")), 13, 600, pal.textMuted, false));
    } else {
        auto *mark = new IconView(QStringLiteral("error_circle"), pal.wrong, 20);
        mark->setObjectName(QStringLiteral("placementWrongMark"));
        head->addWidget(mark);
    }
    col->addLayout(head);

    QLabel *prompt = placementText(asText(entry.value(QStringLiteral("prompt_de"))), 15, 700, pal.text);
    prompt->setObjectName(QStringLiteral("placementReviewPrompt"));
    // The prompt is in the learned language, so it stays at the left even in a right-to-left
    // interface.
    prompt->setLayoutDirection(Qt::LeftToRight);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    col->addWidget(prompt);

    if (translation) {
        const bool shown = controls.translationsShown.contains(m_id);
        const qint64 id = m_id;
        // The button is pressed long after this constructor has returned, when the controls
        // reference may no longer be valid. The lambda therefore holds its own copies of the
        // callback and the id, and an empty callback makes the tap do nothing.
        const std::function<void(qint64)> toggle = controls.onToggleTranslation;
        auto *link = new AppButton(
            textFor(shown ? QStringLiteral("w_quizplayer_show_original") : QStringLiteral("w_quizplayer_translate")),
            [toggle, id] {
                if (toggle)
                    toggle(id);
            },
            BtnKind::ghost);
        link->setIconName(QStringLiteral("translate")).setSmall(true);
        link->setObjectName(QStringLiteral("placementTranslateLink"));
        auto *linkRow = new QHBoxLayout;
        linkRow->addWidget(link);
        linkRow->addStretch(1);
        col->addLayout(linkRow);
        if (shown) {
            QLabel *t = placementText(*translation, 14, 400, pal.textSecondary);
            t->setObjectName(QStringLiteral("placementTranslation"));
            col->addWidget(t);
        }
    }

    // The right option is shown for each outcome, also when the learner chose it. With
    // correct_index 2 and your_choice 0, option 2 comes first in green and option 0 follows struck
    // through. An index past the end, such as 4 with four options, adds no chip and leaves m_right
    // as it was.
    if (rightIndex >= 0 && rightIndex < options.size()) {
        m_right = options.at(rightIndex);
        col->addWidget(placementAnswerChip(m_right, true));
    }
    // A skipped question is stored with the choice -1 and so has no wrong chip, just the skip
    // mark.
    if (!right && choice >= 0 && choice < options.size()) {
        m_wrong = options.at(choice);
        col->addWidget(placementAnswerChip(m_wrong, false));
    }
    if (explanation) {
        col->addWidget(
            placementText(textFor(QStringLiteral("w_quizflow_explanation_label")), 13, 700, pal.textSecondary));
        QLabel *e = placementText(*explanation, 14, 400, pal.text);
        e->setObjectName(QStringLiteral("placementExplanation"));
        col->addWidget(e);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(body, QMargins(14, 14, 14, 14)));
}

// ---------------------------------------------------------------- PlacementResultView

PlacementResultView::PlacementResultView(const QJsonObject &record, std::optional<QString> takenTime, bool packOffer,
    const PlacementReviewControls &controls, QList<QWidget *> leading, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("placementResultView"));
    const Palette &pal = appPalette();
    const QString learnLang = placementLearnLang();
    m_level = asText(record.value(QStringLiteral("level")), QStringLiteral("A1"));
    // asText's fallback covers a level that is not there, this line one that is empty. The level
    // has to be a usable code, as it goes into the key of the description text and is compared
    // with the downloaded packs.
    if (m_level.isEmpty())
        m_level = QStringLiteral("A1");
    const QString levelName = hskLevelName(m_level, learnLang);
    const QList<QJsonObject> review = asMapItems(record.value(QStringLiteral("questions")));
    // Counts the entries that are not flagged as right, so skipped questions are among them: of 10
    // questions with 2 wrong and 1 skipped it is 3, and the review title says 7 of 10.
    qsizetype wrongCount = 0;
    for (const QJsonObject &e : review)
        wrongCount += !e.value(QStringLiteral("is_correct")).toBool(false);
    const QList<QJsonObject> shownStats = placementShownLevelStats(record);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The caller's own widgets go above the first card, and the layout makes them children of this
    // view.
    for (QWidget *w : leading)
        col->addWidget(w);

    // 1. The level reached.
    {
        QList<QWidget *> rows;
        auto *mark = placementText(QStringLiteral("🎓"), 34, 400, pal.text, false);
        rows << mark;
        rows << placementText(textFor(QStringLiteral("w_placement_result_title")), 15, 600, pal.textSecondary);
        if (takenTime && !takenTime->isEmpty()) {
            // The date keeps its left-to-right order inside a Persian line.
            const QString date = placementDateText(*takenTime);
            // U+2066 and U+2069 are the Unicode marks that open and close a left-to-right isolate.
            // They are left out when the date could not be read, so no empty isolate ends up in
            // the label.
            QLabel *taken = placementText(textFor(QStringLiteral("w_placement_taken_on")) + QLatin1Char(' ')
                    + (date.isEmpty() ? date : QChar(0x2066) + date + QChar(0x2069)),
                13, 400, pal.textMuted);
            taken->setObjectName(QStringLiteral("placementTakenOn"));
            rows << taken;
        }
        QLabel *name = placementText(levelName, 40, 900, levelColorWarm(m_level), false);
        name->setObjectName(QStringLiteral("placementLevelName"));
        rows << name;
        // The text key is built from the level code, for example w_level_desc_B1, and not from
        // levelName, which may be worded differently for the learned language.
        QLabel *desc = placementText(textFor(QStringLiteral("w_level_desc_") + m_level), 14, 400, pal.textSecondary);
        desc->setObjectName(QStringLiteral("placementLevelDesc"));
        rows << desc;
        // Centres the labels gathered so far. The button box joins the rows afterwards and centres
        // its buttons itself.
        for (QWidget *w : rows)
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setAlignment(Qt::AlignHCenter);
        // Stays empty when the pack list cannot be read, so the test below finds no pack for the
        // level and the download button is shown.
        QStringList downloaded;
        if (packOffer) {
            try {
                downloaded = PackManager::instance().downloadedLevels();
            } catch (const std::exception &e) {
                // Without a readable pack list the offer stays: downloading again does no harm.
                reportClientError(QStringLiteral("placement pack list: ") + QString::fromUtf8(e.what()));
            }
        }
        auto *buttons = new QVBoxLayout;
        buttons->setSpacing(8);
        // Each button centred on its own: an alignment of the whole column would give both the
        // narrower one's width and cut the longer label.
        if (packOffer && !downloaded.contains(m_level)) {
            // The click runs later, so it goes through a QPointer, which turns null when the view
            // is deleted, instead of a bare this.
            QPointer<PlacementResultView> self(this);
            auto *download = new AppButton(
                textFor(QStringLiteral("placement_download"), { { QStringLiteral("level"), levelName } }), [self] {
                    if (self)
                        auto run = pushPage(self, new OfflinePacksPage(false));
                });
            download->setIconName(QStringLiteral("download"));
            download->setObjectName(QStringLiteral("placementDownload"));
            buttons->addWidget(download, 0, Qt::AlignHCenter);
        }
        QPointer<PlacementResultView> self(this);
        auto *home = new AppButton(
            textFor(QStringLiteral("w_nav_home")),
            [self] {
                // The navigator is looked up at the click and not while building. The stack that
                // holds this view comes first, then the one from navigatorKey(); with neither, the
                // button does nothing.
                Navigator *nav = self ? qobject_cast<Navigator *>(PageStack::of(self)) : nullptr;
                if (!nav)
                    nav = navigatorKey();
                if (nav)
                    nav->popToFirst();
            },
            BtnKind::secondary);
        home->setIconName(QStringLiteral("home"));
        home->setObjectName(QStringLiteral("placementHome"));
        buttons->addWidget(home, 0, Qt::AlignHCenter);
        // placementCard takes widgets, so the column of buttons is wrapped in one.
        auto *buttonBox = new QWidget;
        buttonBox->setLayout(buttons);
        rows << buttonBox;
        col->addWidget(placementCard(QStringLiteral("placementLevelCard"), QString(), rows));
    }

    // 2. The exam bands, for learners of English.
    const QJsonValue exam = record.value(QStringLiteral("exam_estimate"));
    // estimatePlacement stores null here for languages other than English and for a level without
    // bands; such a record gets no exam card.
    if (exam.isObject()) {
        const QJsonObject bands = exam.toObject();
        auto *tiles = new QWidget;
        auto *row = new QHBoxLayout(tiles);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const auto &[title, key] : { std::pair { "IELTS", "ielts" }, std::pair { "TOEFL iBT", "toefl" } }) {
            auto *tile = new QWidget;
            auto *tcol = new QVBoxLayout(tile);
            tcol->setContentsMargins(0, 0, 0, 0);
            tcol->setSpacing(4);
            QLabel *t = placementText(QString::fromLatin1(title), 13, 700, pal.textSecondary, false);
            QLabel *v = placementText(localizeNumberText(asText(bands.value(QLatin1String(key)))), 20, 800, pal.accent, false);
            v->setObjectName(QStringLiteral("placementBand_") + QLatin1String(key));
            // Keeps a range such as 5.5 - 6.5 reading from low to high in a right-to-left
            // interface.
            v->setLayoutDirection(Qt::LeftToRight);
            t->setAlignment(Qt::AlignHCenter);
            v->setAlignment(Qt::AlignHCenter);
            tcol->addWidget(t);
            tcol->addWidget(v);
            auto *card = new AppCard(tile, QMargins(10, 12, 10, 12), 14);
            card->setColor(pal.surfaceAlt);
            // The equal stretch gives both tiles the same share of the width, whatever their text.
            row->addWidget(card, 1);
        }
        col->addWidget(placementCard(QStringLiteral("placementExamCard"),
            textFor(QStringLiteral("w_placement_exam_estimate_title")),
            { tiles,
                placementText(textFor(QStringLiteral("w_placement_exam_estimate_note")), 12, 400, pal.textMuted) }));
    }

    // 3. Why this level.
    {
        QList<QWidget *> rows;
        // Without an answered level the card appears with its title alone, as the loop below has
        // nothing to add either.
        if (!shownStats.isEmpty()) {
            // Level codes inside Persian sentences keep their place.
            QLabel *why = placementText(
                isolateLatinRuns(placementExplanationText(record, learnLang)), 13, 400, pal.textSecondary);
            why->setObjectName(QStringLiteral("placementExplanationText"));
            rows << why;
        }
        for (const QJsonObject &stat : shownStats) {
            const bool passed = stat.value(QStringLiteral("passed")).toBool(false);
            // The colour follows the stored passed flag, not the percentage, so that bar and
            // wording agree even where the rounded figure sits right at the pass mark.
            const QColor color = passed ? pal.success : pal.wrong;
            rows << placementBarRow(hskLevelName(asText(stat.value(QStringLiteral("level"))), learnLang),
                placementFraction(stat) + QStringLiteral(" (") + placementPctText(stat.value(QStringLiteral("pct")))
                    + QStringLiteral(") ") + placementPassText(passed),
                color, placementShare(stat.value(QStringLiteral("pct"))));
        }
        col->addWidget(
            placementCard(QStringLiteral("placementWhyCard"), textFor(QStringLiteral("w_placement_why_title")), rows));
    }

    // 4. The sections.
    {
        QList<QWidget *> rows;
        // Unlike the levels, sections without answers are kept and show a bar at 0. The colour
        // here comes from the percentage bands, as a section has no pass mark.
        for (const QJsonObject &stat : asMapItems(record.value(QStringLiteral("aspect_stats")))) {
            const QColor color = placementBandColor(int(asInt(stat.value(QStringLiteral("pct")))));
            rows << placementBarRow(placementAspectLabel(asText(stat.value(QStringLiteral("aspect")))),
                placementPctText(stat.value(QStringLiteral("pct"))), color,
                placementShare(stat.value(QStringLiteral("pct"))));
        }
        for (const QString &s : placementSuggestions(record)) {
            // The bulb as an icon: not every system has a font with the emoji.
            auto *line = new QWidget;
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            // Aligned to the top, the icon stays beside the first line when the suggestion wraps.
            row->addWidget(new IconView(QStringLiteral("lightbulb"), pal.gold, 18), 0, Qt::AlignTop);
            QLabel *l = placementText(s, 13, 500, pal.text);
            l->setObjectName(QStringLiteral("placementSuggestion"));
            row->addWidget(l, 1);
            rows << line;
        }
        col->addWidget(placementCard(
            QStringLiteral("placementAbilitiesCard"), textFor(QStringLiteral("w_placement_abilities_title")), rows));
    }

    // 5. The review header, and 6. the review while open.
    {
        auto *head = new QWidget;
        auto *row = new QHBoxLayout(head);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The header is built even for a record without questions, and then reads 0 of 0.
        const QString title = textFor(QStringLiteral("w_placement_review_questions")) + QStringLiteral(" (")
            + localizeDigits(review.size() - wrongCount) + QLatin1Char(' ')
            + textFor(QStringLiteral("w_placement_correct_label")) + QLatin1Char(' ')
            + textFor(QStringLiteral("w_home_of")) + QLatin1Char(' ') + localizeDigits(review.size())
            + QLatin1Char(')');
        QLabel *label = placementText(title, 15, 700, pal.text);
        label->setObjectName(QStringLiteral("placementReviewTitle"));
        row->addWidget(label, 1);
        auto *chevron = new IconView(
            controls.expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), pal.textSecondary, 22);
        chevron->setObjectName(
            controls.expanded ? QStringLiteral("placementReviewOpen") : QStringLiteral("placementReviewClosed"));
        row->addWidget(chevron);
        // Copied for the same reason as in PlacementReviewItem: the tap comes after controls may
        // be gone.
        const std::function<void()> toggle = controls.onToggleReview;
        QWidget *header = tappableCard(new AppCard(head), [toggle] {
            if (toggle)
                toggle();
        });
        header->setObjectName(QStringLiteral("placementReviewHeader"));
        col->addWidget(header);
        // The items are created just while the review is open, so a closed one costs no widgets.
        // They appear in the order of the record, right answers included, and each reads from
        // controls whether its translation is shown.
        if (controls.expanded) {
            for (const QJsonObject &entry : review)
                col->addWidget(new PlacementReviewItem(entry, controls));
        }
    }
}
