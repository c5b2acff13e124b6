#pragma once

// The managed CombineInstance as internal calls read it from an array's storage: the mesh
// as an instance ID, its sub-mesh and the placing matrix as 16 floats, column-major (managed
// memory holds it only float-aligned). ValueLayouts.cpp checks it against the assembly.

#include <cstdint>

struct CombineInstanceRecord
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};
static_assert(sizeof(CombineInstanceRecord) == 72, "the managed CombineInstance is 72 bytes");
