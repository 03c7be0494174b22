#include "connection/WindowLimit.h"

bool WindowLimit::allow(const QDateTime& now) {
    // One stamped after `now` (the clock was set back) counts as long ago.
    while (!m_recent.isEmpty()) {
        const qint64 since = m_recent.first().msecsTo(now);
        if (since >= 0 && since < m_windowMs)
            break;
        m_recent.removeFirst();
    }
    if (m_recent.size() >= m_perWindow)
        return false;
    m_recent.append(now);
    return true;
}
