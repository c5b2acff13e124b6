#include "Runtime/Platform/SystemCopyBuffer.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// Main thread. Kept to the end of the process, past the engine's memory clean-up.
core::string& CopyBuffer()
{
    static NeverDestroyed<core::string> buffer;
    return buffer.Get();
}
} // namespace

core::string GetSystemCopyBuffer()
{
    return CopyBuffer();
}

void SetSystemCopyBuffer(core::string_view text)
{
    CopyBuffer().assign(text.data(), text.size());
}
