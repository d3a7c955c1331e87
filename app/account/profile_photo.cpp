#include "account/profile_photo.h"

QCoro::Task<void> changeProfilePhoto(QPointer<QWidget>)
{
    co_return;
}
