/*
 * Turns property names into integer IDs and back through one registry for the whole process. Init
 * looks the text up first; for a new name, ChooseNewID picks a built-in ID or the next ordinary
 * number, and the registry keeps it with a copy of the text. GetName goes back through the
 * built-in tables or a walk of the registry. CleanupNameMap drops the registry and the tables
 * together, and the next Init builds both again.
 */
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

#include <array>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/Internal/PropertyNameMap.h"

namespace
{
// Main thread (or static initialisation), no lock.
PropertyNameMap* g_PropertyNameMap = nullptr;
int32_t g_NextPropertyID = 0;

constexpr uint32_t kNameHashMask = 0x0FFFFFFFu;

// The reflected CRC-32 table of polynomial 0x04C11DB7.
constexpr std::array<uint32_t, 256> MakeCRC32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        // One step per bit of the byte: 128 shifts down to 1 in seven steps, and the eighth finds
        // the low bit set and leaves 0xEDB88320 itself.
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCRC32Table = MakeCRC32Table();

// Puts the kind in the two top bits above the table index: vector 5 becomes 0x40000005, matrix 5
// becomes 0x80000005. Only a name found in none of the tables uses up an ordinary number.
int32_t ChooseNewID(const char* name)
{
    int32_t builtin = 0;
    if (LookupBuiltinPropertyNameKind1(name, &builtin))
        return static_cast<int32_t>(static_cast<uint32_t>(builtin) |
                                    (uint32_t{kPropertyNameBuiltinVector} << kPropertyNameKindShift));
    if (LookupBuiltinPropertyNameKind2(name, &builtin))
        return static_cast<int32_t>(static_cast<uint32_t>(builtin) |
                                    (uint32_t{kPropertyNameBuiltinMatrix} << kPropertyNameKindShift));
    if (LookupBuiltinPropertyNameKind3(name, &builtin))
        return static_cast<int32_t>(static_cast<uint32_t>(builtin) |
                                    (uint32_t{kPropertyNameBuiltinTexture} << kPropertyNameKindShift));
    return g_NextPropertyID++;
}
} // namespace

const PropertyNameMap* GetPropertyNameMap()
{
    return g_PropertyNameMap;
}

int32_t FastPropertyName::Init(const char* name)
{
    if (g_PropertyNameMap == nullptr)
    {
        // The tables must stand before ChooseNewID searches them.
        BuildBuiltinParamNameTables();
        g_PropertyNameMap = VEXEL_NEW(PropertyNameMap, kMemNewDelete);
    }
    const PropertyNameMap::const_iterator found = g_PropertyNameMap->find(name);
    if (found != g_PropertyNameMap->end())
        return index = found->second;

    // The key must outlive the caller's buffer, so the map gets its own copy, terminator included.
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemNewDelete, size));
    std::memcpy(copy, name, size);
    index = ChooseNewID(name);
    g_PropertyNameMap->emplace(copy, index);
    return index;
}

const char* FastPropertyName::GetName() const
{
    static const char kNotInitialised[] = "<noninit>";
    // Tested before the kind, because the top bits of -1 would read as a built-in texture.
    if (index == -1)
        return kNotInitialised;
    if (GetKind() != kPropertyNameOrdinary)
    {
        const int32_t builtin = GetBuiltinIndex();
        const char* canonical = GetKind() == kPropertyNameBuiltinVector   ? GetBuiltinVectorName(builtin)
                                : GetKind() == kPropertyNameBuiltinMatrix ? GetBuiltinMatrixName(builtin)
                                                                          : GetBuiltinTextureName(builtin);
        return canonical != nullptr ? canonical : kNotInitialised;
    }
    // The map is ordered by text, so finding an ID takes a walk over the names.
    if (g_PropertyNameMap != nullptr)
        for (const auto& [name, id] : *g_PropertyNameMap)
            if (id == index)
                return name;
    return kNotInitialised;
}

uint32_t FastPropertyName::ComputeNameHash(const char* name)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* c = name; *c != '\0'; ++c)
        crc = kCRC32Table[(crc ^ static_cast<unsigned char>(*c)) & 0xFFu] ^ (crc >> 8);
    return ~crc & kNameHashMask;
}

int32_t FastPropertyName::FindIDByNameHash(uint32_t hash)
{
    if (g_PropertyNameMap == nullptr)
        return -1;
    int32_t found = -1;
    for (const auto& [name, id] : *g_PropertyNameMap)
        if (ComputeNameHash(name) == hash)
            found = id;
    return found;
}

void FastPropertyName::CleanupNameMap()
{
    if (g_PropertyNameMap != nullptr)
    {
        // The map holds bare pointers and does not free the texts itself.
        for (const auto& [name, id] : *g_PropertyNameMap)
            VEXEL_FREE(kMemNewDelete, const_cast<char*>(name));
        VEXEL_DELETE(g_PropertyNameMap, kMemNewDelete);
    }
    g_PropertyNameMap = nullptr;
    ReleaseBuiltinPropertyNameTables();
}
