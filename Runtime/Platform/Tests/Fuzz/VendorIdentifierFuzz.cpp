// Arbitrary bytes as the stored vendor identifier: the answer is always a UUID, the stored one
// only when the file held exactly one.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Platform/DeviceIdentifiers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string home = []
    {
        char pattern[] = "/tmp/vexel-vendor-identifier-fuzz-XXXXXX";
        const std::string made = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        mkdir((made + "/Library").c_str(), 0700);
        SetPlatformHomeFolder(made.c_str());
        return made;
    }();
    FILE* file = fopen((home + "/Library/" + kVendorIdentifierFileName).c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    ForgetDeviceIdentifiers();
    const char* vendor = GetVendorIdentifier();
    if (vendor == nullptr || !IsUUIDText(vendor))
        abort();
    const bool storedWasUUID = IsUUIDText(core::string_view(reinterpret_cast<const char*>(data), size));
    if (storedWasUUID && memcmp(vendor, data, size) != 0)
        abort();
    return 0;
}
