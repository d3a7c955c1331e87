#pragma once

#include <QtGlobal>

// Numbers a state's requests: an answer older than the newest one taken is dropped, so a
// slow early answer never replaces a newer one.
class SupportAnswerOrder {
public:
    quint64 next() { return ++m_sent; }
    // True, and the answer counts as the newest, unless a newer one was already taken.
    bool take(quint64 seq)
    {
        if (seq < m_taken)
            return false;
        m_taken = seq;
        return true;
    }

private:
    quint64 m_sent = 0;
    quint64 m_taken = 0;
};
