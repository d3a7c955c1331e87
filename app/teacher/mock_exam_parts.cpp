/*
 * Turns exam replies into widgets and typed parts. fetchExamData hands a failed request back as a
 * value instead of throwing, and pendingView turns such a failure, or the mere absence of data,
 * into a placeholder. The listeningexam readers then take the reply map apart. Widgets are
 * returned without a parent, so the caller must put them in a layout or delete them, and no state
 * is kept between calls.
 */
#include "teacher/mock_exam_parts.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>

QLabel *germanLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *label = new QLabel(text);
    // Without this QLabel guesses the format, and server text holding markup-like characters could
    // be drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(kit::font(size, weight));
    // Set on the label itself so it does not inherit a right-to-left direction, under which Qt
    // would mirror AlignLeft to the right edge.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    kit::markContent(label);
    return label;
}

QWidget *examHeading(const QString &title, const QString &level)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("examHeading"));
    auto *flow = new FlowLayout(row, 10, 6);
    flow->setContentsMargins(0, 8, 0, 4);
    auto *name = kit::label(title, 20, 800, appPalette().text);
    name->setObjectName(QStringLiteral("examTitle"));
    alignToReadingStart(name);
    flow->addWidget(name);
    if (QWidget *badge = levelBadge(level))
        flow->addWidget(badge);
    return row;
}

QWidget *tintedBanner(const QColor &color, const QString &text)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Aligned to the top so the icon stays at the first line when the text wraps over several.
    row->addWidget(new IconView(QStringLiteral("info"), color, 20), 0, Qt::AlignTop);
    auto *label = kit::label(text, 12, 500, appPalette().textSecondary);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 14);
    card->setColor(kit::blend(kit::alpha(color, 0.06), appPalette().surface));
    card->setBorderColor(kit::alpha(color, 0.25));
    card->setObjectName(QStringLiteral("tryBanner"));
    return card;
}

QWidget *secondaryIconButton(const QString &label, const QString &icon, std::function<void()> onPressed,
    const QString &name)
{
    auto *button = new AppButton(label, std::move(onPressed), BtnKind::secondary);
    button->setIconName(icon);
    button->setObjectName(name);
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 6, 0, 6);
    box->addWidget(button);
    // The stretch takes the leftover width, so the button sits at the leading edge instead of
    // being centred or spread.
    box->addStretch();
    return row;
}

// Gives null when there is no audio, so the caller must test the result before adding it to a
// layout.
QWidget *examAudioChip(const QJsonObject &item)
{
    const QString audio = asText(item.value(QStringLiteral("audio_url")));
    if (audio.isEmpty())
        return nullptr;
    // The chip plays server paths and http(s) addresses only.
    auto *chip = new RecordingChip(audio, QString(), asText(item.value(QStringLiteral("title"))));
    chip->setObjectName(QStringLiteral("examAudio"));
    return chip;
}

// The texts are taken by value because the coroutine outlives the calling expression: references
// to temporaries would dangle after the first suspension.
QCoro::Task<ExamFetch> fetchExamData(QString action, QString idKey, qint64 examId, bool liveOnly)
{
    ExamFetch out;
    try {
        const ApiReply answer = co_await ApiClient::instance().getReply(action, {{idKey, examId}});
        if (liveOnly && answer.fromCache)
            out.failure = std::make_exception_ptr(ApiError::noConnection());
        else
            out.data = asJsonMapOrEmpty(answer.data);
    } catch (...) {
        out.failure = std::current_exception();
    }
    // Exactly one of data and failure is set here: a refused cached reply leaves data empty, just
    // as a thrown error does.
    co_return out;
}

QWidget *pendingView(bool hasData, const std::exception_ptr &error, std::function<void()> retry, const QString &name)
{
    // Data wins over an error, so a reload that fails after a good load leaves the content on
    // screen.
    if (hasData)
        return nullptr;
    if (error) {
        auto *view = new ErrorView(error, std::move(retry));
        // The suffix tells the two placeholders apart: the name exam gives examError here and
        // examLoading below.
        view->setObjectName(name + QStringLiteral("Error"));
        return view;
    }
    auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
    loading->setObjectName(name + QStringLiteral("Loading"));
    return loading;
}

namespace listeningexam {

QJsonObject item(const QJsonObject &data) { return asJsonMapOrEmpty(data.value(QStringLiteral("item"))); }

QList<QJsonObject> questions(const QJsonObject &data) { return asMapItems(data.value(QStringLiteral("questions"))); }

QList<QJsonObject> pairs(const QJsonObject &data) { return asMapItems(data.value(QStringLiteral("matching_pairs"))); }

// Each array entry yields one text in the same order, so index i here is index i in the reply. A
// missing or non-array value gives an empty list.
QStringList options(const QJsonObject &question)
{
    QStringList out;
    const QJsonValue list = question.value(QStringLiteral("options"));
    if (list.isArray())
        for (const QJsonValue &entry : list.toArray())
            out << asText(entry);
    return out;
}

} // namespace listeningexam
