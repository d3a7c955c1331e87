#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QVBoxLayout;

// Where to practise next, from the progress record: the weakest and the untried categories and
// the weakest subcategories; every card starts local practice on exactly that material.
class FocusPageState : public QObject {
    Q_OBJECT
public:
    explicit FocusPageState(QObject *parent = nullptr);

    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    const std::optional<QString> &selectedLevel() const { return m_selectedLevel; }
    void selectLevel(const QString &level);

    QCoro::Task<void> load();

    // The lists of a progress record (derived at every build).
    static QList<QJsonObject> triedCategories(const QJsonObject &data);
    static QList<QJsonObject> weakCategories(const QJsonObject &data);
    static std::optional<QJsonObject> strongestCategory(const QJsonObject &data);
    static QList<QJsonObject> weakSubcategories(const QJsonObject &data);
    static QList<QJsonObject> untriedCategories(const QJsonObject &data);
    static bool allStrong(const QJsonObject &data);
    // A subcategory's name in the interface language.
    static QString subcategoryLabel(const QJsonObject &entry);
    static QString categoryDisplayName(std::optional<qint64> categoryId, const QString &fallback);

    // The downloaded levels (empty on any error) and the level practice uses: the chosen one while
    // it is downloaded, else the default of the downloaded levels; "" without any.
    static QStringList downloadedLevels();
    QString currentLevel(const QStringList &downloaded) const;

    // What the last card asked for (tests read it).
    struct PracticeRequest {
        QString title;
        qint64 categoryId = 0;
        std::optional<QString> subcategory;
        QString level;
    };
    const std::optional<PracticeRequest> &lastPractice() const { return m_lastPractice; }
    QCoro::Task<void> startFocusPractice(QWidget *screen, QString title, qint64 categoryId,
        std::optional<QString> subcategory = std::nullopt);

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
    std::optional<QString> m_selectedLevel;
    std::optional<PracticeRequest> m_lastPractice;
    int m_loadSeq = 0;
};

class FocusPage : public TitledPage {
    Q_OBJECT
public:
    explicit FocusPage(bool embedded = false, QWidget *parent = nullptr);
    bool embedded() const { return m_embedded; }
    FocusPageState *state() const { return m_state; }

private:
    void rebuild();
    QWidget *buildLevelBar();
    QWidget *buildContent(const QJsonObject &data);
    bool m_embedded;
    FocusPageState *m_state;
    QVBoxLayout *m_host;
    QWidget *m_current = nullptr;
};
