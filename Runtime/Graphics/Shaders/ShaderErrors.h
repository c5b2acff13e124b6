#pragma once

// The errors and warnings a shader collected while its programs were parsed and created, in
// the order reported. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class ShaderErrors
{
public:
    struct Entry
    {
        core::string message;
        core::string messageDetails;
        core::string platform;
        // -1 when the error has no line.
        int32_t line = -1;
        bool warning = false;
    };

    void AddError(const core::string& message, int32_t line, bool warning)
    {
        m_Entries.push_back(Entry{message, core::string(), core::string(), line, warning});
    }
    const core::vector<Entry, kMemShader>& GetEntries() const { return m_Entries; }

private:
    core::vector<Entry, kMemShader> m_Entries;
};
