// Blend tree evaluation (weights pushed from the root down the node array), the leaf
// queries used when a controller is instantiated, and the creation of the runtime records.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animation/kinetra/BlendTree.h"
#include "Runtime/Animation/kinetra/RecordAllocation.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using namespace kinetra_records;
using zarvik::memory::Allocator;

namespace
{
// The clip ID alone decides, whatever the child count. Evaluation, leaf counting and the ID list
// all use this test, so they agree on which node is leaf m.
bool IsLeaf(const BlendTreeNodeConstant& node)
{
    return node.m_ClipID != kNoBlendTreeClip;
}

// The float parameter with the ID, false when the values do not hold it.
bool ReadBlendParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // The lookup takes two steps: the ID finds an entry of the constant table, and that entry's
    // m_Index is the slot among the float values.
    const int32_t index = FindValueIndex(input.m_ValuesConstant, id);
    if (index < 0 || input.m_Values == nullptr)
        return false;
    const uint32_t slot = input.m_ValuesConstant->m_ValueArray[index].m_Index;
    // The table and the live values are separate records, so the slot is checked against the
    // values' own count before it is read.
    if (slot >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[slot];
    return true;
}

// Hands the node's weight to its children; all of them get 0 when a parameter is missing.
void SplitNodeWeight(const BlendTreeNodeConstant& node, float weight, const BlendTreeInput& input,
                     BlendTreeWorkspace& workspace)
{
    float* nodeWeights = workspace.m_NodeWeightArray;
    float* childWeights = workspace.m_ChildWeightArray;
    float x = 0.0f, y = 0.0f;
    // The second parameter is read only for types other than 1D, so a 1D node works without a
    // valid m_BlendEventYID and passes y as 0.
    const bool found =
        ReadBlendParameter(input, node.m_BlendEventID, x) &&
        (node.m_BlendType == BlendType1D || ReadBlendParameter(input, node.m_BlendEventYID, y));
    if (found)
        GetBlendNodeChildWeights(node, workspace, childWeights, x, y);
    // The shares are assigned, not added, and zeros are written too: the workspace is reused, and
    // a skipped child would keep its weight from an earlier evaluation. A node of weight 0.5 whose
    // children get 0.25 and 0.75 hands down 0.125 and 0.375.
    for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        nodeWeights[node.m_ChildIndices[c]] = found ? childWeights[c] * weight : 0.0f;
}

} // namespace

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ControllerClipSet* clipSet,
                       uint32_t leafIndexOffset)
{
    // A reader stops at the first kNoBlendTreeClip, so the old IDs have to go before fewer leaves
    // are written. The other fields of unused entries keep their old contents. A completely filled
    // array has no end mark, and its end is then m_MaxBlendedClips.
    for (uint32_t i = 0; i < output.m_MaxBlendedClips; ++i)
        output.m_OutputArray[i].m_ID = kNoBlendTreeClip;
    output.m_Duration = 0.0f;
    uint32_t written = 0;
    if (tree.m_NodeCount > 0)
    {
        float* nodeWeights = workspace.m_NodeWeightArray;
        // Only the root is seeded. Each later entry is written by its parent's split before the
        // loop reaches it, which is why children must come after their parent in the array.
        nodeWeights[0] = 1.0f;
        uint32_t leaf = 0;
        for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        {
            const BlendTreeNodeConstant& node = *tree.m_NodeArray[i].Get();
            const float weight = nodeWeights[i];
            if (IsLeaf(node))
            {
                // Counted for every leaf, also those of weight 0 or without room in the output.
                // Moving the increment into the branch below would shift later leaves onto other
                // clip records.
                const uint32_t leafIndex = leafIndexOffset + leaf++;
                if (weight > 0.0f && written < output.m_MaxBlendedClips)
                {
                    // The node's duration scales the clip's length, and a negative product means
                    // reversed play. A length of 2 with duration -0.5 gives -1: m_Reverse is set,
                    // and at weight 0.25 the leaf adds 0.25 to the total.
                    const float length = GetControllerClipLength(clipSet, leafIndex) * node.m_Duration;
                    BlendTreeNodeOutput& out = output.m_OutputArray[written++];
                    out.m_BlendValue = weight;
                    out.m_ID = node.m_ClipID;
                    out.m_Reverse = length < 0.0f;
                    out.m_Mirror = node.m_Mirror;
                    out.m_CycleOffset = node.m_CycleOffset;
                    // There is no division by the summed weights, so this is an average only as
                    // far as the weights of the written leaves add up to 1.
                    output.m_Duration += std::fabs(length) * weight;
                }
            }
            else if (node.m_ChildCount > 0)
                SplitNodeWeight(node, weight, input, workspace);
        }
    }
    // The test is on the number of leaves written, not on the sum: playing leaves whose lengths
    // are all 0 leave the duration at 0.
    if (written == 0)
        output.m_Duration = 1.0f;
}

// Gives the number of entries that GetBlendTreeLeafIDs writes, so it is the size to allocate for
// that array.
uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        count += IsLeaf(*tree.m_NodeArray[i].Get()) ? 1 : 0;
    return count;
}

// Writes in node order, the order in which EvaluateBlendTree numbers leaves, so ids[m] is the clip
// of leaf m. Equal clips are not merged: two leaves of one clip give two entries.
void GetBlendTreeLeafIDs(const BlendTreeConstant& tree, uint32_t* ids)
{
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (IsLeaf(*tree.m_NodeArray[i].Get()))
            *ids++ = tree.m_NodeArray[i]->m_ClipID;
}

namespace
{
// The most leaves a node blends at once, given its children's: a 1D node blends two
// neighbouring children, the others all of theirs. A child not after its parent counts none:
// the tree is read before any validation (a loaded controller sizes its clip set with it), and
// so a damaged one neither recurses for ever nor reads outside its nodes.
template <class ChildLeaves>
uint32_t NodeLeaves(const BlendTreeConstant& tree, uint32_t node, const ChildLeaves& childLeaves)
{
    // A missing node record counts as no leaves instead of being followed.
    if (node >= tree.m_NodeCount || tree.m_NodeArray[node].IsNull())
        return 0;
    const BlendTreeNodeConstant& record = *tree.m_NodeArray[node].Get();
    // Requiring child > node also serves the backward walk in GetBlendTreeMaxBlendedClips, where
    // the answers of later nodes are the only ones already filled in.
    const auto leavesOf = [&](uint32_t c)
    {
        const uint32_t child = record.m_ChildIndices[c];
        return child > node && child < tree.m_NodeCount ? childLeaves(child) : 0u;
    };
    // No more leaves than the tree has nodes: a damaged tree that shares children would
    // otherwise count one leaf once per path.
    uint64_t result = IsLeaf(record) ? 1 : 0;
    // Every type other than 1D lands here, unknown ones included. For those the sum is only an
    // upper bound, as evaluation gives their children weight 0.
    if (record.m_BlendType != BlendType1D)
    {
        for (uint32_t c = 0; c < record.m_ChildCount; ++c)
            result += leavesOf(c);
        // The sum is kept in 64 bits and cut to the node count before it is narrowed, so it cannot
        // wrap to a small number.
        return static_cast<uint32_t>(std::min<uint64_t>(result, tree.m_NodeCount));
    }
    uint64_t previous = 0;
    for (uint32_t c = 0; c < record.m_ChildCount; ++c)
    {
        const uint64_t leaves = leavesOf(c);
        // Takes the best sum of two adjacent children. Children with 1, 3 and 2 leaves give 1,
        // then 4, then 5, so the answer is 5; a single child counts alone.
        result = std::max(result, c == 0 ? leaves : previous + leaves);
        previous = leaves;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(result, tree.m_NodeCount));
}
} // namespace

uint32_t GetMaxSimultaneousLeaves(const BlendTreeConstant& tree, uint32_t node)
{
    // The recursion ends because NodeLeaves passes on only children with a larger index than their
    // parent. A child shared by several parents is walked again for each path to it.
    return NodeLeaves(tree, node, [&](uint32_t child) { return GetMaxSimultaneousLeaves(tree, child); });
}

// From the last node back, each node from its children's answers: linear in the tree's size
// whatever the data, where the walk from the root would visit a shared child once per path.
uint32_t GetBlendTreeMaxBlendedClips(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount == 0)
        return 0;
    std::vector<uint32_t> most(tree.m_NodeCount, 0u);
    // The test runs before the decrement, so the unsigned index goes from the last node down to 0
    // without wrapping. Running forwards would read children's entries while they are still 0.
    for (uint32_t node = tree.m_NodeCount; node-- > 0;)
        most[node] = NodeLeaves(tree, node, [&](uint32_t child) { return most[child]; });
    return most[0];
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(Allocator& allocator, size_t alignment)
{
    // A caller may ask for a stricter alignment, but a smaller request is raised to what the type
    // itself needs.
    void* memory = allocator.Allocate(sizeof(BlendTreeNodeConstant),
                                      std::max(alignment, alignof(BlendTreeNodeConstant)));
    return memory == nullptr ? nullptr : new (memory) BlendTreeNodeConstant();
}

// Null means either a count of 0 or a failed allocation, so a caller has to look at its count to
// tell them apart.
MotionNeighborList* AllocateNeighborLists(Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(MotionNeighborList) * count,
                                      std::max(alignment, alignof(MotionNeighborList)));
    if (memory == nullptr)
        return nullptr;
    MotionNeighborList* lists = static_cast<MotionNeighborList*>(memory);
    // The block is raw memory, so each list is constructed in place before it is handed out.
    for (uint32_t i = 0; i < count; ++i)
        new (lists + i) MotionNeighborList();
    return lists;
}

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, Allocator& allocator)
{
    BlendTreeConstant* tree = kinetra_records::NewRecord<BlendTreeConstant>(allocator);
    OffsetPtr<BlendTreeNodeConstant>* slots = nullptr;
    BlendTreeNodeConstant* node = nullptr;
    // The steps stop at the first failure, and slots is still null if its turn never came. The
    // node is allocated last, so a failure never leaves one to free.
    if (tree == nullptr || !kinetra_records::NewArray(slots, 1, allocator) ||
        (node = CreateBlendTreeNodeConstant(allocator, alignof(BlendTreeNodeConstant))) == nullptr)
    {
        kinetra_records::FreeBlock(slots, allocator);
        kinetra_records::FreeBlock(tree, allocator);
        return nullptr;
    }
    node->m_ClipID = clipID;
    // EvaluateBlendTree multiplies the clip's length by this, so 1 keeps the length and the
    // forward direction.
    node->m_Duration = 1.0f;
    slots[0].Set(node);
    tree->m_NodeCount = 1;
    tree->m_NodeArray.Set(slots);
    return tree;
}

// Frees the nodes, their slot array and the tree, but no blend data or child indices, so it fits
// only trees of the shape CreateSingleClipBlendTree makes.
void DestroySingleClipBlendTree(BlendTreeConstant* tree, Allocator& allocator)
{
    if (tree == nullptr)
        return;
    // The nodes go first because they are found through the slot array, which in turn is found
    // through the tree.
    for (uint32_t i = 0; i < tree->m_NodeCount; ++i)
        kinetra_records::FreeBlock(tree->m_NodeArray[i].Get(), allocator);
    kinetra_records::FreeBlock(tree->m_NodeArray.Get(), allocator);
    allocator.Deallocate(tree);
}

// The constant table is borrowed: destroying the input does not free it. m_Values stays null until
// the caller sets it, and until then no parameter is found and inner nodes give their children
// weight 0.
BlendTreeInput* CreateBlendTreeInput(const ValueArrayConstant* valuesConstant, Allocator& allocator)
{
    BlendTreeInput* input = kinetra_records::NewRecord<BlendTreeInput>(allocator);
    if (input != nullptr)
        input->m_ValuesConstant = valuesConstant;
    return input;
}

void DestroyBlendTreeInput(BlendTreeInput* input, Allocator& allocator)
{
    kinetra_records::FreeBlock(input, allocator);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, Allocator& allocator)
{
    BlendTreeOutput* output = kinetra_records::NewRecord<BlendTreeOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    if (!kinetra_records::NewArray(output->m_OutputArray, capacity, allocator))
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    // EvaluateBlendTree writes no more entries than this. With a capacity below
    // GetBlendTreeMaxBlendedClips, playing leaves late in node order can be dropped, along with
    // their share of the duration.
    output->m_MaxBlendedClips = capacity;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    kinetra_records::FreeBlock(output->m_OutputArray, allocator);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, Allocator& allocator)
{
    BlendTreeWorkspace* workspace = kinetra_records::NewRecord<BlendTreeWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_NodeCount = nodeCount;
    // The per-child arrays are also sized by the node count, which is enough for a node that lists
    // each child once, since its children are nodes of the same tree.
    if (!kinetra_records::NewArray(workspace->m_NodeWeightArray, nodeCount, allocator) ||
        !kinetra_records::NewArray(workspace->m_ChildWeightArray, nodeCount, allocator) ||
        !kinetra_records::NewArray(workspace->m_ChildNeighborIndexArray, nodeCount, allocator) ||
        !kinetra_records::NewArray(workspace->m_ChildInputVectorArray, nodeCount, allocator))
    {
        // The array pointers start as null in the struct, so the ordinary destroy function can
        // also take a workspace that is only partly built.
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The arrays are freed before the record, which holds the only pointers to them here.
    kinetra_records::FreeBlock(workspace->m_NodeWeightArray, allocator);
    kinetra_records::FreeBlock(workspace->m_ChildWeightArray, allocator);
    kinetra_records::FreeBlock(workspace->m_ChildNeighborIndexArray, allocator);
    kinetra_records::FreeBlock(workspace->m_ChildInputVectorArray, allocator);
    allocator.Deallocate(workspace);
}
