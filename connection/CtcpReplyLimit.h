#pragma once
// How often the program lets others make it act: at most so many times in
// any window of time, counted across all nicks. CTCP replies: at most five
// in any thirty seconds, across all kinds of request, so that a flood of
// requests never turns into a flood of replies (and the server's flood limit
// never throws the user off), while a user asking for VERSION and then PING
// still gets both. Times come from the caller, the program's clock.

#include <QDateTime>
#include <QList>

class WindowLimit {
public:
    WindowLimit(qint64 windowMs, int perWindow) : m_windowMs(windowMs), m_perWindow(perWindow) {}

    // Whether it may happen at `now`; one that may is counted.
    bool allow(const QDateTime& now);

private:
    qint64 m_windowMs;
    int m_perWindow;
    QList<QDateTime> m_recent; // counted in the last window, oldest first
};

class CtcpReplyLimit : public WindowLimit {
public:
    static constexpr qint64 WindowMs = 30000;
    static constexpr int PerWindow = 5;

    CtcpReplyLimit() : WindowLimit(WindowMs, PerWindow) {}
};
