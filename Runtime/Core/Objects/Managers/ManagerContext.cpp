/*
 * Holds the process-wide manager pointers and their class IDs, two arrays that share one index.
 * The IDs come from looking up a fixed list of names in the class registry, so the classes must be
 * registered before that step; the pointers are set and cleared separately. Nothing here takes a
 * lock.
 */
#include "Runtime/Core/Objects/Managers/ManagerContext.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"

namespace
{
// A name's position is its context index (NetworkManager is 13), so moving an entry would pair a
// slot with another class's ID.
constexpr const char* kManagerClassNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",      "AudioManager",       "ScriptMapper",
    "MonoManager",      "GraphicsSettings",  "TimeManager",     "DelayedCallManager", "PhysicsManager",
    "BuildSettings",    "QualitySettings",   "ResourceManager", "NetworkManager",     "MasterServerInterface",
    "NavMeshLayers",    "Physics2DSettings", "SceneSettings",   "RenderSettings",     "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

// Constant-initialised: all slots null before any static constructor runs.
ManagerContext g_ManagerContext = {};
// Never changed by the player; tests of edit-time behaviour clear it.
uint8_t g_IsPlayerRunning = 1;

bool IsContextIndex(int32_t index)
{
    return index >= 0 && index < kManagerCount;
}
} // namespace

ManagerContext& GetManagerContext()
{
    return g_ManagerContext;
}

const char* GetManagerContextClassName(int32_t index)
{
    // An index out of range gives an empty string, not null, so the result can be read as text
    // unchecked.
    return IsContextIndex(index) ? kManagerClassNames[index] : "";
}

void InitializeManagerContextClassIDs()
{
    // An unregistered class (a module that is not linked in) answers -1.
    for (int32_t index = 0; index < kManagerCount; ++index)
        g_ManagerContext.classIDs[index] = StringToClassID(kManagerClassNames[index]);
}

Object* GetManagerPtrFromContext(int32_t index)
{
    return IsContextIndex(index) ? g_ManagerContext.managers[index] : nullptr;
}

void SetManagerPtrInContext(int32_t index, Object* manager)
{
    VexelAssert(IsContextIndex(index));
    if (IsContextIndex(index))
        g_ManagerContext.managers[index] = manager;
}

void ClearManagerFromContext(const Object* manager)
{
    // The scan doesn't stop at a match: a manager held in two slots leaves both, and one held in
    // none changes nothing.
    for (Object*& slot : g_ManagerContext.managers)
    {
        if (slot == manager)
            slot = nullptr;
    }
}

bool IsPlayerRunning()
{
    return g_IsPlayerRunning != 0;
}

void SetPlayerRunning(bool running)
{
    g_IsPlayerRunning = running ? 1 : 0;
}
