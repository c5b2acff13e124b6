#include "Classes/Vexel/SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kSystemLogVariable = "VEXEL_SYSLOG";
constexpr const char* kFilePrefix = "file:";

// The file a "file:" destination appends to; each entry opens it again, so that a test can
// read it at any time and no handle outlives the process's clean-up.
void AppendToFile(const char* path, const char* format, va_list args)
{
    if (FILE* file = std::fopen(path, "a"))
    {
        std::vfprintf(file, format, args);
        std::fclose(file);
    }
}
} // namespace

void WriteSystemLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteSystemLogV(format, args);
    va_end(args);
}

void WriteSystemLogV(const char* format, va_list args)
{
    const char* destination = std::getenv(kSystemLogVariable);
    if (destination == nullptr || destination[0] == '\0')
        vsyslog(LOG_NOTICE, format, args);
    else if (std::strcmp(destination, "stderr") == 0)
        std::vfprintf(stderr, format, args);
    else if (std::strncmp(destination, kFilePrefix, std::strlen(kFilePrefix)) == 0)
        AppendToFile(destination + std::strlen(kFilePrefix), format, args);
    else
        vsyslog(LOG_NOTICE, format, args);
}
