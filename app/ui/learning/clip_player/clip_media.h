#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The clip accent: the violet of every level-clip and user-video practice screen.
inline constexpr unsigned kClipAccentRgb = 0xC084FC;

// What a clip's media address may play, as a player source: an http(s) address with a host as it
// is, or a "file:" address whose file lies in one of the app's clip folders, as its canonical
// path. None for anything else (other schemes, UNC and host-named file addresses, files elsewhere,
// paths that leave a clip folder through ".." or a link), so a server record cannot make the app
// read arbitrary local files.
std::optional<QString> clipMediaSource(const QString &address);
// The folders downloaded clips live in: the offline packs' clip folder and the offline copies of
// user videos.
QStringList clipMediaFolders();

// Milliseconds as "m:ss", rounded to the nearest second: 65,400 gives "1:05", 59,500 "1:00".
QString formatClipTime(qint64 ms);
