#pragma once
// How often the program lets others make it act: at most so many times in
// any window of time, counted across all nicks, so that a flood from outside
// never turns into a flood of replies or of questions to the user. Times come
// from the caller, the program's clock.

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
