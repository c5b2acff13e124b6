#include "Runtime/Graphics/Shaders/FastPropertyName.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/Internal/PropertyNameMap.h"

namespace
{
// Main thread (or static initialisation), no lock.
PropertyNameMap* g_PropertyNameMap = nullptr;
int32_t g_NextPropertyID = 0;
} // namespace

const PropertyNameMap* GetPropertyNameMap()
{
    return g_PropertyNameMap;
}

int32_t FastPropertyName::Init(const char* name)
{
    if (g_PropertyNameMap == nullptr)
        g_PropertyNameMap = VEXEL_NEW(PropertyNameMap, kMemNewDelete);
    const PropertyNameMap::const_iterator found = g_PropertyNameMap->find(name);
    if (found != g_PropertyNameMap->end())
        return index = found->second;

    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemNewDelete, size));
    std::memcpy(copy, name, size);
    index = g_NextPropertyID++;
    g_PropertyNameMap->emplace(copy, index);
    return index;
}

void FastPropertyName::CleanupNameMap()
{
    if (g_PropertyNameMap != nullptr)
    {
        for (const auto& [name, id] : *g_PropertyNameMap)
            VEXEL_FREE(kMemNewDelete, const_cast<char*>(name));
        VEXEL_DELETE(g_PropertyNameMap, kMemNewDelete);
    }
    g_PropertyNameMap = nullptr;
    ReleaseBuiltinPropertyNameTables();
}
