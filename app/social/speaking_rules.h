#pragma once

#include "ui/kit/app_bar.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;

// The rules warning of the speaking-partner hub with the link to the rules page and the tick.
// The owner keeps the tick: the card only reports changes.
class SpeakingRulesCard : public QWidget {
    Q_OBJECT
public:
    SpeakingRulesCard(bool accepted, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    bool accepted() const { return m_accepted; }
    QCheckBox *checkBox() const { return m_box; }
    // The tick's row; a press anywhere on it toggles.
    QWidget *checkRow() const { return m_row; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_accepted;
    std::function<void(bool)> m_onChanged;
    QCheckBox *m_box;
    QWidget *m_row;
};

// The rules of conduct in five sections, all from the text tables.
class SpeakingRulesPage : public TitledPage {
    Q_OBJECT
public:
    explicit SpeakingRulesPage(QWidget *parent = nullptr);

    // One section: the title (in the colour, else the text colour), an optional body and list.
    static QWidget *ruleCard(const QString &title, const QString &body = {}, QWidget *bullets = nullptr,
        std::optional<QColor> titleColour = std::nullopt);
    // count rows "<prefix>_1" … "<prefix>_<count>", each with a dot in the colour.
    static QWidget *bulletList(const QString &prefix, int count, const QColor &dotColour);
};
