/*
 * Allocates, frees and copies skeletons and their poses, and matches nodes between skeletons by
 * identifier. Both Create functions build a record first and then its arrays through NewArray; on
 * a failed allocation they give back what they took and answer null. The matching functions rest
 * on FindNodeByID, a linear search, so mapping one skeleton to another costs the product of their
 * node counts. The copies check no index and expect poses as large as their skeletons.
 */
#include "Runtime/Animation/kinetra/Skeleton.h"

#include <algorithm>
#include <cstring>
#include <new>

using zarvik::memory::Allocator;

namespace
{
// The allocator hands out raw memory, so each element is constructed in place to get its default
// member values. The Destroy functions run no destructors, so T must not need one.
template <class T> T* NewArray(Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, alignment);
    if (memory == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}
} // namespace

math::xform* CreateXformArray(Allocator& allocator, uint32_t count, size_t alignment)
{
    return NewArray<math::xform>(allocator, count, alignment);
}

Axes* CreateAxesArray(Allocator& allocator, uint32_t count, size_t alignment)
{
    return NewArray<Axes>(allocator, count, alignment);
}

Skeleton* Skeleton::Create(uint32_t nodeCount, uint32_t axesCount, Allocator& allocator)
{
    Skeleton* skeleton = NewArray<Skeleton>(allocator, 1, alignof(Skeleton));
    if (skeleton == nullptr)
        return nullptr;
    skeleton->m_Count = nodeCount;
    skeleton->m_AxesCount = axesCount;
    skeleton->m_Node.Set(NewArray<Node>(allocator, nodeCount, 4));
    // Each array is tried only when the one before it succeeded. The identifiers are not
    // constructed and stay undefined until the caller fills them.
    if (nodeCount != 0 && !skeleton->m_Node.IsNull())
        skeleton->m_ID.Set(static_cast<uint32_t*>(allocator.Allocate(sizeof(uint32_t) * nodeCount, 4)));
    if (axesCount != 0 && (nodeCount == 0 || !skeleton->m_ID.IsNull()))
        skeleton->m_AxesArray.Set(CreateAxesArray(allocator, axesCount, 16));
    // Testing m_ID covers m_Node too, since m_ID is allocated only once m_Node exists.
    const bool complete =
        (nodeCount == 0 || !skeleton->m_ID.IsNull()) && (axesCount == 0 || !skeleton->m_AxesArray.IsNull());
    if (complete)
        return skeleton;
    // Kernels trust the counts: a skeleton missing an array must not exist at all.
    Destroy(skeleton, allocator);
    return nullptr;
}

void Skeleton::Destroy(Skeleton* skeleton, Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The list reads all three pointers before anything is freed, and the record goes last because
    // it holds them. A partly built skeleton from Create works as well, its absent arrays being
    // null.
    for (void* array : {static_cast<void*>(skeleton->m_AxesArray.Get()),
                        static_cast<void*>(skeleton->m_ID.Get()), static_cast<void*>(skeleton->m_Node.Get())})
        if (array != nullptr)
            allocator.Deallocate(array);
    allocator.Deallocate(skeleton);
}

int32_t Skeleton::FindNodeByID(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    const int32_t count = int32_t(skeleton.m_Count);
    for (int32_t i = 0; i < count; ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

void Skeleton::MapNodesByID(int32_t* output, const Skeleton& a, const Skeleton& b)
{
    const uint32_t* ids = a.m_ID.Get();
    for (uint32_t i = 0; i < a.m_Count; ++i)
        output[i] = FindNodeByID(b, ids[i]);
}

void Skeleton::InvertNodeMap(int32_t* output, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // For b with 4 nodes, the map {2, -1, 0} gives {2, -1, 0, -1}. Entries other than -1 must be
    // below b.m_Count.
    std::fill(output, output + b.m_Count, -1);
    for (uint32_t i = 0; i < a.m_Count; ++i)
        if (map[i] != -1)
            output[map[i]] = int32_t(i);
}

SkeletonPose* SkeletonPose::Create(const Skeleton& skeleton, Allocator& allocator)
{
    SkeletonPose* pose = NewArray<SkeletonPose>(allocator, 1, 16);
    if (pose == nullptr)
        return nullptr;
    // A pose without xforms is a valid result here; null is kept for a failed allocation.
    if (skeleton.m_Count == 0)
        return pose;
    math::xform* xforms = CreateXformArray(allocator, skeleton.m_Count, 16);
    if (xforms == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    pose->m_Count = skeleton.m_Count;
    pose->m_X.Set(xforms);
    return pose;
}

void SkeletonPose::Destroy(SkeletonPose* pose, Allocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void SkeletonPose::Copy(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    // Zero is skipped because m_X may then be null; memmove allows source and destination to be
    // the same pose.
    if (count != 0)
        std::memmove(destination.m_X.Get(), source.m_X.Get(), sizeof(math::xform) * count);
}

void SkeletonPose::CopyToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                                 const int32_t* indices)
{
    const math::xform* from = source.m_X.Get();
    math::xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[indices[i]] = from[i];
}

void SkeletonPose::CopyMatchingIDs(const Skeleton& a, const SkeletonPose& poseA, const Skeleton& b,
                                   SkeletonPose& poseB)
{
    const uint32_t* ids = a.m_ID.Get();
    for (uint32_t i = 0; i < a.m_Count; ++i)
    {
        const int32_t j = Skeleton::FindNodeByID(b, ids[i]);
        // When several nodes of a share an identifier, they reach the same j and the last one's
        // xform stays.
        if (j != -1)
            poseB.m_X[j] = poseA.m_X[i];
    }
}
