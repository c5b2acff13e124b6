// Preloaded into the release configuration's test processes that are not labelled "threads"
// (see vexel_test in cmake/VexelTargets.cmake). Only the tests with that label run under
// ThreadSanitizer: a test that starts a thread of the project's without it would escape the
// thread checks, so starting one stops the process with a line that says what to do.
//
// A thread is the project's when the project's code asks for it, or the managed runtime does
// (its threads run the project's scripts). A system library's helper threads (a sound server
// client's, a driver's) run none of the project's code: they are started as asked, so that a
// test's result does not depend on which libraries the machine has.

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace
{
using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

CreateThread g_RealCreate = nullptr;

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The C and C++ runtimes start threads for whoever calls them (std::thread): the frame that
// decides is the first one outside them and outside this check.
bool IsThreadRuntime(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    return StartsWith(name, "libc.so") || StartsWith(name, "libstdc++.so") ||
           StartsWith(name, "libgcc_s.so") || StartsWith(name, "libpthread.so") ||
           StartsWith(name, "libVexelThreadStartCheck.so");
}

bool IsSystemHelper(const char* file)
{
    const bool system =
        StartsWith(file, "/lib/") || StartsWith(file, "/lib64/") || StartsWith(file, "/usr/lib/");
    return system && std::strstr(file, "libmonosgen") == nullptr;
}

// True when the first caller outside the thread runtimes lies in a system library.
bool AskedByASystemLibrary()
{
    void* frames[32];
    const int count = backtrace(frames, 32);
    for (int i = 0; i < count; ++i)
    {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr)
        {
            return false;
        }
        if (!IsThreadRuntime(info.dli_fname))
        {
            return IsSystemHelper(info.dli_fname);
        }
    }
    return false;
}

// Resolved before main: the first backtrace loads the unwinder, which must not happen while a
// caller of pthread_create holds a lock the loader needs.
__attribute__((constructor)) void PrepareCheck()
{
    g_RealCreate = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    void* frame[1];
    backtrace(frame, 1);
}
} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    if (g_RealCreate != nullptr && AskedByASystemLibrary())
    {
        return g_RealCreate(thread, attributes, start, argument);
    }
    static const char kMessage[] =
        "This test starts a thread but is not labelled \"threads\": give its "
        "executable that label, so that the ThreadSanitizer configuration runs it\n";
    // write() rather than stdio: the caller may hold any lock.
    ssize_t written = write(STDERR_FILENO, kMessage, std::strlen(kMessage));
    (void)written;
    std::abort();
}
