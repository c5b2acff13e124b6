#include "Runtime/Platform/DeviceIdentifiers.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Platform/DeviceSettings.h"

namespace
{
constexpr size_t kUUIDLength = 36;

// Main thread. Plain buffers: the answers are handed out as C text for the process's life.
struct IdentifierCache
{
    bool uniqueRead = false;
    char unique[kUUIDLength + 1] = {};
    bool vendorRead = false;
    char vendor[kUUIDLength + 1] = {};
};

IdentifierCache g_Cache;

bool ReadInterfaceHardwareAddress(uint8_t address[6])
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            strcmp(entry->ifa_name, "en0") != 0)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen == 6)
        {
            memcpy(address, link->sll_addr, 6);
            found = true;
        }
    }
    freeifaddrs(list);
    return found;
}

bool ReadHardwareAddress(uint8_t address[6])
{
    const HardwareAddressHooks& hooks = HookSlot<HardwareAddressHooks>::Get();
    return hooks.readHardwareAddress != nullptr ? hooks.readHardwareAddress(address)
                                                : ReadInterfaceHardwareAddress(address);
}

// A version 4 UUID from 16 random bytes.
bool MakeUUID(char text[kUUIDLength + 1])
{
    uint8_t bytes[16];
    if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
        return false;
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    snprintf(text, kUUIDLength + 1, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
             bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
             bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return true;
}

// The stored identifier when the file holds exactly one UUID; else the text stays empty.
bool ReadStoredVendorIdentifier(const core::string& path, char text[kUUIDLength + 1])
{
    char stored[kUUIDLength];
    if (path.empty() || GetFileLength(path) != static_cast<int64_t>(kUUIDLength) ||
        !ReadFileExact(path, stored, kUUIDLength) || !IsUUIDText(core::string_view(stored, kUUIDLength)))
        return false;
    memcpy(text, stored, kUUIDLength);
    text[kUUIDLength] = '\0';
    return true;
}
} // namespace

bool IsUUIDText(core::string_view text)
{
    if (text.size() != kUUIDLength)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex)
            return false;
    }
    return true;
}

void UniqueIdentifierFromHardwareAddress(const uint8_t address[6], char identifier[33])
{
    char text[18];
    snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2],
             address[3], address[4], address[5]);
    uint8_t digest[16];
    ComputeMD5(text, 17, digest);
    for (size_t i = 0; i < 16; ++i)
        snprintf(identifier + 2 * i, 3, "%02x", digest[i]);
}

const char* GetDeviceUniqueIdentifier()
{
    if (!g_Cache.uniqueRead)
    {
        g_Cache.uniqueRead = true;
        uint8_t address[6];
        if (CompareVersionNumbers(GetDeviceDescription().systemVersion, "7.0") < 0 &&
            ReadHardwareAddress(address))
            UniqueIdentifierFromHardwareAddress(address, g_Cache.unique);
        else if (const char* vendor = GetVendorIdentifier())
            memcpy(g_Cache.unique, vendor, kUUIDLength + 1);
    }
    return g_Cache.unique[0] != '\0' ? g_Cache.unique : nullptr;
}

const char* GetVendorIdentifier()
{
    if (!g_Cache.vendorRead)
    {
        g_Cache.vendorRead = true;
        const core::string library = GetLibraryFolderPath();
        const core::string path =
            library.empty() ? library : AppendPathName(library, kVendorIdentifierFileName);
        if (!ReadStoredVendorIdentifier(path, g_Cache.vendor) && MakeUUID(g_Cache.vendor) && !path.empty())
        {
            // A failed write only costs the identifier its life beyond this run.
            CreateDirectoryRecursive(library);
            (void)WriteBytesToFile(g_Cache.vendor, kUUIDLength, path);
        }
    }
    return g_Cache.vendor[0] != '\0' ? g_Cache.vendor : nullptr;
}

const char* GetAdvertisingIdentifier()
{
    return nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    return false;
}

void ForgetDeviceIdentifiers()
{
    g_Cache = IdentifierCache();
}
