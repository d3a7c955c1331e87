#pragma once

// The review screens' set-up: the teacher fixture with the fake platform (recorder, players),
// and the steps that record a voice comment through a feedback form.

#include "support/fake_plugins.h"
#include "support/widget_steps.h"
#include "teacher/feedback_form.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"

#include <QTest>

namespace teachertest {

struct ReviewEnv : TeacherEnv {
    explicit ReviewEnv(const QString &lang = QStringLiteral("en")) : TeacherEnv(QStringLiteral("teacher"), lang) {}
    qvtest::FakePlatform platform;
};

// Starts a recording on the form's recorder; false when it did not start.
inline bool startRecording(FeedbackForm *form)
{
    FeedbackRecorderState *rec = form->recorder()->state();
    auto run = rec->toggle();
    return QTest::qWaitFor([rec] { return rec->recording(); }, 5000);
}

// Records and stops; the finished file, or empty.
inline QString recordComment(FeedbackForm *form)
{
    if (!startRecording(form))
        return {};
    FeedbackRecorderState *rec = form->recorder()->state();
    auto run = rec->toggle();
    if (!QTest::qWaitFor([rec] { return !rec->recording() && rec->recordedPath().has_value(); }, 5000))
        return {};
    return *rec->recordedPath();
}

} // namespace teachertest
