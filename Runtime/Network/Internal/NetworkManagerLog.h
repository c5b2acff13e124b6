#pragma once
// The manager's three kinds of line: an error always; a report, an error while the debug
// level is at least 0; a line marked with a level, a plain log line from that level on.
// None carries a source location.
#include <cstdint>

// The level of the lines that trace every call and message.
constexpr int32_t kNetworkFullLevel = 2;

void NetworkLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NetworkReport(int32_t debugLevel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogLevel(int32_t debugLevel, int32_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
