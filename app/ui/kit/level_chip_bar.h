#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

// One level of a LevelChipBar: the level's name and, when not compact, five dots of which the
// first position + 1 are filled.
class LevelChip : public QWidget {
    Q_OBJECT
public:
    LevelChip(QString level, QString learnLang, int position, bool selected, bool compact, QWidget *parent = nullptr);
    QString level() const { return m_level; }
    QString labelText() const;
    bool isSelected() const { return m_selected; }
    int filledDots() const { return qMin(5, m_position + 1); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_level, m_learnLang;
    int m_position;
    bool m_selected, m_compact;
};

// A row of equal level chips; tapping another level calls onSelect with it.
class LevelChipBar : public QWidget {
    Q_OBJECT
public:
    LevelChipBar(QStringList levels, QString current, QString learnLang, std::function<void(const QString &)> onSelect,
                 bool compact = false, QWidget *parent = nullptr);
    QList<LevelChip *> chips() const { return m_chips; }

private:
    QList<LevelChip *> m_chips;
};
