#pragma once

#include "core/user_profile.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVariantAnimation;

// One level row of the picker: badge, name, description and a check mark when selected.
class LevelPickerRow : public QWidget {
    Q_OBJECT
public:
    LevelPickerRow(QString level, LearnLang language, bool selected, QWidget *parent = nullptr);
    QString level() const { return m_level; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QString displayName() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    // The description's lines in a text column of width textW: at most two, the second cut with
    // an ellipsis.
    QStringList descriptionLines(qreal textW) const;
    // The height that holds the name and every description line at a row width.
    int heightFor(int width) const;
    QString m_level;
    LearnLang m_language;
    bool m_selected;
    qreal m_mix; // 0 idle … 1 selected, animated over 180 ms
    QVariantAnimation *m_anim;
};

// The sheet's content. Without a confirm label a tap on a level picks it at once; with one, taps
// move the selection and the button picks the selected level.
class LevelPickerSheet : public QWidget {
    Q_OBJECT
public:
    LevelPickerSheet(QStringList levels, QString current, LearnLang language, std::optional<QString> title = std::nullopt,
                     std::optional<QString> confirmLabel = std::nullopt, QWidget *parent = nullptr);
    QString selected() const { return m_selected; }
    QList<LevelPickerRow *> rows() const { return m_rows; }
    QWidget *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void picked(const QString &level);

private:
    void tapped(const QString &level);
    QString m_selected;
    bool m_hasConfirm;
    QList<LevelPickerRow *> m_rows;
    QWidget *m_confirm = nullptr;
};

// Shows the sheet at the bottom of the window; the chosen level, or none when dismissed.
QCoro::Task<std::optional<QString>> showLevelPickerSheet(QWidget *context, QStringList levels, QString current,
                                                        LearnLang language, std::optional<QString> title = std::nullopt,
                                                        std::optional<QString> confirmLabel = std::nullopt);
