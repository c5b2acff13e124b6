#pragma once

// One skinned mesh as a device skins it on the GPU: what the renderer sets first (vertex count,
// the channels of the source vertices, their stride, the vertex buffer receiving the skinned
// vertices, bones per vertex), then the source vertices with their bone influences, each
// frame's bone poses and the skin itself. A device able to skin on the GPU makes its own kind
// (GfxDevice::CreateGPUSkinningInfo); the others answer null and skinning stays on the CPU.
// Main thread.

#include <cstdint>

class VBO;
struct Matrix4x4f;

class GPUSkinningInfo
{
public:
    // Bits of the channel mask.
    static constexpr uint32_t kChannelPosition = 1u << 0;
    static constexpr uint32_t kChannelNormal = 1u << 1;
    static constexpr uint32_t kChannelTangent = 1u << 5;

    virtual ~GPUSkinningInfo() = default;

    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    // Bytes of one source vertex: 12 for the position, 12 more with normals, 16 with tangents.
    uint32_t GetStride() const { return m_Stride; }
    VBO* GetDestinationVBO() const { return m_DestinationVBO; }
    // 1, 2 or 4.
    int32_t GetBonesPerVertex() const { return m_BonesPerVertex; }

    void SetVertexCount(uint32_t count) { m_VertexCount = count; }
    void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    void SetStride(uint32_t stride) { m_Stride = stride; }
    void SetDestinationVBO(VBO* vbo) { m_DestinationVBO = vbo; }
    void SetBonesPerVertex(int32_t bones) { m_BonesPerVertex = bones; }

    // `vertices`: vertex count x stride bytes; `influences`: one BoneInfluence1/2/4 record
    // (SkinningKernels.h) per vertex, by bones per vertex. Uploaded when the storage changed or
    // `dirty` is set.
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty) = 0;
    // `bones`: boneCount matrices of the pose.
    virtual void UpdateBonePoses(int32_t boneCount, const Matrix4x4f* bones) = 0;
    // Skins into the destination buffer; answers the skins still waiting for the frame's last.
    virtual int32_t Skin(bool lastThisFrame) = 0;

private:
    uint32_t m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    VBO* m_DestinationVBO = nullptr;
    int32_t m_BonesPerVertex = 4;
};
