#pragma once

// A native transcription of the skeletal-animation runtime's per-frame kernels (world
// transforms with reach constraints, quad and weighted-mesh world vertices, the hit-bounds
// refresh) over the same data as the managed frame rig (Scripts/Rig/Testing/FrameRig.cs),
// with the same number rule: double evaluation, float storage. The rig benchmark's peer; it
// is compiled at -O2.

#include <cstdint>
#include <memory>
#include <vector>

struct RigFrameNative
{
    static constexpr int kBoneCount = 60;
    static constexpr int kSlotCount = 40;
    static constexpr int kQuadCount = 30;
    static constexpr int kWeightedVertexCount = 200;
    static constexpr int kPolygonCount = 3;
    static constexpr int kPolygonVertexCount = 8;
    static constexpr int kVerticesPerFrame = kQuadCount * 4 + kWeightedVertexCount;

    struct Bone
    {
        int parent = -1;
        float offsetX = 0, offsetY = 0, angle = 0, solvedAngle = 0, scaleX = 1, scaleY = 1, boneLength = 0;
        bool mirrorX = false, mirrorY = false, takesParentScale = true, takesParentAngle = true;
        float a = 0, b = 0, c = 0, d = 0, x = 0, y = 0, worldAngle = 0, worldScaleX = 0, worldScaleY = 0;
        bool worldMirrorX = false, worldMirrorY = false;
    };

    struct Reach
    {
        std::vector<int> chain;
        int target = -1;
        int bendSign = 1;
        float mix = 1;
    };

    enum class Shown : uint8_t
    {
        kNothing,
        kQuad,
        kWeighted,
        kPolygon,
    };

    struct Slot
    {
        int bone = 0;
        Shown shown = Shown::kNothing;
        // The quad, polygon or nothing, by kind.
        int attachment = -1;
        int deformCount = 0;
        std::vector<float> deform;
    };

    struct Polygon
    {
        std::vector<float> coords = std::vector<float>(16);
        int coordCount = 0;
    };

    RigFrameNative();

    // One frame, as FrameRig.Frame.
    void Frame();
    // The sum of every value the last frame wrote, in FrameRig.Checksum's order.
    double Checksum() const;

    std::vector<Bone> bones;
    std::vector<Reach> reaches;
    std::vector<std::vector<int>> updateGroups;
    std::vector<Slot> slots;
    float originX = 100, originY = -50;
    bool skeletonMirrorX = false, skeletonMirrorY = false;

    std::vector<std::vector<float>> quadCorners;
    std::vector<std::vector<float>> quadVertices;
    std::vector<int> boneRefs;
    std::vector<float> boneWeights;
    std::vector<float> weightedVertices;
    std::vector<std::vector<float>> polygonVertices;

    std::vector<std::unique_ptr<Polygon>> polygonStore;
    std::vector<Polygon*> polygonPool;
    std::vector<int> hitAttachments;
    std::vector<Polygon*> hitPolygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
