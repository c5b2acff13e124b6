#pragma once

// The errors and warnings reported while a shader is parsed and built and while its GPU
// programs are made: an ordered set, so that a report equal to an earlier one adds nothing.
// Entries are ordered by warning flag (errors first), then file, line, platform and message;
// the further texts and the keep flag take no part in the order. An entry whose keep flag is
// clear is transient: the next parse of the shader erases it first. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class ParseErrors;

namespace ShaderKit
{
// Adds (message, no further texts, no platform, line, warning, keep) unless an equal entry
// is there.
void ReportError(ParseErrors& errors, core::string_view message, int32_t line, bool warning, bool keep);
} // namespace ShaderKit

class ParseErrors
{
public:
    struct Entry
    {
        core::string message;
        core::string messageDetails;
        core::string file;
        // -1 when the entry names no platform.
        int32_t platform = -1;
        // -1 when the entry has no line.
        int32_t line = -1;
        bool warning = false;
        bool keep = false;

        bool operator<(const Entry& other) const;
    };
    using Entries = core::set<Entry, kMemShader>;

    // Erases every entry whose keep flag is clear.
    void ClearTransient();
    // Whether any entry is an error rather than a warning.
    bool HasErrors() const;
    const Entries& GetEntries() const { return m_Entries; }

private:
    friend void ShaderKit::ReportError(ParseErrors& errors, core::string_view message, int32_t line,
                                       bool warning, bool keep);

    Entries m_Entries;
};
