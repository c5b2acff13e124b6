/*
 * Sorts each raw line into one of three kinds: status line, blank line or header line. A status
 * line wipes what the previous block left, a blank line marks the block complete, and a header
 * line is checked, trimmed and appended to the text. The status doubles as the parser's state:
 * while it is 0, header lines are dropped. The reason table is separate and serves callers that
 * have only a number.
 */
#include "Runtime/Platform/Web/HttpResponseHead.h"

#include <cstring>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsTokenChar(char c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // strchr also finds the terminator of the set, so a NUL character needs its own test.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}
} // namespace

void HttpResponseHead::AddLine(const char* line, size_t length)
{
    // Strips the whole run of line ends, so a blank line arrives below as empty text.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    const core::string_view text(line, length);
    if (text.size() >= 5 && text.compare(0, 5, "HTTP/") == 0)
    {
        // "HTTP/1.1 404 Not Found": the version, three digits, an optional reason.
        m_HeaderText.clear();
        // The old block is cleared before parsing, so a malformed status line cannot leave earlier
        // values behind.
        m_Reason.clear();
        m_Status = 0;
        m_Complete = false;
        size_t at = text.find(' ');
        if (at == core::string_view::npos)
            return;
        while (at < text.size() && text[at] == ' ')
            ++at;
        int32_t status = 0;
        size_t digits = 0;
        while (at < text.size() && digits < 3 && text[at] >= '0' && text[at] <= '9')
        {
            status = status * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        // Fewer than three digits, as in "HTTP/1.1 20", leaves the status 0, and the header lines
        // that follow are dropped too.
        if (digits != 3)
            return;
        m_Status = status;
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        // The reason may be missing: for "HTTP/1.1 200" the position equals the length and the
        // reason is empty.
        m_Reason.assign(text.substr(at));
        return;
    }
    if (text.empty())
    {
        m_Complete = true;
        return;
    }
    // Lines after the blank line, such as the trailers of a chunked body, are not added to the
    // head.
    if (m_Complete || m_Status == 0)
        return;
    const size_t colon = text.find(':');
    // A line without a colon or with an empty name is no header.
    if (colon == 0 || colon == core::string_view::npos)
        return;
    // A blank is no token character, so "Name : x" and indented continuation lines are dropped.
    for (size_t i = 0; i < colon; ++i)
        if (!IsTokenChar(text[i]))
            return;
    size_t valueStart = colon + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart]))
        ++valueStart;
    size_t valueEnd = text.size();
    // A value of blanks alone ends up empty, as the start has already reached the end.
    while (valueEnd > valueStart && IsBlank(text[valueEnd - 1]))
        --valueEnd;
    const core::string_view value = text.substr(valueStart, valueEnd - valueStart);
    // A NUL inside a value would cut the text short wherever it is read as a C string; a
    // bare CR inside one would split the header text into a line of its own.
    if (value.find('\0') != core::string_view::npos || value.find('\r') != core::string_view::npos)
        return;
    // A repeated name gets a line of its own; values are not merged.
    m_HeaderText.append(text.substr(0, colon));
    m_HeaderText.append(": ");
    m_HeaderText.append(value);
    m_HeaderText.push_back('\n');
}

const char* HttpStatusReason(int32_t status)
{
    struct Reason
    {
        int32_t status;
        const char* text;
    };
    static constexpr Reason kReasons[] = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {511, "Network Authentication Required"},
    };
    // A linear search over static strings; the result is never null and needs no freeing.
    for (const Reason& reason : kReasons)
        if (reason.status == status)
            return reason.text;
    return "Unknown Status";
}
