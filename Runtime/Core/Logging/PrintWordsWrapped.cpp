/*
 * Gathers words greedily into one line buffer, prints the buffer when the next word would pass the
 * limit, and prints what is left at the end.
 */
#include "Runtime/Core/Logging/PrintWordsWrapped.h"

#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CoreString.h"

namespace
{
constexpr size_t kWrappedLineLength = 1023;
} // namespace

void PrintWordsWrapped(const char* text, int maxLineLength)
{
    const size_t limit = maxLineLength < 1 ? kWrappedLineLength : static_cast<size_t>(maxLineLength);
    core::string line;
    const char* cursor = text;
    while (*cursor != '\0')
    {
        while (*cursor == ' ')
            ++cursor;
        size_t length = 0;
        while (cursor[length] != '\0' && cursor[length] != ' ')
            ++length;
        if (length == 0)
            break;
        // The 1 counts the joining space: with a limit of 10, "abc def" still takes "gh" but not
        // "ghi". An empty line takes a word of any length.
        if (!line.empty() && line.size() + 1 + length > limit)
        {
            LogPrintf("%s\n", line.c_str());
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line.append(cursor, length);
        cursor += length;
    }
    if (!line.empty())
        LogPrintf("%s\n", line.c_str());
}
