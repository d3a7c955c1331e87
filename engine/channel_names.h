#pragma once

// Names shared by the platform plugins, their fakes and the app's typed wrappers. App code
// uses the wrappers in app/core/platform and never these strings directly.
//
// Values cross the channels as QVariant: maps (QVariantMap), lists, strings, numbers, bools.
// Errors come back as engine::ChannelError with the codes named below.

namespace engine::channels {

// Error codes every channel may answer with (besides engine::kNotImplemented).
inline constexpr const char *kInvalidArguments = "invalid_args"; // missing or malformed arguments, unknown id
inline constexpr const char *kRejected = "rejected";             // an address whose scheme is not allowed
inline constexpr const char *kFailed = "failed";                 // the platform library reported a failure

// Registration order of the plugins; the host registers them exactly in this order.
inline constexpr const char *kPluginOrder[] = {
    "deep_links",   "audio_player",   "connectivity", "file_selector",
    "firebase_core", "secure_storage", "time_zone",    "text_to_speech",
    "audio_recorder", "share",         "url_launcher", "video_player",
};

namespace deep_links {
inline constexpr const char *kChannel = "quorivelta/deep_links";
inline constexpr const char *kEvents = "quorivelta/deep_links/events"; // event: the link (string)
inline constexpr const char *kGetInitialLink = "getInitialLink";       // -> string or null
// A link is an argument that parses as an absolute URL with the scheme "quorivelta"
// (quorivelta://reset?token=...) or an http(s) URL on the site's host (QV_SITE_BASE); the
// app reads only path and query.
inline constexpr const char *kScheme = "quorivelta";
} // namespace deep_links

namespace audio_player {
inline constexpr const char *kChannel = "quorivelta/audio_player";
// event: {"id": int, "state": "playing"|"paused"|"stopped"|"completed"|"error",
//         "position": ms, "duration": ms, "error": string,
//         "ready": bool (the source is loaded and can play)}
inline constexpr const char *kEvents = "quorivelta/audio_player/events";
inline constexpr const char *kCreate = "create";       // -> id (int)
// {id, url}: http(s), file: or an absolute local path; anything else -> kRejected
inline constexpr const char *kSetSource = "setSource";
inline constexpr const char *kPlay = "play";           // {id}
inline constexpr const char *kPause = "pause";         // {id}
inline constexpr const char *kStop = "stop";           // {id}
inline constexpr const char *kSeek = "seek";           // {id, position (ms)}
inline constexpr const char *kSetVolume = "setVolume"; // {id, volume 0..1}
inline constexpr const char *kSetRate = "setRate";     // {id, rate}
inline constexpr const char *kDispose = "dispose";     // {id}
} // namespace audio_player

namespace connectivity {
inline constexpr const char *kChannel = "quorivelta/connectivity";
inline constexpr const char *kEvents = "quorivelta/connectivity/events"; // event: list of kinds
inline constexpr const char *kCheck = "check"; // -> list of "wifi"|"ethernet"|"mobile"|"other"|"none"
} // namespace connectivity

namespace file_selector {
inline constexpr const char *kChannel = "quorivelta/file_selector";
// {title, filters: [ "Images (*.png *.jpg)" ], multiple: bool, directory: string} -> list of paths
inline constexpr const char *kOpenFiles = "openFiles";
inline constexpr const char *kSaveFile = "saveFile"; // {title, suggestedName, filters} -> path or null
} // namespace file_selector

namespace firebase_core {
inline constexpr const char *kChannel = "quorivelta/firebase_core";
inline constexpr const char *kInitializeCore = "initializeCore"; // -> list of app maps
inline constexpr const char *kInitializeApp = "initializeApp";   // {name, options} -> app map
} // namespace firebase_core

namespace secure_storage {
inline constexpr const char *kChannel = "quorivelta/secure_storage";
inline constexpr const char *kRead = "read";     // {key} -> string or null (absent)
inline constexpr const char *kWrite = "write";   // {key, value}
inline constexpr const char *kDelete = "delete"; // {key}; deleting an absent key succeeds
inline constexpr const char *kUnavailable = "unavailable"; // error code: no secret service
inline constexpr const char *kAccessDenied = "access_denied"; // error code: the keyring refused (locked, denied)
} // namespace secure_storage

namespace time_zone {
inline constexpr const char *kChannel = "quorivelta/time_zone";
inline constexpr const char *kGetLocalTimeZone = "getLocalTimeZone"; // -> IANA id, e.g. "Europe/Berlin"
} // namespace time_zone

namespace text_to_speech {
inline constexpr const char *kChannel = "quorivelta/text_to_speech";
// event: {"utterance": int, "state": "started"|"done"|"stopped"|"error", "error": string}
// Every utterance ends with exactly one of done, stopped or error; events come after the
// speak call's answer.
inline constexpr const char *kEvents = "quorivelta/text_to_speech/events";
// {text, language ("de", "en-US", "zh-CN", ...), rate 0.1..2.0 (1.0 = the voice's normal speed)}
// -> utterance id, as soon as the text is accepted. A newer speak stops the current utterance.
inline constexpr const char *kSpeak = "speak";
inline constexpr const char *kStop = "stop";
inline constexpr const char *kLanguages = "languages"; // -> list of language codes
} // namespace text_to_speech

namespace audio_recorder {
inline constexpr const char *kChannel = "quorivelta/audio_recorder";
// event: {"state": "recording"|"stopped", "duration": ms recorded so far}; while recording also
// {"state": "level", "level": dBFS}, the peak of each kLevelIntervalMs of input (-160 for silence)
inline constexpr const char *kEvents = "quorivelta/audio_recorder/events";
inline constexpr int kLevelIntervalMs = 120;
inline constexpr const char *kHasPermission = "hasPermission"; // -> bool (an input device exists)
// {path, encoder: "aac"|"wav", bitRate, sampleRate, numChannels}; answers once recording runs.
// Errors: kNoInput (no microphone), kBusy (already recording), kFailed.
inline constexpr const char *kStart = "start";
inline constexpr const char *kNoInput = "no_input";
inline constexpr const char *kBusy = "busy";
inline constexpr const char *kStop = "stop";     // -> path of the finished file, or null
inline constexpr const char *kCancel = "cancel"; // stops and removes the file
inline constexpr const char *kIsRecording = "isRecording"; // -> bool
} // namespace audio_recorder

namespace share {
inline constexpr const char *kChannel = "quorivelta/share";
// {text, subject, files: [{path, mimeType}]} -> "clipboard": Linux has no share sheet, so the
// text (and the first image file, as an image) goes to the clipboard and the app tells the user.
inline constexpr const char *kShare = "share";
inline constexpr const char *kClipboard = "clipboard";
} // namespace share

namespace url_launcher {
inline constexpr const char *kChannel = "quorivelta/url_launcher";
// {url} -> bool; only http, https, mailto, and file: for an existing local calendar file (.ics)
inline constexpr const char *kLaunch = "launch";
inline constexpr const char *kCanLaunch = "canLaunch"; // {url} -> bool
inline constexpr const char *kRejected = engine::channels::kRejected; // error code: scheme not allowed
} // namespace url_launcher

namespace video_player {
inline constexpr const char *kChannel = "quorivelta/video_player";
// event: {"id": int, "state": ..., "position": ms, "duration": ms, "error": string, "ready": bool,
//         "width": px, "height": px (of the video frames, 0 until known)}
inline constexpr const char *kEvents = "quorivelta/video_player/events";
// -> {"id": int, "widget": QWidget* (as QVariant)}: the caller places and owns the widget; the
// player lives until "dispose" or the widget's destruction.
inline constexpr const char *kCreate = "create";
inline constexpr const char *kSetSource = "setSource"; // {id, url} as for the audio player
inline constexpr const char *kPlay = "play";
inline constexpr const char *kPause = "pause";
inline constexpr const char *kSeek = "seek";           // {id, position}
inline constexpr const char *kSetRate = "setRate";     // {id, rate}
inline constexpr const char *kSetVolume = "setVolume"; // {id, volume}
// {id, interval (ms)}: the shortest time between two position events of this player while it
// plays (200 unless set; kept within 20..1000)
inline constexpr const char *kSetPositionInterval = "setPositionInterval";
inline constexpr const char *kDispose = "dispose";
} // namespace video_player

} // namespace engine::channels
