/*
 * Hands web and mail URLs to the desktop by starting xdg-open as a child process.
 * OpenURLWithPlatform checks the URL's scheme, then the presence of a display, then spawns the
 * opener without waiting for it. The children's process ids stay in a file-wide table that is
 * swept before the next spawn, so the children that ended are collected there.
 */
#include "Runtime/Platform/OpenURL.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

extern char** environ;

namespace
{
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = getenv(name);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

// Openers started and not yet reaped; each start reaps those that ended, so none stays a
// zombie for longer than until the next URL. A full table forgets its oldest entry, which
// then stays a zombie until the process ends. Main thread.
constexpr size_t kMaxOpeners = 32;
pid_t g_Openers[kMaxOpeners];
size_t g_OpenerCount = 0;

void ReapEndedOpeners()
{
    size_t kept = 0;
    for (size_t i = 0; i < g_OpenerCount; ++i)
    {
        pid_t result;
        do
            result = waitpid(g_Openers[i], nullptr, WNOHANG);
        while (result < 0 && errno == EINTR);
        // 0 means the child still runs and keeps its place; a pid (just reaped) or an error such
        // as ECHILD drops the entry.
        if (result == 0)
            g_Openers[kept++] = g_Openers[i];
    }
    g_OpenerCount = kept;
}

void RememberOpener(pid_t pid)
{
    if (g_OpenerCount == kMaxOpeners)
    {
        memmove(g_Openers, g_Openers + 1, (kMaxOpeners - 1) * sizeof(pid_t));
        --g_OpenerCount;
    }
    g_Openers[g_OpenerCount++] = pid;
}
} // namespace

bool IsOpenableURL(std::string_view url)
{
    return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://") ||
           StartsWithIgnoringCase(url, "mailto:");
}

bool OpenURLWithPlatform(const char* url)
{
    if (url == nullptr || !IsOpenableURL(url))
    {
        ErrorString(Format("OpenURL: only http, https and mailto URLs are opened, not '%s'", url ? url : ""));
        return false;
    }
    if (!HasDisplay())
    {
        LogString(Format("OpenURL: no display to open '%s' on", url));
        return false;
    }
    ReapEndedOpeners();
    char opener[] = "xdg-open";
    // The argument array holds mutable char pointers, so the URL goes in as a local copy.
    core::string argument(url);
    char* arguments[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, so strerror is given it directly.
    const int error = posix_spawnp(&pid, opener, nullptr, nullptr, arguments, environ);
    if (error != 0)
    {
        ErrorString(Format("OpenURL: xdg-open could not be started: %s", strerror(error)));
        return false;
    }
    RememberOpener(pid);
    return true;
}
