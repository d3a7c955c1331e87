/*
 * Takes a multipart body apart by searching for its boundary, then picks out the text fields by
 * name. Any other content type gives an empty list.
 */
#include "support/multipart_form.h"

#include <QRegularExpression>

namespace qvtest {

QList<FormPart> parseForm(const FakeApiServer::Request &req)
{
    QList<FormPart> parts;
    const QByteArray type = req.header("content-type");
    const int at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = req.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the form.
        if (req.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // part's body. A part with no delimiter after it is dropped.
        const qsizetype next = req.body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray raw = req.body.mid(pos, next - pos);
        const qsizetype split = raw.indexOf("\r\n\r\n");
        FormPart part;
        for (const QByteArray &line : raw.left(split).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                // The leading [; ] keeps this from matching the name=" inside filename=".
                static const QRegularExpression name(QStringLiteral("[; ]name=\"([^\"]*)\""));
                static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
                const QString text = QString::fromUtf8(l);
                part.name = name.match(text).captured(1);
                part.fileName = file.match(text).captured(1);
            } else if (l.toLower().startsWith("content-type:")) {
                part.contentType = l.mid(13).trimmed();
            }
        }
        part.body = raw.mid(split + 4);
        parts << part;
        // Skips only the line break, leaving pos on the delimiter as the loop expects.
        pos = next + 2;
    }
    return parts;
}

// When a name repeats, the last value wins.
TextFields textFields(const QList<FormPart> &parts)
{
    TextFields out;
    for (const auto &p : parts) {
        if (p.fileName.isEmpty())
            out.insert(p.name, QString::fromUtf8(p.body));
    }
    return out;
}

} // namespace qvtest
