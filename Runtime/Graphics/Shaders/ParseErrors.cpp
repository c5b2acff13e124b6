/*
 * Orders the entries of the report set, and fills, prunes and queries it.
 */
#include "Runtime/Graphics/Shaders/ParseErrors.h"

#include <tuple>
#include <utility>

bool ParseErrors::Entry::operator<(const Entry& other) const
{
    // False sorts before true, which puts errors ahead of warnings.
    return std::tie(warning, file, line, platform, message) <
           std::tie(other.warning, other.file, other.line, other.platform, other.message);
}

void ParseErrors::ClearTransient()
{
    std::erase_if(m_Entries, [](const Entry& entry) { return !entry.keep; });
}

bool ParseErrors::HasErrors() const
{
    for (const Entry& entry : m_Entries)
    {
        if (!entry.warning)
            return true;
    }
    return false;
}

namespace ShaderKit
{
void ReportError(ParseErrors& errors, core::string_view message, int32_t line, bool warning, bool keep)
{
    ParseErrors::Entry entry;
    entry.message = message;
    entry.line = line;
    entry.warning = warning;
    entry.keep = keep;
    // An equal entry already in the set stays as it is, its own keep flag included.
    errors.m_Entries.insert(std::move(entry));
}
} // namespace ShaderKit
