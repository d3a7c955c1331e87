#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

// "Grammar", "Vocabulary", "Reading" for the three sections; any other aspect text as it is.
QString placementAspectLabel(const QString &aspect);
// A percentage in the UI's digits with "٪" (Persian) or "%"; none counts as 0.
QString placementPctText(const QJsonValue &pct);
// The date of a saved attempt's taken_at (UTC "yyyy-MM-dd hh:mm:ss") in local time as
// yyyy-MM-dd, in Persian digits for the Persian UI; "" when it cannot be read.
QString placementDateText(const QString &takenAt);
// The colour of a section's share of right answers: green from 85 %, lime from 65 %, amber from
// 45 %, orange from 25 %, rose below.
QColor placementBandColor(int pct);
// The level stats with answers, in order.
QList<QJsonObject> placementShownLevelStats(const QJsonObject &record);
// Why the level was chosen: each shown level's figures, then the reason sentence.
QString placementExplanationText(const QJsonObject &record, const QString &learnLang);
// The strongest section, and the weakest one when it is below 80 %; none without answers.
QStringList placementSuggestions(const QJsonObject &record);

// The question review's open state and the questions whose prompt translation is shown: the
// page keeps them, the view only reads them and reports taps.
struct PlacementReviewControls {
    bool expanded = false;
    QSet<qint64> translationsShown;
    std::function<void()> onToggleReview;
    std::function<void(qint64 questionId)> onToggleTranslation;
};

// One question of the review: level and section, the prompt (left to right), its translation on
// request, the right option, the learner's wrong choice struck through, and the explanation.
class PlacementReviewItem : public QWidget {
    Q_OBJECT
public:
    PlacementReviewItem(const QJsonObject &entry, const PlacementReviewControls &controls, QWidget *parent = nullptr);
    qint64 questionId() const { return m_id; }
    // The option texts shown as the right one and as the learner's wrong one (empty: none).
    QString rightShown() const { return m_right; }
    QString wrongShown() const { return m_wrong; }

private:
    qint64 m_id = 0;
    QString m_right;
    QString m_wrong;
};

// A placement result record as a column of cards: the level reached (with the pack download
// when offered and the way home), the English exam bands, the reasons, the sections with
// suggestions, and the review. leading: parts placed above the first card (attempt chips,
// retake card); the view takes them over.
class PlacementResultView : public QWidget {
    Q_OBJECT
public:
    PlacementResultView(const QJsonObject &record, std::optional<QString> takenTime, bool packOffer,
        const PlacementReviewControls &controls, QList<QWidget *> leading = {}, QWidget *parent = nullptr);
    QString level() const { return m_level; }

private:
    QString m_level;
};
