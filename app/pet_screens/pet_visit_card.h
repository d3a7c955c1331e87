#pragma once

#include <QWidget>

class PetAvatar;
class QAbstractButton;
class PetVisitCardState;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ClampedText;
class RoundIconButton;

// The card of another user's pet placed inside a profile; it loads its own data once. Until an
// answer arrives (and after a failed load) it is hidden and takes no space. It then shows the
// owner's pet (waving, silent), its name, stage and mood, the guest book and a one-line field
// for a new entry.
class PetVisitCard : public QWidget {
    Q_OBJECT
public:
    explicit PetVisitCard(int userId, QWidget *parent = nullptr);
    int userId() const { return m_userId; }
    PetVisitCardState *state() const { return m_state; }
    // For tests.
    PetAvatar *avatar() const { return m_avatar; }
    QLineEdit *field() const { return m_field; }
    QAbstractButton *sendButton() const;
    QScrollArea *guestbookBox() const { return m_entriesBox; }

private:
    void build();
    void refresh();
    void fillEntries();
    int m_userId;
    PetVisitCardState *m_state;
    PetAvatar *m_avatar = nullptr;
    ClampedText *m_title = nullptr;
    ClampedText *m_name = nullptr;
    ClampedText *m_stage = nullptr;
    ClampedText *m_mood = nullptr;
    QScrollArea *m_entriesBox = nullptr;
    QVBoxLayout *m_entries = nullptr;
    QLineEdit *m_field = nullptr;
    RoundIconButton *m_send = nullptr;
    int m_shownAnswer = 0; // the reaction counter of the answer on show
};
