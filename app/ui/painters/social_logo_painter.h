#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The mark of an outside messaging or video service, drawn in a 48 × 48 design space scaled to
// the box: "telegram", "whatsapp", "instagram", and the video service's mark for any other name.
// The glyphs are path data read once, at their first use, and kept.
class SocialLogoPainter {
public:
    explicit SocialLogoPainter(QString service)
        : m_service(std::move(service))
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const SocialLogoPainter &previous) const { return previous.m_service != m_service; }
    QString service() const { return m_service; }

private:
    QString m_service;
};
