#pragma once

// A mesh's blend shapes: named channels, each a run of frames; each frame a run of sparse
// per-vertex offsets (position, normal, tangent) and the channel weight at which it applies
// fully. ApplyBlendShapes adds the weighted offsets of every channel to a copy of the
// vertices. The mesh checks loaded data once (Mesh::PostLoad); the apply routines rely on
// the indices it checked. Applying may run on any thread while nothing edits the mesh.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/SharedNameString.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct BlendShapeVertex
{
    DECLARE_SERIALIZE(BlendShapeVertex)

    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;
};

// One frame: vertices [firstVertex, firstVertex + vertexCount) of the vertex array.
struct MeshBlendShape
{
    DECLARE_SERIALIZE(MeshBlendShape)

    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

// One script-visible blend shape: frames [frameIndex, frameIndex + frameCount).
struct MeshBlendShapeChannel
{
    DECLARE_SERIALIZE(MeshBlendShapeChannel)

    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

static_assert(sizeof(BlendShapeVertex) == 40 && sizeof(MeshBlendShape) == 12);

class BlendShapeData
{
public:
    DECLARE_SERIALIZE(BlendShapeData)

    // The channel names are released.
    void Clear();
    // The first channel whose name equals the text exactly, or -1.
    int32_t FindChannelByName(const char* name) const;
    int32_t FindChannelByNameHash(uint32_t hash) const;
    // Whether every record stays inside the arrays and the vertexCount vertices: frames
    // inside the vertex array, channels inside the frames, one full weight per frame.
    bool IsValid(uint32_t vertexCount) const;

    dynamic_array<BlendShapeVertex> vertices{kMemDynamicArray};
    dynamic_array<MeshBlendShape> shapes{kMemDynamicArray};
    core::vector<MeshBlendShapeChannel> channels;
    // Parallel to shapes: the channel weight at which each frame applies fully.
    dynamic_array<float> fullWeights{kMemDynamicArray};
};

// What ApplyBlendShapes needs: the source vertices (position at offset 0 of each), where the
// normal and tangent lie in a vertex, the destination's channels and the channel weights.
// weightCount is at most the channel count.
struct BlendShapeApplyInfo
{
    const uint8_t* source = nullptr;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t normalOffset = 0;
    uint32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    const float* weights = nullptr;
    uint32_t weightCount = 0;
    const BlendShapeData* data = nullptr;
};

// Channels whose weight is at most this are skipped.
constexpr float kBlendShapeWeightEpsilon = 0.0001f;

// Copies stride x vertexCount bytes of the source to destination, then adds each weighted
// channel: below its first frame's full weight that frame scaled by weight / full weight;
// between two frames both, interpolated; above the last frame's full weight the last frame.
void ApplyBlendShapes(const BlendShapeApplyInfo& info, uint8_t* destination);
// Adds one frame's offsets at min(weight, 1); nothing for a weight at most the epsilon.
void ApplyBlendShapeFrame(uint32_t frame, const BlendShapeData& data, float weight,
                          const BlendShapeApplyInfo& info, uint8_t* destination);
