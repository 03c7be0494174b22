#pragma once
// How many CTCP replies the program gives: at most five in any thirty
// seconds, counted across all nicks and all kinds of request, so that a flood
// of requests never turns into a flood of replies (and the server's flood
// limit never throws the user off), while a user asking for VERSION and then
// PING still gets both.

#include "connection/RateLimit.h"

class CtcpReplyLimit : public RateLimit {
public:
    static constexpr qint64 SpanMs = 30000;
    static constexpr int PerSpan = 5;

    CtcpReplyLimit() : RateLimit(SpanMs, PerSpan) {}
};
