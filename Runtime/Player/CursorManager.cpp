/*
 * Records which cursor texture and hotspot were asked for. Setting the default also resets the
 * current cursor, while SetCursor changes the current one alone and returns to the default on
 * null. One shared instance serves all callers from first use until cleanup.
 */
#include "Runtime/Player/CursorManager.h"

#include <cmath>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Player/GraphicsStateHooks.h"

namespace
{
constexpr float kHotspotTolerance = 0.000001f;

// Main thread.
CursorManager* g_CursorManager = nullptr;

uint32_t TextureKey(Object& texture)
{
    const GraphicsStateHooks& hooks = HookSlot<GraphicsStateHooks>::Get();
    return hooks.getTextureID != nullptr ? hooks.getTextureID(texture)
                                         : static_cast<uint32_t>(texture.GetInstanceID());
}
} // namespace

void CursorManager::SetDefaultCursor(Object* texture, float hotspotX, float hotspotY)
{
    if (texture == nullptr)
        return;
    // The record holds the instance ID, not the pointer, so it does not dangle when the texture is
    // destroyed.
    m_Default = CursorRecord{texture->GetInstanceID(), hotspotX, hotspotY};
    m_Current = m_Default;
}

void CursorManager::SetCursor(Object* texture, float hotspotX, float hotspotY, int32_t cursorMode)
{
    (void)cursorMode;
    if (texture == nullptr)
    {
        m_Current = m_Default;
        return;
    }
    const uint32_t key = TextureKey(*texture);
    Cache::iterator found = m_Cache.find(key);
    if (found != m_Cache.end())
    {
        const CursorRecord& cached = found->second;
        if (std::fabs(cached.hotspotX - hotspotX) < kHotspotTolerance &&
            std::fabs(cached.hotspotY - hotspotY) < kHotspotTolerance)
        {
            m_Current = cached;
            return;
        }
        // emplace leaves an existing key untouched, so the old record must go first or the new
        // hotspot would not reach the cache.
        m_Cache.erase(found);
    }
    const CursorRecord record{texture->GetInstanceID(), hotspotX, hotspotY};
    m_Cache.emplace(key, record);
    m_Current = record;
}

CursorManager& GetCursorManager()
{
    if (g_CursorManager == nullptr)
        g_CursorManager = VEXEL_NEW(CursorManager, kMemDefault);
    return *g_CursorManager;
}

void CleanupCursorManager()
{
    VEXEL_DELETE(g_CursorManager, kMemDefault);
    // Without the reset GetCursorManager would hand out the deleted object.
    g_CursorManager = nullptr;
}
