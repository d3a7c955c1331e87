/*
 * Builds one card from a submission's JSON in a single pass of the constructor; nothing is updated
 * afterwards, and a change shows up when the list builds new cards. The head line depends on
 * status, while the body depends on submission_id, so the two are read separately. Within the
 * body, the status then chooses between the stored feedback and a form for new feedback.
 */
#include "teacher/open_submission_card.h"

#include "state/teacher_role.h"
#include "teacher/dash_controls.h"
#include "teacher/dash_kit.h"
#include "teacher/feedback_form.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The submission is only read during construction. onDone is handed on to the feedback form; when
// no form is built, it is dropped and never runs.
OpenSubmissionCard::OpenSubmissionCard(const QJsonObject &submission, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("openSubmissionCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(avatarFromMap(submission, 26));
    // The name is looked up under two keys: user_name is used only when name gives an empty text.
    QString name = asText(submission.value(QStringLiteral("name")));
    if (name.isEmpty())
        name = asText(submission.value(QStringLiteral("user_name")));
    auto *nameText = new ClampedText(name, kit::font(13, 800), pal.text, 2);
    nameText->setObjectName(QStringLiteral("openSubmissionName"));
    head->addWidget(nameText, 1);
    const QString status = asText(submission.value(QStringLiteral("status")));
    // Only these two values get a pill. Anything else, a missing status included, falls to the
    // plain caption for an answer not handed in.
    if (status == QLatin1String("reviewed") || status == QLatin1String("submitted")) {
        const bool reviewed = status == QLatin1String("reviewed");
        auto *pill = new StatPill(trWeb(reviewed ? QStringLiteral("teacher_dash_hw_review_reviewed_badge")
                                                 : QStringLiteral("teacher_dash_hw_review_submitted_badge")),
            reviewed ? pal.success : pal.gold);
        pill->setObjectName(QStringLiteral("openSubmissionStatus"));
        head->addWidget(pill);
    } else {
        QLabel *caption = captionText(trWeb(QStringLiteral("teacher_dash_hw_review_not_submitted")));
        caption->setWordWrap(false);
        caption->setObjectName(QStringLiteral("openSubmissionNotSubmitted"));
        head->addWidget(caption);
    }
    col->addLayout(head);

    const QJsonValue submissionId = submission.value(QStringLiteral("submission_id"));
    // A missing key and a JSON null both mean that there is no submission, and the card then ends
    // after the head line.
    if (!submissionId.isUndefined() && !submissionId.isNull()) {
        // Trimmed first, so an answer of nothing but spaces or line breaks adds no empty text
        // block.
        const QString answer = asText(submission.value(QStringLiteral("text_answer"))).trimmed();
        if (!answer.isEmpty()) {
            auto *text = new ClampedText(answer, kit::font(13, 500), pal.text, 0, 1.5);
            text->setObjectName(QStringLiteral("openSubmissionText"));
            col->addWidget(text);
        }
        const QString audio = asText(submission.value(QStringLiteral("audio_url")));
        if (!audio.isEmpty()) {
            auto *chip = new RecordingChip(audio, QString(), textFor(QStringLiteral("course_rec_prev")));
            chip->setObjectName(QStringLiteral("openSubmissionRecording"));
            // The alignment keeps the chip at its own width at the leading edge, which is the
            // right one in a right-to-left layout.
            col->addWidget(chip, 0, Qt::AlignLeading);
        }
        // A reviewed answer gets no form. The box receives a new object with just the two feedback
        // fields, so no other field of the submission reaches it.
        if (status == QLatin1String("reviewed")) {
            QLabel *note = captionText(trWeb(QStringLiteral("teacher_dash_hw_review_already_note")), pal.success);
            note->setObjectName(QStringLiteral("openSubmissionReviewedNote"));
            col->addWidget(note);
            // The stored feedback is the teacher's own: no reviewer line.
            col->addWidget(new FeedbackBox(QJsonObject {
                {QStringLiteral("feedback_text"), submission.value(QStringLiteral("feedback_text"))},
                {QStringLiteral("feedback_audio_url"), submission.value(QStringLiteral("feedback_audio_url"))}}));
        } else if (currentUserId() > 0) {
            // The ids are sent as text fields. Without a signed-in user id there is no teacher to
            // send for, so the form is left out.
            const ApiFields fields {{QStringLiteral("submission_id"), QString::number(asInt(submissionId))},
                {QStringLiteral("teacher_id"), QString::number(currentUserId())}};
            // The only place that sets m_form, so form() is also null when no user id is known.
            m_form = new FeedbackForm(QStringLiteral("homework_open_feedback"), fields,
                {QStringLiteral("teacher_dash_hw_review_feedback_placeholder"),
                    QStringLiteral("teacher_dash_hw_review_send_feedback"),
                    QStringLiteral("teacher_dash_hw_review_feedback_required"),
                    QStringLiteral("teacher_dash_hw_review_send_feedback"), QStringLiteral("sprechen_record_audio"),
                    QStringLiteral("sprechen_seconds_label")},
                std::move(onDone));
            col->addWidget(m_form);
        }
    }
    // The content sits in inner, which the card wraps; this widget's own layout holds nothing but
    // the card.
    auto *card = new AppCard(inner, QMargins(12, 12, 12, 12), 14);
    card->setColor(kit::alpha(pal.textMuted, 0.05)).setBorderColor(kit::alpha(pal.textMuted, 0.18));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
