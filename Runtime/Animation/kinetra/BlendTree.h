#pragma once

// Blend trees: a flat node array (node 0 the root, children after their parent) whose inner
// nodes split their weight among their children by one or two float parameters, and whose
// leaves name clips. Evaluating a tree lists the leaves that play (weight above 0) and the
// tree's weighted duration. The runtime records are made once, sized from the largest tree
// and the most clips a tree can blend, and evaluation never allocates.
//
// Blend types: 0 one-dimensional thresholds, 1 simple directional, 2 freeform directional
// (polar gradient bands), 3 freeform cartesian (gradient bands). A node whose parameters are
// not among the values, or whose type is none of these, gives its children weight 0.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"

enum BlendTreeType : uint32_t
{
    BlendType1D = 0,
    BlendTypeSimpleDirectional2D = 1,
    BlendTypeFreeformDirectional2D = 2,
    BlendTypeFreeformCartesian2D = 3,
};

constexpr uint32_t kNoBlendTreeClip = 0xFFFFFFFFu;

struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeNodeOutput
{
    float m_BlendValue = 0.0f;
    // kNoBlendTreeClip ends the list.
    uint32_t m_ID = kNoBlendTreeClip;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    BlendTreeNodeOutput* m_OutputArray = nullptr;
    uint32_t m_MaxBlendedClips = 0;
    // Seconds.
    float m_Duration = 0.0f;
};

// Scratch of one evaluation, every array of the largest node count.
struct BlendTreeWorkspace
{
    uint32_t m_NodeCount = 0;
    float* m_NodeWeightArray = nullptr;
    float* m_ChildWeightArray = nullptr;
    int32_t* m_ChildNeighborIndexArray = nullptr;
    BlendPosition* m_ChildInputVectorArray = nullptr;
};

// Fills output: the leaves of positive weight in node order and the weighted duration (1
// when nothing plays). Leaf m of the tree plays clip record leafIndexOffset + m of clipSet.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ControllerClipSet* clipSet,
                       uint32_t leafIndexOffset);

// The node's child weights for the input (x, y), by its blend type.
void GetBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace,
                              float* childWeights, float x, float y);
void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x);
float GetWeight1dChild(const float* thresholds, uint32_t count, uint32_t child, float x);
void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, float x, float y);
// inputVectors: one scratch entry per child.
void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights,
                                   BlendPosition* inputVectors, float x, float y);
float GetPolarBandInfluence(const Blend2dDataConstant& data, const BlendPosition* inputVectors, uint32_t i,
                            uint32_t j, float x, float y);
// A child's influence before its neighbours are seen, from its angle to the input: the
// angle counts in whole radians only (truncated toward zero), which stored controllers are
// tuned against.
float GetFreeformDirectionalStartInfluence(float angle);
void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, BlendPosition* inputVectors,
                                 float x, float y);

uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree);
// ids: one entry per leaf.
void GetBlendTreeLeafIDs(const BlendTreeConstant& tree, uint32_t* ids);
// The most leaves that can play at once below the node.
uint32_t GetMaxSimultaneousLeaves(const BlendTreeConstant& tree, uint32_t node);
// 0 for a tree without nodes.
uint32_t GetBlendTreeMaxBlendedClips(const BlendTreeConstant& tree);

// One leaf of clipID, duration 1. Null when the allocator fails.
BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, zarvik::memory::Allocator& allocator);
void DestroySingleClipBlendTree(BlendTreeConstant* tree, zarvik::memory::Allocator& allocator);
// CreateBlendTreeNodeConstant and AllocateNeighborLists: ControllerConstant.h.

BlendTreeInput* CreateBlendTreeInput(const ValueArrayConstant* valuesConstant,
                                     zarvik::memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, zarvik::memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, zarvik::memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, zarvik::memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, zarvik::memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, zarvik::memory::Allocator& allocator);
