/*
 * Answers the platform queries from sysconf, uname, readlink, the environment and the monotonic
 * clock. The per-user folders are built on each call from the home folder, which is looked up
 * again every time, so a changed override or environment shows in the next call. The executable's
 * folder, the memory size and the clock's start are instead read once, on first use, and kept in
 * function-local statics. The home override is the one piece of state that changes later, and its
 * mutex guards it.
 */
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"

#include <limits.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
// A plain buffer rather than an engine string: it is filled once and must stay readable
// during static destruction, after the allocators may be gone.
struct ExecutableFolder
{
    char path[PATH_MAX] = {};
};

ExecutableFolder ReadExecutableFolder()
{
    ExecutableFolder folder;
    // readlink writes no terminator and cuts a long path silently, so a result that fills the
    // whole buffer counts as a failure; any shorter one leaves room for the terminator.
    const ssize_t length = readlink("/proc/self/exe", folder.path, sizeof(folder.path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(folder.path))
    {
        folder.path[0] = '\0';
        return folder;
    }
    folder.path[length] = '\0';
    char* lastSlash = strrchr(folder.path, '/');
    // "/opt/app/player" becomes "/opt/app"; for "/player" the slash itself is kept, giving "/"
    // rather than an empty path.
    if (lastSlash != nullptr)
        lastSlash[lastSlash == folder.path ? 1 : 0] = '\0';
    return folder;
}

struct HomeOverride
{
    Mutex mutex;
    core::string folder; // guarded by mutex
};

HomeOverride& GetHomeOverride()
{
    static NeverDestroyed<HomeOverride> homeOverride;
    return homeOverride.Get();
}

// A variable that is set but empty counts as unset. The pointer leads into the environment itself,
// so it should be used before anything changes that variable.
const char* NonEmptyEnvironment(const char* name)
{
    const char* value = getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

// Empty when no home is known, so that every folder below it is unknown too.
core::string FolderUnderHome(core::string_view relative)
{
    const core::string home = GetPlatformHomeFolder();
    return home.empty() ? home : AppendPathName(home, relative);
}

int32_t QueryPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplied in 64 bits before the division: 4194304 pages of 4096 bytes give 16384 MB, where
    // the byte count alone would overflow 32 bits. The result is capped so that the cast cannot
    // turn negative.
    const uint64_t megabytes =
        static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / (1024u * 1024u);
    return static_cast<int32_t>(std::min<uint64_t>(megabytes, std::numeric_limits<int32_t>::max()));
}

int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

void SetPlatformHomeFolder(core::string_view folder)
{
    HomeOverride& homeOverride = GetHomeOverride();
    Mutex::AutoLock lock(homeOverride.mutex);
    // Clearing gives the storage back, so nothing is left allocated once tests reset it.
    core::string(folder).swap(homeOverride.folder);
}

core::string GetPlatformHomeFolder()
{
    {
        // The result is copied while the lock is still held; the inner scope then ends, so the
        // environment is read without the lock.
        HomeOverride& homeOverride = GetHomeOverride();
        Mutex::AutoLock lock(homeOverride.mutex);
        if (!homeOverride.folder.empty())
            return homeOverride.folder;
    }
    if (const char* home = NonEmptyEnvironment(kPlatformHomeVariable))
        return home;
    // The XDG rules say to ignore a relative path here, so one falls through to HOME. The override
    // and VEXEL_HOME are taken as given, relative or not.
    const char* dataHome = NonEmptyEnvironment("XDG_DATA_HOME");
    if (dataHome != nullptr && IsAbsolutePath(dataHome))
        return AppendPathName(dataHome, "Vexel");
    if (const char* userHome = NonEmptyEnvironment("HOME"))
        return AppendPathName(userHome, ".local/share/Vexel");
    return core::string();
}

LinuxPlatformServices& LinuxPlatformServices::Get()
{
    static NeverDestroyed<LinuxPlatformServices> services;
    return services.Get();
}

int LinuxPlatformServices::GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 0;
}

int32_t LinuxPlatformServices::GetPhysicalMemoryMB()
{
    // A failed query's 0 is kept as well; it is not tried again.
    static const int32_t s_PhysicalMemoryMB = QueryPhysicalMemoryMB();
    return s_PhysicalMemoryMB;
}

int32_t LinuxPlatformServices::DeviceGenerationFromModel()
{
    return 0;
}

bool LinuxPlatformServices::IsSystemVersionInRange(core::string_view minimum, core::string_view maximum)
{
    utsname system;
    if (uname(&system) != 0)
        return false;
    // The range is half open. With "5.4" and "6.0", release "5.15.0-91-generic" is inside because
    // 15 is above 4, while "6.0.0" equals the maximum and is outside.
    return CompareVersionNumbers(system.release, minimum) >= 0 &&
           CompareVersionNumbers(system.release, maximum) < 0;
}

core::string LinuxPlatformServices::GetAppBundlePath()
{
    static const ExecutableFolder folder = ReadExecutableFolder();
    return folder.path;
}

core::string LinuxPlatformServices::GetDocumentsFolderPath()
{
    return FolderUnderHome("Documents");
}

core::string LinuxPlatformServices::GetCachesFolderPath()
{
    return FolderUnderHome("Library/Caches");
}

core::string LinuxPlatformServices::GetLibraryFolderPath()
{
    return FolderUnderHome("Library");
}

double LinuxPlatformServices::GetTimeSinceStartup()
{
    // The start is set before the second reading, so the first call gives nearly 0. Subtracting as
    // integers keeps the nanoseconds that a double would lose on a large clock value.
    static const int64_t start = MonotonicNanoseconds();
    return static_cast<double>(MonotonicNanoseconds() - start) / 1e9;
}
