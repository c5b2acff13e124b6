#pragma once

// The head of an HTTP response as the transfer hands it over, one raw line at a time
// (status line, "Name: value" lines, the blank line that ends a block). Redirects and
// authentication challenges bring several blocks; each status line starts a new one, so
// what is kept is the last (final) response's: its status, its reason phrase and its
// header text as "Name: value\n" lines in arrival order. Any bytes are accepted: a line
// that is neither a status line nor a header line is dropped.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class HttpResponseHead
{
public:
    // One line, with or without its CR LF.
    void AddLine(const char* line, size_t length);

    // 0 before any status line.
    int32_t GetStatus() const { return m_Status; }
    const core::string& GetReason() const { return m_Reason; }
    const core::string& GetHeaderText() const { return m_HeaderText; }
    // The blank line of the current block has arrived.
    bool IsComplete() const { return m_Complete; }

private:
    core::string m_HeaderText;
    core::string m_Reason;
    int32_t m_Status = 0;
    bool m_Complete = false;
};

// The standard reason phrase of an HTTP status ("Not Found" for 404), "Unknown Status" for
// codes without one.
const char* HttpStatusReason(int32_t status);
