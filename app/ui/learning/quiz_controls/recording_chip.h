#pragma once

#include "core/platform/audio_player.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

// What one recording chip plays and whether it plays. A device file (localPath) is only ever this
// app's own recording; a server address (url) plays only over the web: http(s) as given, a server
// path made absolute, anything else not at all. The player is made on the first tap and released
// with the state.
class RecordingChipState : public QObject {
    Q_OBJECT
public:
    RecordingChipState(QString url, QString localPath, QObject *parent = nullptr);

    // Plays from the start, or stops while playing. A failure (the file or address cannot be
    // loaded or played) ends the playing and is told by failed().
    QCoro::Task<void> toggle();

    // The device file when given, else the web address of url; empty when there is nothing to play.
    QString source() const { return m_source; }
    bool canPlay() const { return !m_source.isEmpty(); }
    bool isPlaying() const { return m_playing; }
    AudioPlayer *player() const { return m_player; }

Q_SIGNALS:
    void changed();
    void failed();

private:
    void setPlaying(bool playing);

    QString m_source;
    QPointer<AudioPlayer> m_player;
    bool m_playing = false;
};

// A tappable chip for one recording: a large play (stop while playing) icon in the accent colour,
// the label in bold and a small muted hint. Disabled (drawn faded) when it has nothing to play. A
// recording that fails to play shows an error toast.
class RecordingChip : public QAbstractButton {
    Q_OBJECT
public:
    RecordingChip(QString url, QString localPath, QString label, QWidget *parent = nullptr);

    RecordingChipState *state() const { return m_state; }
    QString label() const { return m_label; }
    // The hint under the label: tap to play, or tap to stop while playing.
    QString hint() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    RecordingChipState *m_state;
    QString m_label;
};
