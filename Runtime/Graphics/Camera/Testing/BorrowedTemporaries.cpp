#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"

#include <algorithm>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

std::vector<int32_t> BorrowedTemporaries()
{
    const RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return {};
    return std::vector<int32_t>(pool->GetBorrowed().begin(), pool->GetBorrowed().end());
}

std::string TemporariesKeptSince(const std::vector<int32_t>& before)
{
    std::string kept;
    for (const int32_t id : BorrowedTemporaries())
    {
        if (std::find(before.begin(), before.end(), id) != before.end())
            continue;
        if (!kept.empty())
            kept += ", ";
        const Object* texture = FindObjectInInstanceIDMap(id);
        kept += texture != nullptr ? std::string(texture->GetName()) : "texture " + std::to_string(id);
    }
    return kept;
}
