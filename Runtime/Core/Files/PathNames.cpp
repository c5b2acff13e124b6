#include "Runtime/Core/Files/PathNames.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// Empty until start-up sets it. Built on first use, so it exists whatever order static
// initialisers run in, and never destroyed, so the clearing at exit finds it intact.
core::string& BasePath()
{
    static NeverDestroyed<core::string> path;
    return path.Get();
}

char LowerASCIIChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool IsAbsolutePath(core::string_view path)
{
    return !path.empty() && path.front() == '/';
}

core::string MakeAbsolutePath(core::string_view path)
{
    if (IsAbsolutePath(path))
        return core::string(path);
    return AppendPathName(BasePath(), path);
}

const core::string& GetBasePath()
{
    return BasePath();
}

void SetBasePath(core::string_view path)
{
    BasePath().assign(path);
}

void ClearBasePath()
{
    // Give the storage back too: shutdown runs this after the last engine allocation.
    core::string().swap(BasePath());
}

core::string AppendPathName(core::string_view a, core::string_view b)
{
    if (a.empty())
        return core::string(b);
    if (b.empty())
        return core::string(a);
    const bool aEndsWithSlash = a.back() == '/';
    const bool bStartsWithSlash = b.front() == '/';
    core::string result(a);
    if (aEndsWithSlash && bStartsWithSlash)
        result.append(b.substr(1));
    else
    {
        if (!aEndsWithSlash && !bStartsWithSlash)
            result.push_back('/');
        result.append(b);
    }
    return result;
}

core::string AppendPathNameExtension(core::string_view path, core::string_view extension)
{
    core::string result(path);
    if (!extension.empty())
    {
        result.push_back('.');
        result.append(extension);
    }
    return result;
}

core::string GetPathNameExtension(core::string_view path)
{
    const size_t found = path.find_last_of("./");
    if (found == core::string_view::npos || path[found] == '/')
        return core::string();
    return core::string(path.substr(found + 1));
}

core::string DeletePathNameExtension(core::string_view path)
{
    const size_t found = path.find_last_of("./");
    if (found == core::string_view::npos || path[found] == '/')
        return core::string(path);
    return core::string(path.substr(0, found));
}

core::string DeleteLastPathNameComponent(core::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == core::string_view::npos)
        return core::string();
    return core::string(path.substr(0, slash));
}

core::string GetLastPathNameComponent(core::string_view path)
{
    const char* last = GetLastPathNameComponentOfBuffer(path.data(), path.size());
    return core::string(path.substr(static_cast<size_t>(last - path.data())));
}

const char* GetLastPathNameComponentOfBuffer(const char* characters, size_t length)
{
    for (size_t i = length; i > 0; --i)
    {
        if (characters[i - 1] == '/')
            return characters + i;
    }
    return characters;
}

bool PathStartsWithFolder(core::string_view path, core::string_view folder)
{
    if (folder.size() > path.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (LowerASCIIChar(path[i]) != LowerASCIIChar(folder[i]))
            return false;
    }
    return folder.empty() || folder.size() == path.size() || path[folder.size()] == '/' ||
           folder.back() == '/';
}

bool IsSinglePathComponent(core::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(core::string_view("/\0", 2)) == core::string_view::npos;
}

bool IsConfinedRelativePath(core::string_view name)
{
    if (name.empty() || IsAbsolutePath(name) || name.find('\\') != core::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == core::string_view::npos)
            end = name.size();
        if (!IsSinglePathComponent(name.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

bool IsPathInsideFolder(core::string_view path, core::string_view folder)
{
    if (folder.empty())
        return IsConfinedRelativePath(path);
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder)
        return false;
    core::string_view rest = path.substr(folder.size());
    if (folder.back() != '/')
    {
        if (rest.front() != '/')
            return false;
        rest.remove_prefix(1);
    }
    return IsConfinedRelativePath(rest);
}
