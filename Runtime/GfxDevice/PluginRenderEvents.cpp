/*
 * Keeps plug-in callbacks packed at the front of a fixed array beside a count of those in use, and
 * calls them between the device's two external-rendering hooks. Adding and removing both search
 * the used part first, so a callback is listed at most once.
 */
#include "Runtime/GfxDevice/PluginRenderEvents.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Main thread. A fixed list: plug-ins register a handful at most, and the list must outlive
// the memory manager at exit.
PluginRenderEventCallback g_Callbacks[kMaxPluginRenderEventCallbacks];
int32_t g_CallbackCount = 0;

PluginRenderEventCallback* Find(PluginRenderEventCallback callback)
{
    // Gives one past the last used entry when the callback is not listed.
    return std::find(g_Callbacks, g_Callbacks + g_CallbackCount, callback);
}
} // namespace

bool AddPluginRenderEventCallback(PluginRenderEventCallback callback)
{
    // Null or an already listed callback counts as success and changes nothing.
    if (callback == nullptr || Find(callback) != g_Callbacks + g_CallbackCount)
        return true;
    if (g_CallbackCount == kMaxPluginRenderEventCallbacks)
    {
        ErrorString("Too many plugin render event callbacks");
        return false;
    }
    g_Callbacks[g_CallbackCount++] = callback;
    return true;
}

void RemovePluginRenderEventCallback(PluginRenderEventCallback callback)
{
    PluginRenderEventCallback* found = Find(callback);
    PluginRenderEventCallback* end = g_Callbacks + g_CallbackCount;
    if (found == end)
        return;
    // Shifting the later entries down keeps registration order: A, B, C without B is A, C.
    std::copy(found + 1, end, found);
    --g_CallbackCount;
}

void RunPluginRenderEventCallbacks(int32_t eventID)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A callback may remove itself, so walk a copy.
    PluginRenderEventCallback callbacks[kMaxPluginRenderEventCallbacks];
    // The count is copied too, so additions and removals made during the run take effect at the
    // next one.
    const int32_t count = g_CallbackCount;
    std::copy(g_Callbacks, g_Callbacks + count, callbacks);
    for (int32_t i = 0; i < count; ++i)
    {
        device->BeforeExternalRendering();
        callbacks[i](eventID);
        device->AfterExternalRendering();
    }
}
