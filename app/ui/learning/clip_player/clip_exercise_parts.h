#pragma once

#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class ClipActionChip;

// What both clip exercises read of a clip record.
qint64 clipIdOf(const QJsonObject &clip);
// The clip's sentence (prompt_de; empty when absent).
QString clipScript(const QJsonObject &clip);
// The translation for the UI language: prompt_fa in Persian, prompt_en in English (also under the
// overlays), none in German or when it is empty after trimming.
std::optional<QString> clipTranslation(const QJsonObject &clip);

// The row of chips over a clip exercise: show or hide the script, translate, suggest a correction
// and report (those two for level clips only). Updated in place.
class ClipExerciseChips : public QWidget {
    Q_OBJECT
public:
    struct Model {
        bool scriptChip = true;
        bool scriptVisible = false;
        bool translationChip = false;
        bool translationShown = false;
        bool levelClip = true;
        bool suggestionSent = false;
    };
    struct Actions {
        std::function<void()> toggleScript;
        std::function<void()> toggleTranslation;
        std::function<void()> suggest;
        std::function<void()> report;
    };
    ClipExerciseChips(Actions actions, QWidget *parent = nullptr);
    void set(const Model &model);
    ClipActionChip *scriptChip() const { return m_script; }
    ClipActionChip *translationChip() const { return m_translate; }
    ClipActionChip *suggestChip() const { return m_suggest; }
    ClipActionChip *reportChip() const { return m_report; }

private:
    Actions m_actions;
    ClipActionChip *m_script;
    ClipActionChip *m_translate;
    ClipActionChip *m_suggest;
    ClipActionChip *m_report;
};

// The learner's own verdict: einb_could_not (danger) and einb_learned (success), side by side.
// Each exercise reports one result: after the first press both buttons do nothing.
class ClipVerdictButtons : public QWidget {
    Q_OBJECT
public:
    explicit ClipVerdictButtons(std::function<void(bool learned)> onDone, QWidget *parent = nullptr);
    void setLearnedEnabled(bool enabled);
    bool hasReported() const { return m_reported; }
    void finishExerciseLearned();
    void finishExerciseNotLearned();
    AppButton *couldNotButton() const { return m_couldNot; }
    AppButton *learnedButton() const { return m_learned; }

private:
    void report(bool learned);
    std::function<void(bool)> m_onDone;
    AppButton *m_couldNot;
    AppButton *m_learned;
    bool m_learnedEnabled = true;
    bool m_reported = false;
};

// A card with a large bold text in a tint of the colour (the script or its translation).
QWidget *clipTextCard(const QString &text, const QColor &color, bool leftToRight, QWidget *parent = nullptr);
