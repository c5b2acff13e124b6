// Arbitrary text as a data description: parsed, and when it parses, built in memory.
// Errors are fine; crashes, hangs and out-of-bounds accesses are not.

#include <cstddef>
#include <cstdint>

#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartDataBuilderRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataBuilder builder;
    core::string error;
    if (!builder.AddDescription(core::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error))
        return 0;
    core::vector<BuiltFile> files;
    builder.Build(files, error);
    return 0;
}
