#include "api/once_body.h"

#include <QNetworkRequest>
#include <QRandomGenerator>
#include <cstring>

OnceBody::OnceBody(QObject *parent) : QIODevice(parent) { open(QIODevice::ReadOnly); }

OnceBody::OnceBody(QByteArray bytes, QObject *parent) : OnceBody(parent) { append(std::move(bytes)); }

OnceBody::~OnceBody() = default;

void OnceBody::append(QByteArray bytes)
{
    auto piece = std::make_shared<Piece>();
    piece->size = bytes.size();
    piece->bytes = std::move(bytes);
    m_size += piece->size;
    m_pieces.append(std::move(piece));
}

void OnceBody::append(std::unique_ptr<QIODevice> device, qint64 size)
{
    auto piece = std::make_shared<Piece>();
    piece->size = qMax<qint64>(0, size);
    piece->device = std::move(device);
    m_size += piece->size;
    m_pieces.append(std::move(piece));
}

void OnceBody::prepare(QNetworkRequest &request) const
{
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_size);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
}

bool OnceBody::atEnd() const { return m_read >= m_size && QIODevice::bytesAvailable() == 0; }

qint64 OnceBody::bytesAvailable() const { return m_size - m_read + QIODevice::bytesAvailable(); }

qint64 OnceBody::readData(char *data, qint64 maxSize)
{
    if (m_read >= m_size)
        return -1;
    qint64 done = 0;
    while (done < maxSize && m_piece < m_pieces.size()) {
        Piece &piece = *m_pieces[m_piece];
        const qint64 want = std::min(maxSize - done, piece.size - m_inPiece);
        if (want <= 0) {
            ++m_piece;
            m_inPiece = 0;
            continue;
        }
        qint64 n = 0;
        if (piece.device) {
            n = piece.device->read(data + done, want);
            // A file that shrank while it was sent: the body can no longer keep its length.
            if (n <= 0) {
                setErrorString(piece.device->errorString());
                return -1;
            }
        } else {
            std::memcpy(data + done, piece.bytes.constData() + m_inPiece, size_t(want));
            n = want;
        }
        done += n;
        m_inPiece += n;
        m_read += n;
    }
    return done;
}

OnceMultipart::OnceMultipart() : m_body(std::make_unique<OnceBody>())
{
    // As long as the network library's own boundaries, random per body.
    m_boundary = "boundary_.oOo._";
    for (int i = 0; i < 3; ++i)
        m_boundary += QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

void OnceMultipart::addField(const QByteArray &quotedName, const QByteArray &value)
{
    m_body->append("--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedName + "\r\n\r\n" + value
                   + "\r\n");
}

void OnceMultipart::fileHead(const QByteArray &quotedName, const QByteArray &quotedFileName)
{
    m_body->append("--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedName
                   + "; filename=" + quotedFileName + "\r\nContent-Type: application/octet-stream\r\n\r\n");
}

void OnceMultipart::addFile(const QByteArray &quotedName, const QByteArray &quotedFileName, QByteArray bytes)
{
    fileHead(quotedName, quotedFileName);
    m_body->append(std::move(bytes));
    m_body->append("\r\n");
}

void OnceMultipart::addFile(const QByteArray &quotedName, const QByteArray &quotedFileName,
                            std::unique_ptr<QIODevice> file, qint64 size)
{
    fileHead(quotedName, quotedFileName);
    m_body->append(std::move(file), size);
    m_body->append("\r\n");
}

OnceBody *OnceMultipart::finish(QNetworkRequest &request)
{
    m_body->append("--" + m_boundary + "--\r\n");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=\"" + m_boundary + '"');
    request.setRawHeader("MIME-Version", "1.0");
    m_body->prepare(request);
    return m_body.release();
}
