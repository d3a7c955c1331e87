#pragma once

#include "videos/user_video.h"

#include <QWidget>

class MyVideosPageState;

// The card of one upload in the library: its state, facts and actions, drawn from the record and
// the library's state (it keeps no state of its own; the library rebuilds it).
class VideoCard : public QWidget {
    Q_OBJECT
public:
    VideoCard(UserVideo video, bool offlineMode, MyVideosPageState *state, QWidget *parent = nullptr);
    const UserVideo &video() const { return m_video; }
    // The entries of the level drop-down (values) and the selected one.
    static QStringList levelValues(const UserVideo &video);
    static QString selectedLevel(const UserVideo &video);
    // The label of an entry ("Auto (B1)" for a German level the server guessed).
    static QString levelLabel(const UserVideo &video, const QString &value);
    // The status pill's text.
    static QString statusLabel(const UserVideo &video);

private:
    UserVideo m_video;
};
