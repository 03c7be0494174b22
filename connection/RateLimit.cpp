#include "connection/RateLimit.h"

bool RateLimit::allow(const QDateTime& now) {
    // One stamped after `now` (the clock was set back) counts as long ago.
    while (!m_recent.isEmpty()) {
        const qint64 since = m_recent.first().msecsTo(now);
        if (since >= 0 && since < m_spanMs)
            break;
        m_recent.removeFirst();
    }
    if (m_recent.size() >= m_perSpan)
        return false;
    m_recent.append(now);
    return true;
}
