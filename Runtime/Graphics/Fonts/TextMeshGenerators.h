#pragma once

// The cache of text mesh generators (the meshes of laid-out text). Text generation is not
// built yet, so the cache is empty; the call sites are final. Main thread.

// Destroys every cached text mesh generator; at engine shutdown.
void ClearTextMeshGenerators();
