#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

// The choice of avatar and frame on the customise page, loaded from and saved to the server.
class CustomizeProfilePageState : public QObject {
    Q_OBJECT
public:
    explicit CustomizeProfilePageState(QObject *parent = nullptr);

    const std::optional<QJsonObject> &answer() const { return m_answer; }
    std::exception_ptr error() const { return m_error; }
    QString selectedAvatar() const { return m_avatar; }
    QString selectedFrame() const { return m_frame; }
    const std::optional<QString> &keptTitle() const { return m_title; }
    bool saving() const { return m_saving; }
    void selectAvatar(const QString &code);
    void selectFrame(const QString &code);

    QCoro::Task<void> load();
    // Posts the choice; a user record in the answer replaces the signed-in user's.
    QCoro::Task<void> save(QPointer<QWidget> screen);
    QCoro::Task<void> changePhoto(QPointer<QWidget> screen);

Q_SIGNALS:
    void changed();
    // Another avatar or frame was chosen (the tiles and the preview follow in place).
    void selectionChanged();

private:
    std::optional<QJsonObject> m_answer;
    std::exception_ptr m_error;
    QString m_avatar = QStringLiteral("default");
    QString m_frame = QStringLiteral("default");
    std::optional<QString> m_title;
    bool m_saving = false;
    int m_loadSeq = 0;
};

class CustomizeProfilePage : public TitledPage {
    Q_OBJECT
public:
    explicit CustomizeProfilePage(QWidget *parent = nullptr);
    CustomizeProfilePageState *state() const { return m_state; }

private:
    void rebuild();
    void showSelection();
    QWidget *buildContent(const QJsonObject &answer);
    QWidget *buildFramePicker(const QJsonObject &answer);
    CustomizeProfilePageState *m_state;
    QVBoxLayout *m_host;
    QWidget *m_current = nullptr;
};
