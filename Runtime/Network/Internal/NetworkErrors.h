#pragma once
// How the network utilities report: a failed system call as "<text>: <the error's
// description>" on the console, and the networking layer's own errors through the log sink
// without a source location.

void PrintSystemError(const char* text);
void LogNetworkError(const char* text);
