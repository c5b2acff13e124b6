#pragma once

// What the shaders do to the loaded materials when parsed forms change (a failed program
// replaced by the error shader, a device reset). Both live beside the materials
// (Material.cpp); only the shader code of this folder calls them. Main thread.

// Every loaded material forgets its cached pass data.
void ClearLoadedMaterialsPassData();
// Every loaded material recomputes its state keys.
void UpdateLoadedMaterialsStateHashes();
