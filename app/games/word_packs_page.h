#pragma once

#include "games/word_pack.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// What the word-packs panel of a lobby shows: the downloaded packs, the waiting plays, the
// download that runs and the levels whose pack is outdated. Answers apply only while the state
// lives and the app's generation (user, learned language) is the one it started with.
class WordPacksPageState : public QObject {
    Q_OBJECT
public:
    WordPacksPageState(QString level, bool offline, QObject *parent = nullptr);

    QString level() const { return m_level; }
    bool offline() const { return m_offline; }
    const QMap<QString, WordPackInfo> &registry() const { return m_registry; }
    int queued() const { return m_queued; }
    std::optional<QString> downloading() const { return m_downloading; }
    bool expanded() const { return m_expanded; }
    const QSet<QString> &updates() const { return m_updates; }

    // "<learned language>|<level>|<UI language>".
    static QString packKey(const QString &level);
    // The levels of the learned language.
    static QStringList levels();
    std::optional<WordPackInfo> packOf(const QString &level) const;
    // Downloads and updates run only online and one at a time.
    bool canDownload() const { return !m_offline && !m_downloading; }

    // Reads the registry and the waiting plays, then checks the shown level's version.
    QCoro::Task<void> load();
    // Online only, for a downloaded pack: an outdated one adds the level to the updates.
    QCoro::Task<void> checkVersion();
    QCoro::Task<void> downloadLevel(QString level);
    // Each listed level in order that is missing or outdated, one after another.
    QCoro::Task<void> downloadAll();
    QCoro::Task<void> removeLevel(QString level);
    // Another level chosen in the lobby: its version is checked.
    void setLevel(const QString &level);
    void setExpanded(bool expanded);

    // Above 1 MiB "1.5 MB", else whole KiB, at least 1: "1 KB".
    static QString formatSize(qint64 bytes);

Q_SIGNALS:
    void changed();
    // A message for the user (wg_offline_failed).
    void toast(const QString &text, bool error);

private:
    bool current(quint64 generation) const;
    void reloadRegistry();

    QString m_level;
    bool m_offline = false;
    QMap<QString, WordPackInfo> m_registry;
    int m_queued = 0;
    std::optional<QString> m_downloading;
    bool m_expanded = false;
    QSet<QString> m_updates;
};

// The word-packs panel under a lobby's level chooser: the offline notice, the waiting plays and
// a card with the level's pack that unfolds into every level's download, update and remove.
class WordPacksPage : public QWidget {
    Q_OBJECT
public:
    WordPacksPage(QString level, bool offline, QWidget *parent = nullptr);
    WordPacksPageState *state() const { return m_state; }
    void setLevel(const QString &level) { m_state->setLevel(level); }
    // The header line under the title, as shown.
    QString headerLine() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *levelRow(const QString &level);

    WordPacksPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    bool m_loaded = false;
};
