#include "core/platform/text_to_speech.h"

#include "core/platform/channel_call.h"
#include "core/platform/notice.h"
#include "core/platform/platform.h"

#include <QCoroSignal>
#include <QPointer>
#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace tts = engine::channels::text_to_speech;

TextToSpeech::TextToSpeech(QObject *parent) : QObject(parent)
{
    Platform::messenger()->subscribe(QString::fromLatin1(tts::kEvents), this,
                                     [this](const QVariant &event) { onEvent(event); });
}

TextToSpeech::~TextToSpeech()
{
    // Waits still running end as stopped rather than never.
    for (const auto &notices : std::as_const(m_waits)) {
        for (const auto &notice : notices) {
            if (notice)
                notice->fire(int(Outcome::Stopped));
        }
    }
}

QCoro::Task<int> TextToSpeech::speak(QString text, QString language, double rate)
{
    QPointer<TextToSpeech> self(this);
    QVariantMap args;
    args.insert(QStringLiteral("text"), text);
    args.insert(QStringLiteral("language"), language);
    args.insert(QStringLiteral("rate"), rate);
    const QVariant v = co_await platform_detail::call(tts::kChannel, tts::kSpeak, args);
    const int id = v.toInt();
    if (self && !self->m_ended.contains(id))
        self->m_open.insert(id);
    co_return id;
}

QCoro::Task<TextToSpeech::Outcome> TextToSpeech::speakAndWait(QString text, QString language, double rate)
{
    QPointer<TextToSpeech> self(this);
    const int id = co_await speak(std::move(text), std::move(language), rate);
    if (!self)
        co_return Outcome::Stopped;
    if (const auto it = m_ended.constFind(id); it != m_ended.constEnd())
        co_return it.value();
    auto notice = std::make_unique<platform_detail::Notice>();
    m_waits[id] << notice.get();
    const int outcome = co_await qCoro(notice.get(), &platform_detail::Notice::fired);
    co_return Outcome(outcome);
}

QCoro::Task<void> TextToSpeech::stop()
{
    co_await platform_detail::call(tts::kChannel, tts::kStop);
}

QCoro::Task<QStringList> TextToSpeech::languages()
{
    const QVariant v = co_await platform_detail::call(tts::kChannel, tts::kLanguages);
    co_return v.toStringList();
}

void TextToSpeech::onEvent(const QVariant &event)
{
    const QVariantMap e = event.toMap();
    const int id = e.value(QStringLiteral("utterance")).toInt();
    const QString state = e.value(QStringLiteral("state")).toString();
    if (id <= 0)
        return;
    if (state == QLatin1String("started")) {
        Q_EMIT utteranceStarted(id);
        return;
    }
    Outcome outcome;
    if (state == QLatin1String("done"))
        outcome = Outcome::Done;
    else if (state == QLatin1String("stopped"))
        outcome = Outcome::Stopped;
    else if (state == QLatin1String("error"))
        outcome = Outcome::Error;
    else
        return;
    const QString error = e.value(QStringLiteral("error")).toString();
    if (outcome == Outcome::Error)
        m_lastError = error;
    m_open.remove(id);
    if (m_ended.size() > 64)
        m_ended.clear();
    m_ended.insert(id, outcome);
    for (const auto &notice : m_waits.take(id)) {
        if (notice)
            notice->fire(int(outcome));
    }
    Q_EMIT utteranceFinished(id, outcome, error);
}
