#include "Runtime/GfxDevice/GLExtensions.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// Main thread. Kept to the end of the process, past the engine's memory clean-up.
core::string& CachedExtensions()
{
    static NeverDestroyed<core::string> extensions;
    return extensions.Get();
}

bool IsSeparator(char c)
{
    return c == ' ';
}
} // namespace

void SetGLExtensionString(core::string_view extensions)
{
    CachedExtensions().assign(extensions.data(), extensions.size());
}

bool IsGLExtensionSupported(core::string_view name)
{
    if (name.empty())
        return false;
    const core::string_view list = CachedExtensions();
    for (size_t at = list.find(name); at != core::string_view::npos; at = list.find(name, at + 1))
    {
        const size_t end = at + name.size();
        if ((at == 0 || IsSeparator(list[at - 1])) && (end == list.size() || IsSeparator(list[end])))
            return true;
    }
    return false;
}
