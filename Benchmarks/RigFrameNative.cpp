/*
 * Builds a fixed skeleton with its slots and attachments in the constructor, then recomputes the
 * world geometry on each Frame call. A frame alternates between refreshing a group of bones and
 * solving a reach, which changes solved angles only; the next group's refresh carries them into
 * the matrices. The finished matrices place the quads, the weighted mesh and the hit polygons, and
 * the box around those polygons comes last. Each stage reads world values left by the one before,
 * so their order is fixed. Checksum sums the results of the latest frame.
 */
#include "Benchmarks/RigFrameNative.h"

#include <algorithm>
#include <cmath>

namespace
{
// Float literals widened to double: the constants keep the float's rounding, so more digits or a
// double literal would change the results.
constexpr double kPi = 3.1415927f;
constexpr double kRadiansToDegrees = 57.2957764f;

using Bone = RigFrameNative::Bone;

// Every stored value is a float; each formula is evaluated in double.
float Stored(double value)
{
    return static_cast<float>(value);
}

// Derives a bone's world position, scale, angle and matrix from its local values and its parent's
// world values, so the parent must have been refreshed first. The matrix maps local x, y to a * x
// + b * y and c * x + d * y. The skeleton's origin is not included; the vertex steps add it.
void RefreshWorldTransform(std::vector<Bone>& bones, Bone& bone, bool skeletonMirrorX, bool skeletonMirrorY)
{
    if (bone.parent >= 0)
    {
        const Bone& parent = bones[bone.parent];
        bone.x = Stored(double(bone.offsetX) * parent.a + double(bone.offsetY) * parent.b + parent.x);
        bone.y = Stored(double(bone.offsetX) * parent.c + double(bone.offsetY) * parent.d + parent.y);
        if (bone.takesParentScale)
        {
            bone.worldScaleX = Stored(double(parent.worldScaleX) * bone.scaleX);
            bone.worldScaleY = Stored(double(parent.worldScaleY) * bone.scaleY);
        }
        else
        {
            bone.worldScaleX = bone.scaleX;
            bone.worldScaleY = bone.scaleY;
        }
        bone.worldAngle =
            bone.takesParentAngle ? Stored(double(parent.worldAngle) + bone.solvedAngle) : bone.solvedAngle;
        // Inequality works as exclusive or: a mirrored bone under a mirrored parent is not
        // mirrored in the world.
        bone.worldMirrorX = parent.worldMirrorX != bone.mirrorX;
        bone.worldMirrorY = parent.worldMirrorY != bone.mirrorY;
    }
    else
    {
        bone.x = skeletonMirrorX ? -bone.offsetX : bone.offsetX;
        bone.y = skeletonMirrorY ? -bone.offsetY : bone.offsetY;
        bone.worldScaleX = bone.scaleX;
        bone.worldScaleY = bone.scaleY;
        bone.worldAngle = bone.solvedAngle;
        bone.worldMirrorX = skeletonMirrorX != bone.mirrorX;
        bone.worldMirrorY = skeletonMirrorY != bone.mirrorY;
    }
    const float radians = Stored(double(bone.worldAngle) * kPi / 180);
    const float cos = Stored(std::cos(double(radians)));
    const float sin = Stored(std::sin(double(radians)));
    // Mirroring in x negates a and b, the row that yields world x; mirroring in y negates c and d
    // in the same way.
    if (bone.worldMirrorX)
    {
        bone.a = Stored(-double(cos) * bone.worldScaleX);
        bone.b = Stored(double(sin) * bone.worldScaleY);
    }
    else
    {
        bone.a = Stored(double(cos) * bone.worldScaleX);
        bone.b = Stored(-double(sin) * bone.worldScaleY);
    }
    if (bone.worldMirrorY)
    {
        bone.c = Stored(-double(sin) * bone.worldScaleX);
        bone.d = Stored(-double(cos) * bone.worldScaleY);
    }
    else
    {
        bone.c = Stored(double(sin) * bone.worldScaleX);
        bone.d = Stored(double(cos) * bone.worldScaleY);
    }
}

// Inverse of BoneToWorld: takes off the bone's position, then applies the inverted 2x2 matrix. The
// determinant must not be zero, so a bone with a world scale of 0 on either axis has no usable
// inverse.
void WorldToBone(const Bone& bone, float worldX, float worldY, float& x, float& y)
{
    const float dx = Stored(double(worldX) - bone.x);
    const float dy = Stored(double(worldY) - bone.y);
    const float inverse = Stored(1 / (double(bone.a) * bone.d - double(bone.b) * bone.c));
    x = Stored((double(dx) * bone.d - double(dy) * bone.b) * inverse);
    y = Stored((double(dy) * bone.a - double(dx) * bone.c) * inverse);
}

void BoneToWorld(const Bone& bone, float x, float y, float& worldX, float& worldY)
{
    worldX = Stored(double(x) * bone.a + double(y) * bone.b + bone.x);
    worldY = Stored(double(x) * bone.c + double(y) * bone.d + bone.y);
}

// Turns one bone to point at the target. The direction is a world angle, so the parent's world
// angle is taken off to make it local; alpha then blends from the animated angle (0) to the goal
// (1). The bone's x and y must already be refreshed.
void SolveOne(std::vector<Bone>& bones, Bone& bone, float targetX, float targetY, float alpha)
{
    const float parentAngle = bone.takesParentAngle && bone.parent >= 0 ? bones[bone.parent].worldAngle : 0;
    const float animated = bone.angle;
    const float goal = Stored(
        std::atan2(double(targetY) - bone.y, double(targetX) - bone.x) * kRadiansToDegrees - parentAngle);
    bone.solvedAngle = Stored(animated + (double(goal) - animated) * alpha);
}

// Corrects by one full turn at most: 190 becomes -170, but 600 becomes 240 and stays out of range.
float WrapOnce(float rotation)
{
    if (rotation > 180)
        return Stored(double(rotation) - 360);
    if (rotation < -180)
        return Stored(double(rotation) + 360);
    return rotation;
}

// Solves a two-bone reach with the law of cosines. The target and the child's joint are expressed
// as scaled distances from the parent bone, the bend at the child follows from the three side
// lengths, and the parent's angle then brings the tip to the target. Both bones and the bones
// above them need current world values.
void SolveTwo(std::vector<Bone>& bones, Bone& parent, Bone& child, float targetX, float targetY, int bendSign,
              float alpha)
{
    const float parentAnimated = parent.angle;
    const float childAnimated = child.angle;
    if (alpha == 0)
    {
        parent.solvedAngle = parentAnimated;
        child.solvedAngle = childAnimated;
        return;
    }
    float tx, ty;
    if (parent.parent >= 0)
    {
        const Bone& grandparent = bones[parent.parent];
        float gx, gy;
        WorldToBone(grandparent, targetX, targetY, gx, gy);
        // The subtraction puts the parent bone at the origin, and the grandparent's world scale
        // turns its local units into world lengths, comparable with the two bone lengths below.
        tx = Stored((double(gx) - parent.offsetX) * grandparent.worldScaleX);
        ty = Stored((double(gy) - parent.offsetY) * grandparent.worldScaleY);
    }
    else
    {
        tx = Stored(double(targetX) - parent.offsetX);
        ty = Stored(double(targetY) - parent.offsetY);
    }
    float cx, cy;
    const Bone& childParent = bones[child.parent];
    // A chain may skip bones: when the child hangs under a bone in between, its joint goes through
    // world space to reach the parent's local space.
    if (&childParent == &parent)
    {
        cx = child.offsetX;
        cy = child.offsetY;
    }
    else
    {
        float wx, wy;
        BoneToWorld(childParent, child.offsetX, child.offsetY, wx, wy);
        WorldToBone(parent, wx, wy, cx, cy);
    }
    cx = Stored(double(cx) * parent.worldScaleX);
    cy = Stored(double(cy) * parent.worldScaleY);

    // The child's joint need not lie on the parent's x axis; this is its angle from that axis,
    // taken off the parent's turn and added to the child's below.
    const float offset = Stored(std::atan2(double(cy), double(cx)));
    const float length1 = Stored(std::sqrt(double(cx) * cx + double(cy) * cy));
    const float length2 = Stored(double(child.boneLength) * child.worldScaleX);
    const float denominator = Stored(2.0 * length1 * length2);
    // With a bone length near zero the division below has no useful result, so only the child
    // turns towards the target and the parent keeps its animated angle.
    if (denominator < 0.0001f)
    {
        child.solvedAngle = Stored(childAnimated + (std::atan2(double(ty), double(tx)) * kRadiansToDegrees -
                                                    parentAnimated - childAnimated) *
                                                       alpha);
        return;
    }
    float cosine =
        Stored((double(tx) * tx + double(ty) * ty - double(length1) * length1 - double(length2) * length2) /
               denominator);
    // A target out of reach gives a cosine above 1, and the clamp straightens the chain; one too
    // close gives less than -1 and folds it. Without the clamp acos would return NaN.
    if (cosine < -1)
        cosine = -1;
    else if (cosine > 1)
        cosine = 1;
    // Lengths 3 and 4 with the target at (5, 0) give cosine (25 - 9 - 16) / 24 = 0, a bend of 90
    // degrees for bendSign 1. Then adjacent is 3 and opposite 4, and the parent's angle is
    // atan2(-20, 15), about -53.13 degrees.
    const float childAngle = Stored(std::acos(double(cosine)) * bendSign);
    const float adjacent = Stored(length1 + double(length2) * cosine);
    const float opposite = Stored(length2 * std::sin(double(childAngle)));
    const float parentAngle = Stored(std::atan2(double(ty) * adjacent - double(tx) * opposite,
                                                double(tx) * adjacent + double(ty) * opposite));
    float rotation = WrapOnce(Stored((double(parentAngle) - offset) * kRadiansToDegrees - parentAnimated));
    parent.solvedAngle = Stored(parentAnimated + double(rotation) * alpha);
    rotation = WrapOnce(Stored((double(childAngle) + offset) * kRadiansToDegrees - childAnimated));
    // The difference of world angles is zero when the child hangs directly on the parent;
    // otherwise it takes out the turn of the bones in between.
    child.solvedAngle =
        Stored(childAnimated + (double(rotation) + parent.worldAngle - childParent.worldAngle) * alpha);
}

// The bone-local pairs of local in world space with the skeleton position.
void FillWorldPairs(const Bone& bone, float originX, float originY, const float* local, int count,
                    float* output)
{
    const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    const float ox = Stored(double(originX) + bone.x);
    const float oy = Stored(double(originY) + bone.y);
    // The count is in floats, not points, and output needs room for as many; an odd last value is
    // skipped.
    for (int i = 0; i + 1 < count; i += 2)
    {
        const float x = local[i];
        const float y = local[i + 1];
        output[i] = Stored(double(x) * a + double(y) * b + ox);
        output[i + 1] = Stored(double(x) * c + double(y) * d + oy);
    }
}

// The corner offsets of a quad whose piece fills its source, as RefreshCornerOffsets.
std::vector<float> QuadCorners(float width, float height, float localX, float localY, float angle)
{
    // Both ratios are 1 for a quad that fills its source; width and height must not be zero.
    const float pixelX = Stored(double(width) / width * 1);
    const float pixelY = Stored(double(height) / height * 1);
    const float left = Stored(-double(width) / 2 * 1 + 0.0 * pixelX);
    const float bottom = Stored(-double(height) / 2 * 1 + 0.0 * pixelY);
    const float right = Stored(left + double(width) * pixelX);
    const float top = Stored(bottom + double(height) * pixelY);
    const float radians = Stored(double(angle) * kPi / 180);
    const float cos = Stored(std::cos(double(radians)));
    const float sin = Stored(std::sin(double(radians)));
    const float leftCos = Stored(double(left) * cos + localX);
    const float leftSin = Stored(double(left) * sin);
    const float bottomCos = Stored(double(bottom) * cos + localY);
    const float bottomSin = Stored(double(bottom) * sin);
    const float rightCos = Stored(double(right) * cos + localX);
    const float rightSin = Stored(double(right) * sin);
    const float topCos = Stored(double(top) * cos + localY);
    const float topSin = Stored(double(top) * sin);
    // Corners run left-bottom, left-top, right-top, right-bottom. A 20 by 10 quad without offset
    // or angle gives (-10, -5), (-10, 5), (10, 5), (10, -5).
    return {Stored(double(leftCos) - bottomSin),  Stored(double(bottomCos) + leftSin),
            Stored(double(leftCos) - topSin),     Stored(double(topCos) + leftSin),
            Stored(double(rightCos) - topSin),    Stored(double(topCos) + rightSin),
            Stored(double(rightCos) - bottomSin), Stored(double(bottomCos) + rightSin)};
}

// Three children per bone: bones 1 to 3 hang on 0, and 4 to 6 on 1. A parent's index is lower than
// its child's, so ascending order visits parents first. The root is handled by the caller.
int ParentOf(int bone)
{
    return (bone - 1) / 3;
}

int BoneOfSlot(int slot)
{
    return (slot * 3 + 1) % RigFrameNative::kBoneCount;
}

// Whether bone lies on the chain's walk from its last bone up to its first.
bool ChainHolds(const std::vector<Bone>& bones, const std::vector<int>& chain, int bone)
{
    for (int link = chain.back(); link >= 0; link = bones[link].parent)
    {
        if (link == bone)
            return true;
        if (link == chain.front())
            break;
    }
    return false;
}
} // namespace

RigFrameNative::RigFrameNative()
{
    bones.resize(kBoneCount);
    for (int i = 0; i < kBoneCount; ++i)
    {
        Bone& bone = bones[i];
        bone.parent = i == 0 ? -1 : ParentOf(i);
        bone.offsetX = float(10 + i % 7);
        bone.offsetY = float(i % 5 - 2);
        bone.angle = bone.solvedAngle = float((i * 37) % 360 - 180);
        bone.scaleX = Stored(1 + (i % 3) * 0.125);
        bone.scaleY = Stored(1 - (i % 4) * 0.0625);
        bone.boneLength = 12;
        bone.takesParentScale = i % 11 != 0;
    }
    // Bones 1 and 4 reach for bone 59, then bone 7 for bone 58. Both targets hang under bone 1
    // (59, 19, 6, 1), so the first reach moves them; group 1 refreshes bone 58 before the second
    // reach reads it.
    reaches = {{{1, 4}, 59, 1, 1}, {{7}, 58, 1, 1}};

    updateGroups.assign(reaches.size() + 1, {});
    for (int i = 0; i < kBoneCount; ++i)
    {
        int placed = -1;
        // Walks up from the bone to the nearest ancestor, itself included, that a reach moves.
        for (int current = i; current >= 0 && placed < 0; current = bones[current].parent)
        {
            for (size_t r = 0; r < reaches.size() && placed < 0; ++r)
            {
                if (ChainHolds(bones, reaches[r].chain, current))
                    placed = int(r);
            }
        }
        if (placed < 0)
        {
            updateGroups[0].push_back(i);
        }
        else
        {
            // A bone moved by a reach is refreshed twice: before the reach, which needs its
            // current position, and after it, to take up the solved angles. Bone 7 thus enters
            // groups 1 and 2, while bone 2, moved by neither reach, enters group 0 alone.
            updateGroups[placed].push_back(i);
            updateGroups[placed + 1].push_back(i);
        }
    }

    slots.resize(kSlotCount);
    for (int j = 0; j < kSlotCount; ++j)
        slots[j].bone = BoneOfSlot(j);
    for (int j = 0; j < kQuadCount; ++j)
    {
        quadCorners.push_back(QuadCorners(float(20 + j), float(10 + j), float(j), float(-j), float(j * 10)));
        quadVertices.emplace_back(8);
        slots[j].shown = Shown::kQuad;
        slots[j].attachment = j;
    }
    for (int v = 0; v < kWeightedVertexCount; ++v)
    {
        // Each vertex stores a bone count and its bone indices, with x, y and weight per bone in
        // the parallel array. The weights 0.25 and 0.75 sum to 1. The division v / 10 is integral:
        // v = 37 gives 3 * 0.5 = 1.5.
        boneRefs.insert(boneRefs.end(), {2, v % kBoneCount, (v * 7 + 3) % kBoneCount});
        boneWeights.insert(boneWeights.end(), {float(v % 10), Stored(v / 10 * 0.5), 0.25f, float(-(v % 10)),
                                               float(v / 10), 0.75f});
    }
    weightedVertices.resize(kWeightedVertexCount * 2);
    slots[kQuadCount].shown = Shown::kWeighted;
    for (int p = 0; p < kPolygonCount; ++p)
    {
        std::vector<float> vertices(kPolygonVertexCount * 2);
        for (int k = 0; k < kPolygonVertexCount; ++k)
        {
            vertices[2 * k] = Stored((k % 4 - 1.5) * (p + 2));
            vertices[2 * k + 1] = float((k / 4 * 2 - 1) * (k % 2 + 1) * (p + 1));
        }
        polygonVertices.push_back(vertices);
        slots[kQuadCount + 1 + p].shown = Shown::kPolygon;
        slots[kQuadCount + 1 + p].attachment = p;
    }
    // Each polygon slot needs one polygon, so with these capacities the three lists do not grow
    // during a frame.
    polygonPool.reserve(kPolygonCount);
    hitPolygons.reserve(kPolygonCount);
    hitAttachments.reserve(kPolygonCount);
}

void RigFrameNative::Frame()
{
    // World transforms: solved angles restart from the animated ones; group i is refreshed
    // before reach i is solved.
    for (Bone& bone : bones)
        bone.solvedAngle = bone.angle;
    for (size_t i = 0;; ++i)
    {
        // Indices in a group are ascending, so parents are refreshed before their children.
        for (int bone : updateGroups[i])
            RefreshWorldTransform(bones, bones[bone], skeletonMirrorX, skeletonMirrorY);
        // There is one group more than there are reaches; the last one only applies the final
        // solved angles.
        if (i + 1 == updateGroups.size())
            break;
        const Reach& reach = reaches[i];
        const Bone& target = bones[reach.target];
        if (reach.chain.size() == 1)
            SolveOne(bones, bones[reach.chain[0]], target.x, target.y, reach.mix);
        else if (reach.chain.size() == 2)
            SolveTwo(bones, bones[reach.chain[0]], bones[reach.chain[1]], target.x, target.y, reach.bendSign,
                     reach.mix);
    }

    for (int j = 0; j < kQuadCount; ++j)
        FillWorldPairs(bones[slots[j].bone], originX, originY, quadCorners[j].data(), 8,
                       quadVertices[j].data());

    const Slot& weightedSlot = slots[kQuadCount];
    // A deform holds an x, y pair per bone influence, not per vertex, so offset advances with each
    // influence.
    const float* deform = weightedSlot.deformCount != 0 ? weightedSlot.deform.data() : nullptr;
    size_t weight = 0, offset = 0, written = 0;
    for (size_t v = 0; v < boneRefs.size();)
    {
        // The first entry of a run is its bone count: at v = 0 a count of 2 gives end = 3, the
        // loop reads entries 1 and 2, and v stops on the next vertex's count.
        const size_t end = v + 1 + size_t(boneRefs[v]);
        float worldX = 0, worldY = 0;
        for (++v; v < end; ++v, weight += 3, offset += 2)
        {
            const Bone& bone = bones[boneRefs[v]];
            float x = boneWeights[weight];
            float y = boneWeights[weight + 1];
            const float w = boneWeights[weight + 2];
            if (deform != nullptr)
            {
                x = Stored(double(x) + deform[offset]);
                y = Stored(double(y) + deform[offset + 1]);
            }
            worldX = Stored(worldX + (double(x) * bone.a + double(y) * bone.b + bone.x) * w);
            worldY = Stored(worldY + (double(x) * bone.c + double(y) * bone.d + bone.y) * w);
        }
        weightedVertices[written] = Stored(double(worldX) + originX);
        weightedVertices[written + 1] = Stored(double(worldY) + originY);
        written += 2;
    }

    // The hit bounds: polygons back to the pool, then one per shown hit polygon.
    hitAttachments.clear();
    // The polygons must return to the pool before the list is cleared, or later frames would
    // allocate new ones.
    polygonPool.insert(polygonPool.end(), hitPolygons.begin(), hitPolygons.end());
    hitPolygons.clear();
    for (const Slot& slot : slots)
    {
        if (slot.shown != Shown::kPolygon)
            continue;
        hitAttachments.push_back(slot.attachment);
        Polygon* polygon;
        if (!polygonPool.empty())
        {
            polygon = polygonPool.back();
            polygonPool.pop_back();
        }
        else
        {
            // The store owns the polygons, while the pool and hitPolygons hold plain pointers.
            // Each polygon is a separate allocation, so growth of the store does not move it.
            polygon = polygonStore.emplace_back(std::make_unique<Polygon>()).get();
        }
        hitPolygons.push_back(polygon);
        const std::vector<float>& vertices = polygonVertices[slot.attachment];
        const int count = int(vertices.size());
        polygon->coordCount = count;
        // The buffer grows but does not shrink, and a reused polygon may have served a longer
        // outline, so readers must stop at coordCount and not at the size of coords.
        if (int(polygon->coords.size()) < count)
            polygon->coords.assign(size_t(count), 0);
        FillWorldPairs(bones[slot.bone], originX, originY, vertices.data(), count, polygon->coords.data());
    }
    // The inverted start values let the first point set both ends; without hit polygons the box
    // stays inverted, with its minimum above its maximum.
    float boxMinX = 2147483648.0f, boxMinY = 2147483648.0f;
    float boxMaxX = -2147483648.0f, boxMaxY = -2147483648.0f;
    for (const Polygon* polygon : hitPolygons)
    {
        for (int j = 0; j + 1 < polygon->coordCount; j += 2)
        {
            boxMinX = std::min(boxMinX, polygon->coords[j]);
            boxMinY = std::min(boxMinY, polygon->coords[j + 1]);
            boxMaxX = std::max(boxMaxX, polygon->coords[j]);
            boxMaxY = std::max(boxMaxY, polygon->coords[j + 1]);
        }
    }
    minX = boxMinX;
    minY = boxMinY;
    maxX = boxMaxX;
    maxY = boxMaxY;
}

double RigFrameNative::Checksum() const
{
    double sum = 0;
    for (const Bone& bone : bones)
        sum += double(bone.a) + bone.b + bone.c + bone.d + bone.x + bone.y;
    for (const std::vector<float>& corners : quadVertices)
    {
        for (float value : corners)
            sum += value;
    }
    for (float value : weightedVertices)
        sum += value;
    // The list is in slot order, so the sum does not depend on which pooled polygon serves which
    // slot.
    for (const Polygon* polygon : hitPolygons)
    {
        for (int i = 0; i < polygon->coordCount; ++i)
            sum += polygon->coords[i];
    }
    return sum + minX + minY + maxX + maxY;
}
