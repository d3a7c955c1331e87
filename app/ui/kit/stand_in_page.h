#pragma once

#include "ui/kit/app_bar.h"

#include <QString>

class QLabel;

// The page of a feature whose screens come in a later release: its title in the three UI
// languages and a line saying so. It is a real page of the navigation (its class name is the
// screen name the usage tracker records); as a tab of the main shell it leaves its bar to the
// shell's top bar.
class StandInPage : public TitledPage {
    Q_OBJECT
public:
    StandInPage(const char *fa, const char *en, const char *de, QWidget *parent = nullptr);
    // The title in the current UI language.
    QString titleText() const;

protected:
    void showEvent(QShowEvent *) override;
    // Extra line under the notice (an id the page was opened with), empty for none.
    void setDetail(const QString &detail);

private:
    void retranslate();
    const char *m_fa;
    const char *m_en;
    const char *m_de;
    QLabel *m_title = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_detail = nullptr;
    QString m_rawDetail;
};
