#pragma once
// How often the program lets others make it act: at most so many times in
// any span of time, counted across all nicks, so that a flood from outside
// never turns into a flood of replies or of questions to the user. Times come
// from the caller, the program's clock.

#include <QDateTime>
#include <QList>

class RateLimit {
public:
    RateLimit(qint64 spanMs, int perSpan) : m_spanMs(spanMs), m_perSpan(perSpan) {}

    // Whether it may happen at `now`; one that may is counted.
    bool allow(const QDateTime& now);

private:
    qint64 m_spanMs;
    int m_perSpan;
    QList<QDateTime> m_recent; // counted in the last span, oldest first
};
