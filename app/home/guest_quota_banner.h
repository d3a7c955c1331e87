#pragma once

#include <QWidget>

// A guest's note of the practice questions left today, with the sign-up link; nothing when there
// is no daily cap. Rebuilt when the local-use counter changes.
class GuestQuotaBanner : public QWidget {
    Q_OBJECT
public:
    explicit GuestQuotaBanner(QWidget *parent = nullptr);
};
