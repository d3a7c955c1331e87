#pragma once

#include "core/ui_language_state.h"
#include "ui/theme/palette.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// For screens that build their body afresh on every change: keeps the widgets of the last build
// by a key that holds everything they show (a row's data, the UI language, the theme), so the next
// build takes an unchanged row as it is instead of making it again. A taken widget moves into the
// new body when it is added there; what the new build did not take goes with the old body.
class ReusedWidgets {
public:
    // The widget kept under `key` by the last build, else a new one from `make`.
    QWidget *take(const QString &key, const std::function<QWidget *()> &make)
    {
        QWidget *w = nullptr;
        const auto it = m_last.find(key);
        if (it != m_last.end()) {
            w = it->data();
            m_last.erase(it);
        }
        if (!w)
            w = make();
        m_next.insert(key, w);
        return w;
    }

    // Ends a build: what it took is what the next build may take.
    void finish()
    {
        m_last = std::move(m_next);
        m_next.clear();
    }

    // What every kept widget shows besides its own data: the UI language and the theme.
    static QString lookKey()
    {
        return uiLanguageCode() + QLatin1Char('/') + QString::number(int(themeBrightness())) + QLatin1Char('/');
    }
    static QString jsonKey(const QJsonObject &data)
    {
        return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    }

    void clear()
    {
        m_last.clear();
        m_next.clear();
    }

private:
    QHash<QString, QPointer<QWidget>> m_last;
    QHash<QString, QPointer<QWidget>> m_next;
};
