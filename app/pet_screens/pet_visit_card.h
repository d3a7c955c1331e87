#pragma once

#include <QWidget>

// The card of another user's pet placed inside a profile; it loads its own data.
class PetVisitCard : public QWidget {
    Q_OBJECT
public:
    explicit PetVisitCard(int userId, QWidget *parent = nullptr);
    int userId() const { return m_userId; }

private:
    int m_userId;
};
