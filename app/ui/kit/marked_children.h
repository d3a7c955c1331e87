#pragma once

#include <QWidget>

// The first child of root of type T (in findChildren's order) whose boolean property is set:
// pages mark the parts their neighbours and tests look up this way. None without a root.
template <class T> T *firstMarkedChild(const QWidget *root, const char *property)
{
    if (!root)
        return nullptr;
    for (T *w : root->findChildren<T *>())
        if (w->property(property).toBool())
            return w;
    return nullptr;
}
