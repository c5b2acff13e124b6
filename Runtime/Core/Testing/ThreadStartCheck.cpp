// Preloaded into the release configuration's test processes that are not labelled "threads"
// (see vexel_test in cmake/VexelTargets.cmake). Only the tests with that label run under
// ThreadSanitizer: a test that starts a thread without it would escape the thread checks,
// so starting one stops the process with a line that says what to do.

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    static const char kMessage[] =
        "This test starts a thread but is not labelled \"threads\": give its "
        "executable that label, so that the ThreadSanitizer configuration runs it\n";
    // write() rather than stdio: the caller may hold any lock.
    ssize_t written = write(STDERR_FILENO, kMessage, std::strlen(kMessage));
    (void)written;
    std::abort();
}
