#pragma once

// A request body the network library can read once and never rewind. On a connection that closes
// before the answer the library would otherwise send the request again by itself, and the server
// may have read the first one: the rewind fails instead, the attempt ends as broken, and the
// caller (or its queue, with the item's one id) decides about another attempt.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <memory>

class QNetworkRequest;

class OnceBody : public QIODevice {
public:
    explicit OnceBody(QObject *parent = nullptr);
    OnceBody(QByteArray bytes, QObject *parent);
    ~OnceBody() override;

    // The pieces are sent in the order given: bytes, or a device open for reading that is read
    // for size bytes (the body owns it). A device that ends sooner ends the body with an error.
    void append(QByteArray bytes);
    void append(std::unique_ptr<QIODevice> device, qint64 size);

    // Sets what a once-only body needs on the request: its length (so nothing is buffered to
    // learn it) and no buffering of the upload.
    void prepare(QNetworkRequest &request) const;

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Piece {
        QByteArray bytes;
        std::unique_ptr<QIODevice> device;
        qint64 size = 0;
    };
    QList<std::shared_ptr<Piece>> m_pieces;
    qsizetype m_piece = 0; // the piece being read
    qint64 m_inPiece = 0;  // bytes of it already read
    qint64 m_size = 0;
    qint64 m_read = 0;
};

// A multipart/form-data body built as a once-only body: text fields, then at most one file part.
class OnceMultipart {
public:
    OnceMultipart();
    // name and fileName go into quoted header parameters as given: the caller escapes them.
    void addField(const QByteArray &quotedName, const QByteArray &value);
    void addFile(const QByteArray &quotedName, const QByteArray &quotedFileName, QByteArray bytes);
    void addFile(const QByteArray &quotedName, const QByteArray &quotedFileName, std::unique_ptr<QIODevice> file,
                 qint64 size);
    // Ends the body and gives it away with the request's Content-Type, length and attributes set.
    OnceBody *finish(QNetworkRequest &request);

private:
    void fileHead(const QByteArray &quotedName, const QByteArray &quotedFileName);

    QByteArray m_boundary;
    std::unique_ptr<OnceBody> m_body;
};
