#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// The image picker: one file from the system's file dialog, scaled down to fit a square box and
// encoded again, so what is uploaded is a fresh picture without the file's metadata (camera,
// location). Reading and decoding run on a worker; decoding is scaled while it reads (the full
// picture is never held) and stays within QImageReader's allocation limit.
class ImagePicker {
public:
    enum class Output {
        Jpeg,       // always a JPEG at the given quality
        OwnFormat,  // a JPEG, PNG or WebP larger than the box is written again in its own format;
                    // a smaller one, and any other file, is handed on as it was read
    };
    struct Request {
        int maxSide = 1280;
        int quality = 88;
        Output output = Output::Jpeg;
        QString title; // the dialog's title
    };
    struct Failed {
        QString why;
    };

    // The picture's bytes, or none when the user cancelled. Throws ImagePicker::Failed when the
    // dialog or the file cannot be read, or (Output::Jpeg) when the file is no picture.
    static QCoro::Task<std::optional<QByteArray>> pick(Request request);

    // The scaling step alone, on bytes already read (runs on any thread). Empty on failure.
    static QByteArray scaleImageBytes(const QByteArray &bytes, const Request &request);

    // Tests hand exact bytes without a dialog; an empty function restores the real picker.
    using PickFunction = std::function<QCoro::Task<std::optional<QByteArray>>(Request)>;
    static void setPickFunctionForTests(PickFunction function);
};
