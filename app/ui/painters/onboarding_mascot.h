#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// A friendly animal face on a soft round glow, standing in for the pet's own artwork on the
// welcome pages.
enum class MascotAnimal { panda, fox, otter };

class MascotPainter {
public:
    MascotPainter(MascotAnimal animal, QColor glow, QString learnLang, qreal cheer)
        : m_animal(animal), m_glow(glow), m_learnLang(std::move(learnLang)), m_cheer(cheer) {}
    void paint(QPainter &p, const QRectF &rect) const;

private:
    MascotAnimal m_animal;
    QColor m_glow;
    QString m_learnLang;
    qreal m_cheer; // 0 at rest, up to 1 at the top of a cheer
};

class MascotView : public QWidget {
    Q_OBJECT
public:
    explicit MascotView(QWidget *parent = nullptr);
    void setAnimal(MascotAnimal animal);
    void setLearnLang(const QString &code);
    MascotAnimal animal() const { return m_animal; }
    QString learnLang() const { return m_learnLang; }
    // Plays the cheer once more; counts the cheers played.
    void cheer();
    int cheers() const { return m_cheers; }
    QSize sizeHint() const override { return {190, 190}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    MascotAnimal m_animal = MascotAnimal::panda;
    QString m_learnLang = QStringLiteral("de");
    qreal m_cheer = 0;
    int m_cheers = 0;
    QVariantAnimation *m_anim = nullptr;
};
