#pragma once

// The script API of the terrain module: TerrainData (heights, alpha maps, detail layers,
// trees and their prototypes), the Tree component, WindZone and TerrainCollider's terrain
// data. Main thread.

// Adds the internal-call tables and the TreeInstance value layout; the player runs it once at
// start-up, before the managed runtime starts.
void AddTerrainScriptBindings();
