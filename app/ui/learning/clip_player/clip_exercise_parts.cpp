/*
 * Builds the small pieces that sit around a clip exercise: readers for a clip's JSON record, a row
 * of action chips, the two verdict buttons and a tinted text card. The chip row holds no exercise
 * state; its owner passes a model to set() after construction and after a change, and taps go back
 * out through the stored actions. The verdict buttons work the other way round: they keep their
 * own state so that a single result leaves them, handed over one event loop turn after the press.
 */
#include "ui/learning/clip_player/clip_exercise_parts.h"

#include "ui/values/localized_field.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

qint64 clipIdOf(const QJsonObject &clip) { return asInt(clip.value(QStringLiteral("id"))); }

QString clipScript(const QJsonObject &clip) { return asText(clip.value(QStringLiteral("prompt_de"))); }

std::optional<QString> clipTranslation(const QJsonObject &clip)
{
    // A clip carries its translations under the same keys as a question.
    return examPromptTranslation(clip);
}

ClipExerciseChips::ClipExerciseChips(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto *flow = new FlowLayout(this, 8, 8);
    flow->setCentered(true);
    // The first three chips start without a tap action, and their label stays empty until set()
    // runs. The report chip gets its label and action here for good, because set() changes only
    // its visibility.
    m_script = new ClipActionChip(QString(), QString());
    m_script->setObjectName(QStringLiteral("scriptChip"));
    m_translate = new ClipActionChip(QStringLiteral("translate"), QString());
    m_translate->setObjectName(QStringLiteral("translateChip"));
    m_suggest = new ClipActionChip(QStringLiteral("edit"), QString());
    m_suggest->setObjectName(QStringLiteral("suggestChip"));
    m_report = new ClipActionChip(QStringLiteral("flag"), textFor(QStringLiteral("rq_tooltip")), std::nullopt,
        [this] { if (m_actions.report) m_actions.report(); });
    m_report->setObjectName(QStringLiteral("reportChip"));
    for (QWidget *w : {static_cast<QWidget *>(m_script), static_cast<QWidget *>(m_translate),
             static_cast<QWidget *>(m_suggest), static_cast<QWidget *>(m_report)})
        flow->addWidget(w);
}

// Applies the whole model on each call, so a caller fills in all fields and not only the changed
// one. The tap lambdas look into m_actions when the tap comes, and an action left empty makes the
// tap do nothing.
void ClipExerciseChips::set(const Model &m)
{
    m_script->setVisible(m.scriptChip);
    m_script->set(m.scriptVisible ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
        textFor(m.scriptVisible ? QStringLiteral("einb_hide_script") : QStringLiteral("einb_show_script")),
        std::nullopt, [this] { if (m_actions.toggleScript) m_actions.toggleScript(); });
    m_translate->setVisible(m.translationChip);
    m_translate->set(QStringLiteral("translate"),
        textFor(m.translationShown ? QStringLiteral("einb_show_original") : QStringLiteral("einb_translate")),
        std::nullopt, [this] { if (m_actions.toggleTranslation) m_actions.toggleTranslation(); });
    m_suggest->setVisible(m.levelClip);
    // A sent suggestion passes an empty action, so isTappable() turns false and the chip stays
    // only as a notice in the warning colour.
    if (m.suggestionSent)
        m_suggest->set(QStringLiteral("edit"), textFor(QStringLiteral("einb_suggest_sent")), appPalette().warning, {});
    else
        m_suggest->set(QStringLiteral("edit"), textFor(QStringLiteral("einb_suggest_btn")), std::nullopt,
            [this] { if (m_actions.suggest) m_actions.suggest(); });
    m_report->setVisible(m.levelClip);
}

ClipVerdictButtons::ClipVerdictButtons(std::function<void(bool)> onDone, QWidget *parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_couldNot = new AppButton(textFor(QStringLiteral("einb_could_not")), [this] { finishExerciseNotLearned(); },
        BtnKind::danger);
    m_couldNot->setObjectName(QStringLiteral("couldNot"));
    m_couldNot->setExpand(true);
    m_learned = new AppButton(textFor(QStringLiteral("einb_learned")), [this] { finishExerciseLearned(); },
        BtnKind::success);
    m_learned->setObjectName(QStringLiteral("learned"));
    m_learned->setIconName(QStringLiteral("check")).setExpand(true);
    row->addWidget(m_couldNot, 1);
    row->addWidget(m_learned, 1);
}

// Swaps the button's press action for an empty function while learning cannot be confirmed. The
// flag starts as true, matching the action given in the constructor, so a first call with true
// changes nothing.
void ClipVerdictButtons::setLearnedEnabled(bool enabled)
{
    if (enabled == m_learnedEnabled)
        return;
    m_learnedEnabled = enabled;
    m_learned->setOnPressed(enabled ? std::function<void()>([this] { finishExerciseLearned(); }) : std::function<void()>());
}

void ClipVerdictButtons::finishExerciseLearned()
{
    // Checked here too, because this public method can be called without going through the button.
    if (m_learnedEnabled)
        report(true);
}

void ClipVerdictButtons::finishExerciseNotLearned() { report(false); }

void ClipVerdictButtons::report(bool learned)
{
    // A second press (a double click, or a press while the next clip is being built) is no
    // second result.
    if (m_reported)
        return;
    m_reported = true;
    // Copied into the lambda so that the call does not depend on the member. The timer has this
    // widget as its context: if the widget is destroyed before the next event loop turn, the
    // callback does not run.
    auto done = m_onDone;
    // The caller replaces this exercise in its answer; let the press finish first.
    QPointer<ClipVerdictButtons> self(this);
    QTimer::singleShot(0, this, [done, learned] {
        if (done)
            done(learned);
    });
}

QWidget *clipTextCard(const QString &text, const QColor &color, bool leftToRight, QWidget *parent)
{
    auto *label = kit::label(text, 20, 800, appPalette().text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Forces the direction for text that must not follow the UI language; otherwise the label
    // inherits it from its parent.
    if (leftToRight)
        label->setLayoutDirection(Qt::LeftToRight);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *card = new AppCard(label, QMargins(16, 14, 16, 14), 18, parent);
    card->setColor(kit::alpha(color, 0.12)).setBorderColor(kit::alpha(color, 0.45));
    return card;
}
