// Arbitrary text as a bundle's Info.plist: read without crashing, overrunning or recursing
// past the depth limit; a dictionary read holds one value per key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Classes/Vexel/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PropertyListValue root;
    if (ParsePropertyList(core::string_view(reinterpret_cast<const char*>(data), size), "Info.plist", root) &&
        root.keys.size() != root.values.size())
        abort();
    return 0;
}
