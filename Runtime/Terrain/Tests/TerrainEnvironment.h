#pragma once

// The terrain tests' process: the scene runtime with the terrain module and 3D physics (over
// Bullet, or over the recording kit where VEXEL_TERRAIN_RECORDING_KIT is 1), and a test
// component that records every "OnTerrainChanged" it receives.

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Terrain/TerrainData.h"

struct TerrainMessage
{
    int32_t receiver;
    int32_t flags;
};

// Every "OnTerrainChanged" since the last ClearTerrainMessages: the receiving game object's
// instance ID and the flags.
std::vector<TerrainMessage>& TerrainMessages();
inline void ClearTerrainMessages()
{
    TerrainMessages().clear();
}
// Run on each message after it is recorded.
std::function<void(GameObject&, int32_t)>& OnTerrainMessage();

// A new terrain asset of the class registry, destroyed by the caller.
TerrainData& CreateTerrainData();
void DestroyTerrainData(TerrainData& data);
// Gives the data a resolution x resolution grid of one unit per cell, 40 high, of waves.
void FillWavyTerrain(TerrainData& data, int32_t resolution);
