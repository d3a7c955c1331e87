#pragma once

#include "ui/kit/app_bar.h"

#include <QString>

class MyVideosPageState;
class QVBoxLayout;
class QScrollArea;

// The library of the learner's uploads of one kind, with (for videos) the public level clips by
// topic. Four uses: shadowing and dictation over videos, music, podcasts. Guests see only the
// public section of the video uses.
class MyVideosPage : public TitledPage {
    Q_OBJECT
public:
    MyVideosPage(QString kind, bool dictation = false, QWidget *parent = nullptr);
    ~MyVideosPage() override;
    QString kind() const { return m_kind; }
    bool dictation() const { return m_dictation; }
    MyVideosPageState *state() const { return m_state; }

private:
    void rebuild();
    QWidget *buildMine();
    QWidget *buildPublic();
    QWidget *buildUsage();

    QString m_kind;
    bool m_dictation;
    MyVideosPageState *m_state;
    QScrollArea *m_scroll;
};
