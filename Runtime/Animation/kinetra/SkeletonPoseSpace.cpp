// Pose space conversions along a skeleton's parent chain. Parents come before their
// children, so a forward pass finishes every parent's global xform before its children read
// it and a backward pass still finds it intact: both whole-pose passes work in place.

#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

using math::xform;

// With translations only, locals 1, 2, 3 along a chain give globals 1, 3, 6. Only node 0 may lack
// a parent: the loop uses m_ParentId as an index unchecked, so a -1 further on would read before
// the array.
void SkeletonPose::LocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    if (skeleton.m_Count == 0)
        return;
    out[0] = in[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        out[i] = math::XformMul(out[nodes[i].m_ParentId], in[i]);
}

void SkeletonPose::GlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* in = global.m_X.Get();
    xform* out = local.m_X.Get();
    if (skeleton.m_Count == 0)
        return;
    // Backward, so that in[parent] is still global when local and global are one pose: 1, 3, 6
    // turns into 3, then 2, and the root is copied. The test for zero nodes above keeps m_Count -
    // 1 from wrapping round, and a single node skips the loop.
    for (uint32_t i = skeleton.m_Count - 1; i >= 1; --i)
        out[i] = math::XformInvMul(in[nodes[i].m_ParentId], in[i]);
    out[0] = in[0];
}

namespace
{
// Walks up from node to stop (or the root), then composes on the way back down.
template <class Compose>
void ChainDown(const Node* nodes, const xform* local, xform* global, int32_t node, int32_t stop,
               Compose compose)
{
    // The root has no parent to compose with, so compose gets null and takes the local value over.
    // This also ends the walk when stop is not among the ancestors.
    const int32_t parent = nodes[node].m_ParentId;
    if (parent == -1)
    {
        compose(nullptr, local[node], global[node]);
        return;
    }
    // At stop the recursion ends, but stop itself is still composed with its parent's global
    // xform, which must therefore be up to date already. Otherwise the parent is finished first,
    // as the child reads it.
    if (node != stop)
        ChainDown(nodes, local, global, parent, stop, compose);
    compose(&global[parent], local[node], global[node]);
}

template <class Relate>
void ChainUp(const Node* nodes, const xform* global, xform* local, int32_t node, int32_t stop, Relate relate)
{
    // Needs no recursion: each local xform depends on two global ones only. Going from child to
    // parent also lets both arrays be the same, since a node is overwritten only after its child
    // has read it.
    for (int32_t i = node;; i = nodes[i].m_ParentId)
    {
        const int32_t parent = nodes[i].m_ParentId;
        relate(parent == -1 ? nullptr : &global[parent], global[i], local[i]);
        if (parent == -1 || i == stop)
            return;
    }
}
} // namespace

void SkeletonPose::ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local,
                                      SkeletonPose& global, int32_t node, int32_t stop)
{
    ChainDown(skeleton.m_Node.Get(), local.m_X.Get(), global.m_X.Get(), node, stop,
              [](const xform* parent, const xform& in, xform& out)
              { out = parent == nullptr ? in : math::XformMul(*parent, in); });
}

// Writes q alone and leaves the global t and s as they were. The product is normalised so that
// rounding errors do not build up along the chain; a root's rotation is copied as it is.
void SkeletonPose::ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local,
                                              SkeletonPose& global, int32_t node, int32_t stop)
{
    ChainDown(skeleton.m_Node.Get(), local.m_X.Get(), global.m_X.Get(), node, stop,
              [](const xform* parent, const xform& in, xform& out)
              { out.q = parent == nullptr ? in.q : math::normalise(math::QuatMul(parent->q, in.q)); });
}

void SkeletonPose::ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global,
                                      SkeletonPose& local, int32_t node, int32_t stop)
{
    ChainUp(skeleton.m_Node.Get(), global.m_X.Get(), local.m_X.Get(), node, stop,
            [](const xform* parent, const xform& in, xform& out)
            { out = parent == nullptr ? in : math::XformInvMul(*parent, in); });
}

// The conjugate stands in for the inverse of the parent's rotation, which holds for unit
// quaternions only. The local t and s are left alone.
void SkeletonPose::ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global,
                                              SkeletonPose& local, int32_t node, int32_t stop)
{
    ChainUp(skeleton.m_Node.Get(), global.m_X.Get(), local.m_X.Get(), node, stop,
            [](const xform* parent, const xform& in, xform& out)
            {
                out.q = parent == nullptr ? in.q
                                          : math::Store(math::normalise(math::QuatMul(
                                                math::QuatConj(math::Load(parent->q)), math::Load(in.q))));
            });
}
