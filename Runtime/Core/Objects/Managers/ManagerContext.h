#pragma once

// The one live instance of each of 22 manager classes at a fixed index, so engine code
// reaches a manager in constant time. Indices 0-16 hold global managers read from
// "mainData", 17-21 level managers read from each scene. Main thread.

#include <cstdint>

class Object;

enum ManagerContextIndex : int32_t
{
    kPlayerSettingsIndex = 0,
    kInputManagerIndex = 1,
    kTagManagerIndex = 2,
    kAudioManagerIndex = 3,
    kScriptMapperIndex = 4,
    kMonoManagerIndex = 5,
    kGraphicsSettingsIndex = 6,
    kTimeManagerIndex = 7,
    kDelayedCallManagerIndex = 8,
    kPhysicsManagerIndex = 9,
    kBuildSettingsIndex = 10,
    kQualitySettingsIndex = 11,
    kResourceManagerIndex = 12,
    kNetworkManagerIndex = 13,
    kMasterServerInterfaceIndex = 14,
    kNavMeshLayersIndex = 15,
    kPhysics2DSettingsIndex = 16,
    kSceneSettingsIndex = 17,
    kRenderSettingsIndex = 18,
    kHaloManagerIndex = 19,
    kLightmapSettingsIndex = 20,
    kNavMeshSettingsIndex = 21,

    kGlobalManagerCount = 17,
    kManagerCount = 22,
};

struct ManagerContext
{
    // Null at static initialisation.
    Object* managers[kManagerCount];
    // Filled by InitializeManagerContextClassIDs; -1 for a class that is not registered.
    int32_t classIDs[kManagerCount];
};

ManagerContext& GetManagerContext();
// The registered name of each index's class.
const char* GetManagerContextClassName(int32_t index);
// Sets every class ID to -1, then to the ID registered under the index's class name.
// Run once during engine start, after InitializeClassTables.
void InitializeManagerContextClassIDs();
// The manager at the index, or null (also for an index outside the context).
Object* GetManagerPtrFromContext(int32_t index);
void SetManagerPtrInContext(int32_t index, Object* manager);
// Clears every slot that points at the manager; run by the manager's destructor.
void ClearManagerFromContext(const Object* manager);

// The process-wide player flag: true from the start and never changed by the player. Code
// of many subsystems asks it to choose its play-time behaviour.
bool IsPlayerRunning();
// For tests of the edit-time branches only.
void SetPlayerRunning(bool running);
