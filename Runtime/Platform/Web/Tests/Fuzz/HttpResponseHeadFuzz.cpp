// Arbitrary bytes split into lines as the transfer would hand them over: the reader never
// fails, its status is 0 or three digits, and its header text is made of "Name: value\n"
// lines with token names and values free of CR, LF and NUL.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Platform/Web/HttpResponseHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HttpResponseHead head;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n')
        {
            head.AddLine(text + start, i + 1 - start);
            start = i + 1;
        }
    head.AddLine(text + start, size - start);

    if (head.GetStatus() < 0 || head.GetStatus() > 999)
        std::abort();
    const core::string& headers = head.GetHeaderText();
    size_t lineStart = 0;
    while (lineStart < headers.size())
    {
        const size_t end = headers.find('\n', lineStart);
        if (end == core::string::npos)
            std::abort();
        const core::string_view line(headers.data() + lineStart, end - lineStart);
        const size_t separator = line.find(": ");
        if (separator == core::string_view::npos || separator == 0)
            std::abort();
        if (line.find('\r') != core::string_view::npos || line.find('\0') != core::string_view::npos)
            std::abort();
        lineStart = end + 1;
    }
    return 0;
}
