#pragma once

// The runtime's view of a transform hierarchy: a flat array of nodes, parents before their
// children (node 0 is the root), one 32-bit identifier per node (the hash of its transform
// path) and optional joint axes; and a skeleton pose, one xform per node, in local space
// (relative to the parent) or in global space (relative to the skeleton's root frame) as
// its user decides. Both are blob records: they live inside loaded avatar constants and are
// also created at run time from a zarvik::memory::Allocator.
//
// Node indices are int32, -1 for none. Index maps between skeletons hold one entry per node
// of the source skeleton, -1 where it has no counterpart.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"

// Per-axis limits in radians (x, y, z used). A minimum above 0 or a maximum below 0 means
// no limit on that side: the default passes angles through.
struct Limit
{
    DECLARE_SERIALIZE(Limit)
    math::float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    math::float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};
};

// A node's joint: the frame its local rotation is measured in, how that rotation splits
// into three angles (m_Type: 1 swing after twist, 2 twist after swing, 3 Euler, others one
// half-angle per axis), the sign of each angle and its limits.
struct Axes
{
    DECLARE_SERIALIZE(Axes)
    math::float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    int32_t m_Type = 3;
};

struct Node
{
    DECLARE_SERIALIZE(Node)
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    // The blob holds m_Count once for both arrays; the stored form holds each array with its
    // own count, and a reader keeps the smaller so that neither is walked past its end.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // A skeleton of nodeCount nodes (each (-1, -1), identifiers left for the caller) and
    // axesCount default axes. Null when any part cannot be allocated; what was allocated is
    // given back, so a skeleton never promises arrays it lacks.
    static Skeleton* Create(uint32_t nodeCount, uint32_t axesCount, zarvik::memory::Allocator& allocator);
    // Frees the arrays, then the record; nothing for null.
    static void Destroy(Skeleton* skeleton, zarvik::memory::Allocator& allocator);

    // The lowest index whose identifier equals id, -1 when none does.
    static int32_t FindNodeByID(const Skeleton& skeleton, uint32_t id);
    // output[i] (one per node of a) = the node of b with a's identifier i, or -1.
    static void MapNodesByID(int32_t* output, const Skeleton& a, const Skeleton& b);
    // output (one per node of b) = -1, then output[map[i]] = i for every mapped node i of a;
    // the highest of several nodes mapping to one node wins.
    static void InvertNodeMap(int32_t* output, const int32_t* map, const Skeleton& a, const Skeleton& b);
};

struct alignas(16) SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // A pose of the skeleton's node count, every xform the identity; m_X null for 0 nodes.
    static SkeletonPose* Create(const Skeleton& skeleton, zarvik::memory::Allocator& allocator);
    static void Destroy(SkeletonPose* pose, zarvik::memory::Allocator& allocator);

    // The first min(source, destination) xforms, as bytes.
    static void Copy(const SkeletonPose& source, SkeletonPose& destination);
    // destination[indices[i]] = source[i] for i < count; the indices must be valid.
    static void CopyToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                              const int32_t* indices);
    // Each node of b with the identifier of a node of a takes that node's xform (the first
    // match in b); the other nodes of b keep theirs.
    static void CopyMatchingIDs(const Skeleton& a, const SkeletonPose& poseA, const Skeleton& b,
                                SkeletonPose& poseB);

    // Space conversions along the parent chain (SkeletonPoseSpace.cpp). The whole-pose ones
    // need at least one node and work in place (the two poses may be one).
    static void LocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
    static void GlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);
    // Recompute node and its ancestors up to and including stop (or the root when stop is
    // not an ancestor, -1 for example); the ancestors of stop are left alone.
    static void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                   int32_t node, int32_t stop);
    static void ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local,
                                           SkeletonPose& global, int32_t node, int32_t stop);
    static void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t stop);
    static void ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global,
                                           SkeletonPose& local, int32_t node, int32_t stop);
};

// count identity xforms at the alignment; null for 0 or when the allocator fails.
math::xform* CreateXformArray(zarvik::memory::Allocator& allocator, uint32_t count, size_t alignment);
// count default Axes records at the alignment; null for 0 or when the allocator fails.
Axes* CreateAxesArray(zarvik::memory::Allocator& allocator, uint32_t count, size_t alignment);

// Subsystem 21's readers fill these records from stored blobs in place.
static_assert(sizeof(Axes) == 96 && offsetof(Axes, m_Limit) == 48 && offsetof(Axes, m_Length) == 80 &&
              offsetof(Axes, m_Type) == 84);
static_assert(sizeof(Skeleton) == 32 && offsetof(Skeleton, m_Node) == 4 && offsetof(Skeleton, m_ID) == 12 &&
              offsetof(Skeleton, m_AxesCount) == 20 && offsetof(Skeleton, m_AxesArray) == 24);

VEXEL_BLOB_RECORD(Node, "Node", 8)
VEXEL_BLOB_RECORD(Axes, "Axes", 96)
VEXEL_BLOB_RECORD(Skeleton, "Skeleton", 12)
VEXEL_BLOB_RECORD(SkeletonPose, "SkeletonPose", 4)

template <class TransferFunction> void Limit::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Min);
    TRANSFER(m_Max);
}

template <class TransferFunction> void Axes::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_PreQ);
    TRANSFER(m_PostQ);
    TRANSFER(m_Sgn);
    TRANSFER(m_Limit);
    TRANSFER(m_Length);
    TRANSFER(m_Type);
}

template <class TransferFunction> void Node::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ParentId);
    TRANSFER(m_AxesId);
}

template <class TransferFunction> void Skeleton::Transfer(TransferFunction& transfer)
{
    if constexpr (blob_detail::kIsBlobVisitor<TransferFunction>)
    {
        transfer.Transfer(m_Count, "m_Count");
        transfer.TransferManualArray(m_Count, m_Node, "m_Node");
        transfer.TransferManualArray(m_Count, m_ID, "m_ID");
    }
    else
    {
        uint32_t nodeCount = m_Count;
        TransferManualArray(transfer, nodeCount, m_Node, "m_Node");
        TransferManualArray(transfer, m_Count, m_ID, "m_ID");
        if constexpr (TransferFunction::IsReading())
            m_Count = nodeCount < m_Count ? nodeCount : m_Count;
    }
    TransferManualArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray");
}

template <class TransferFunction> void SkeletonPose::Transfer(TransferFunction& transfer)
{
    TransferManualArray(transfer, m_Count, m_X, "m_X");
}
