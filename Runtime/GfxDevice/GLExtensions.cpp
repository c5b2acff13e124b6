#include "Runtime/GfxDevice/GLExtensions.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// Main thread. A copy, because the driver's string dies with its context; kept to the end
// of the process, past the engine's memory clean-up.
struct CachedExtensions
{
    bool fetched = false;
    core::string text;
};

CachedExtensions& GetCachedExtensions()
{
    static NeverDestroyed<CachedExtensions> cached;
    return cached.Get();
}

bool IsBlank(char c)
{
    return c == ' ';
}
} // namespace

bool FindGLExtensionInString(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool startsEntry = at == extensions || IsBlank(at[-1]);
        const bool endsEntry = at[length] == '\0' || IsBlank(at[length]);
        if (startsEntry && endsEntry)
            return true;
    }
    return false;
}

void SetGLExtensionString(const char* extensions)
{
    CachedExtensions& cached = GetCachedExtensions();
    cached.fetched = extensions != nullptr;
    cached.text = extensions != nullptr ? extensions : "";
}

bool IsGLExtensionSupported(const char* name)
{
    CachedExtensions& cached = GetCachedExtensions();
    if (!cached.fetched)
    {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr)
            return false;
        cached.text = extensions;
        cached.fetched = true;
    }
    return FindGLExtensionInString(cached.text.c_str(), name);
}
