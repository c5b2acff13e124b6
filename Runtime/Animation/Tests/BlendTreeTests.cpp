/*
 * Checks how blend trees turn one or two input parameters into child weights, and how those
 * weights become the list of playing clips and a total duration. BlendTreeRun builds a one-state
 * controller around a tree and feeds it inputs, either through the full evaluation or by asking
 * for the root's child weights alone. Tables of hand-computed cases cover the simple blend kinds,
 * while the freeform kinds are scanned over a grid for sums and jumps. The remaining tests cover
 * damaged trees and creation under failing allocations.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/BlendTree.h"

namespace
{
// The fixture registers the first two as parameters and leaves the third out, so a node that
// refers to it finds no value.
constexpr uint32_t kBlendX = 0x10u, kBlendY = 0x11u, kAbsentParameter = 0x99u;
constexpr float kHalfTurn = std::numbers::pi_v<float>;

// The first position is the centre; kRing holds the same four directions without it.
const std::vector<BlendPosition> kCross = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
const std::vector<BlendPosition> kRing = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

std::vector<uint32_t> ClipIDs(size_t count)
{
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(uint32_t(100 + i));
    return ids;
}

// One tree in a controller with the parameters x and y, evaluated through the runtime records.
class BlendTreeRun
{
public:
    explicit BlendTreeRun(const FixtureTree& tree, std::map<uint32_t, float> lengths = {})
        : m_Fixture(Describe(tree, std::move(lengths)))
    {
        const StateConstant& state = *m_Fixture.StateMachine().m_StateConstantArray[0].Get();
        m_Tree = state.m_BlendTreeConstantArray[0].Get();
        // The input points at the fixture's own values, so a parameter changed through the fixture
        // is seen by the next evaluation without building the input again.
        m_Input.m_ValuesConstant = m_Fixture.valuesConstant;
        m_Input.m_Values = m_Fixture.values;
        // An empty tree blends at most 0 clips, but the tests still look at the first output slot,
        // so at least one is made.
        m_Output =
            CreateBlendTreeOutput(std::max(1u, GetBlendTreeMaxBlendedClips(*m_Tree)), m_Memory.allocator);
        m_Workspace = CreateBlendTreeWorkspace(m_Tree->m_NodeCount, m_Memory.allocator);
    }
    ~BlendTreeRun()
    {
        DestroyBlendTreeOutput(m_Output, m_Memory.allocator);
        DestroyBlendTreeWorkspace(m_Workspace, m_Memory.allocator);
    }

    // The reference leads to the one output of this run, and the next call overwrites it. Read
    // what is needed before evaluating again.
    const BlendTreeOutput& Evaluate(float x, float y = 0.0f)
    {
        m_Fixture.Float(kBlendX) = x;
        m_Fixture.Float(kBlendY) = y;
        EvaluateBlendTree(*m_Tree, m_Input, *m_Output, *m_Workspace, &m_Fixture.clipSet, 0);
        return *m_Output;
    }
    // The weight of every child of the root for (x, y).
    std::vector<float> RootWeights(float x, float y = 0.0f)
    {
        m_Fixture.Float(kBlendX) = x;
        m_Fixture.Float(kBlendY) = y;
        const BlendTreeNodeConstant& root = *m_Tree->m_NodeArray[0].Get();
        std::vector<float> weights(root.m_ChildCount);
        // The input is passed directly as well as stored in the parameters. The weights cover just
        // the root's children, so for deeper trees they are not the final clip weights.
        GetBlendNodeChildWeights(root, *m_Workspace, weights.data(), x, y);
        return weights;
    }
    const BlendTreeConstant& Tree() const { return *m_Tree; }

private:
    static FixtureController Describe(const FixtureTree& tree, std::map<uint32_t, float> lengths)
    {
        // Runs while the members are still being initialized, which is why it is static and works
        // from its arguments alone.
        FixtureController description;
        description.parameters = {FixtureParameter::Make(kBlendX, ValueTypeFloat),
                                  FixtureParameter::Make(kBlendY, ValueTypeFloat)};
        description.stateMachines.emplace_back().states.push_back(FixtureState::Playing(1, tree));
        description.clipLengths = std::move(lengths);
        return description;
    }

    CountedAllocator m_Memory;
    ControllerFixture m_Fixture;
    const BlendTreeConstant* m_Tree = nullptr;
    BlendTreeInput m_Input;
    BlendTreeOutput* m_Output = nullptr;
    BlendTreeWorkspace* m_Workspace = nullptr;
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // Stops here when the sizes differ, so the loop below cannot index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << ", child " << i;
}

float Sum(const std::vector<float>& weights)
{
    float sum = 0.0f;
    for (float w : weights)
        sum += w;
    return sum;
}
} // namespace

TEST(BlendTree, OneDimensionalWeightsInterpolateBetweenNeighbouringThresholds)
{
    struct Case
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    };
    // Between two thresholds the share is linear: 0.25 lies a quarter of the way from 0 to 1,
    // giving 0.75 and 0.25. Below the first threshold, as with -5, the first child takes
    // everything.
    const Case cases[] = {
        {{0, 1, 2}, 0.25f, {0.75f, 0.25f, 0}},
        {{0, 1, 2}, -5.0f, {1, 0, 0}},
        {{0, 1, 2}, 2.0f, {0, 0, 1}},
        // Two equal thresholds at the input: the side without a span takes nothing.
        {{0, 1, 1, 2}, 1.0f, {0, 0, 1, 0}},
        {{0, 1, 1, 2}, 0.5f, {0.5f, 0.5f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        BlendTreeRun run(Tree1D(kBlendX, c.thresholds, ClipIDs(c.thresholds.size())));
        const std::vector<float> weights = run.RootWeights(c.x);
        ExpectWeights(weights, c.weights, "1D");
        EXPECT_NEAR(Sum(weights), 1.0f, 1e-6f);
    }
}

TEST(BlendTree, SimpleDirectionalSplitsBetweenTheNeighbouringDirectionsAndTheCentre)
{
    struct Case
    {
        const std::vector<BlendPosition>& positions;
        float x, y;
        std::vector<float> weights;
    };
    // At (0.5, 0.5) the up and right children get 0.5 each and the centre gets nothing. For the
    // ring at (0.1, 0.1) these two get 0.1 each and the remaining 0.8 is split four ways, 0.2 per
    // child, which gives 0.3, 0.3, 0.2 and 0.2.
    const Case cases[] = {
        {kCross, 0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
        {kCross, 0.0f, 0.0f, {1, 0, 0, 0, 0}},
        // Without a centre child its share is spread over every child.
        {kRing, 0.1f, 0.1f, {0.3f, 0.3f, 0.2f, 0.2f}},
        {kRing, 0.0f, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        BlendTreeRun run(
            Tree2D(BlendTypeSimpleDirectional2D, kBlendX, kBlendY, c.positions, ClipIDs(c.positions.size())));
        ExpectWeights(run.RootWeights(c.x, c.y), c.weights, "simple directional");
    }
    BlendTreeRun twoCentres(
        Tree2D(BlendTypeSimpleDirectional2D, kBlendX, kBlendY, {{0, 0}, {0, 0}, {1, 0}}, ClipIDs(3)));
    // With two children at the centre every weight is 0, whatever the input, so the weights of
    // this blend kind cannot be assumed to sum to 1.
    for (const BlendPosition input : {BlendPosition{1, 0}, BlendPosition{-0.3f, 2}, BlendPosition{0, -1}})
        ExpectWeights(twoCentres.RootWeights(input.x, input.y), {0, 0, 0}, "two centres");
}

TEST(BlendTree, LeavesPlayByWeightWithTheirLengthsAndFlags)
{
    BlendTreeRun leaf(LeafTree(7, 2.0f), {{7, 1.5f}});
    const BlendTreeOutput& single = leaf.Evaluate(0);
    EXPECT_EQ(single.m_OutputArray[0].m_ID, 7u);
    EXPECT_EQ(single.m_OutputArray[0].m_BlendValue, 1.0f);
    EXPECT_FALSE(single.m_OutputArray[0].m_Reverse);
    // The leaf's duration acts as a factor on the clip length: 2.0 times 1.5 is 3.0.
    EXPECT_FLOAT_EQ(single.m_Duration, 3.0f);

    FixtureTree reversed = Tree1D(kBlendX, {0, 1}, {100, 101});
    // A negative duration marks the leaf as reversed. Its size still counts as positive in the
    // total: 0.75 * 2 + 0.25 * 4 is 2.5.
    reversed.nodes[2].duration = -1.0f;
    reversed.nodes[2].mirror = true;
    reversed.nodes[2].cycleOffset = 0.25f;
    BlendTreeRun run(reversed, {{100, 2.0f}, {101, 4.0f}});
    const BlendTreeOutput& both = run.Evaluate(0.25f);
    EXPECT_TRUE(both.m_OutputArray[1].m_Reverse);
    EXPECT_TRUE(both.m_OutputArray[1].m_Mirror);
    EXPECT_EQ(both.m_OutputArray[1].m_CycleOffset, 0.25f);
    EXPECT_FLOAT_EQ(both.m_Duration, 0.75f * 2.0f + 0.25f * 4.0f);

    // A leaf at weight exactly 0 writes nothing.
    const BlendTreeOutput& first = run.Evaluate(0.0f);
    EXPECT_EQ(first.m_OutputArray[0].m_ID, 100u);
    // The previous evaluation left clip 101 in this slot, so finding no clip here also shows that
    // old results are cleared.
    EXPECT_EQ(first.m_OutputArray[1].m_ID, kNoBlendTreeClip);
    EXPECT_FLOAT_EQ(first.m_Duration, 2.0f);
}

TEST(BlendTree, ATreeWithNothingPlayingLastsOneSecond)
{
    BlendTreeRun empty(FixtureTree{});
    // One second, not zero, is what a tree without any leaf reports; a leaf whose clip has no
    // known length, below, gives 0 instead.
    EXPECT_EQ(empty.Evaluate(0).m_Duration, 1.0f);
    EXPECT_EQ(empty.Evaluate(0).m_OutputArray[0].m_ID, kNoBlendTreeClip);
    // A leaf whose clip is missing plays but adds no length.
    BlendTreeRun missingClip(LeafTree(7));
    EXPECT_EQ(missingClip.Evaluate(0).m_OutputArray[0].m_ID, 7u);
    EXPECT_EQ(missingClip.Evaluate(0).m_Duration, 0.0f);
}

TEST(BlendTree, ANodeWhoseParameterIsMissingGivesItsChildrenNothing)
{
    // root(x) -> node 1 (x) over leaves 100, 101 and node 2 (missing) over leaves 102, 103;
    // node 1 is split just before node 2.
    FixtureTree tree;
    tree.nodes.resize(7);
    tree.nodes[0].eventX = kBlendX;
    tree.nodes[0].thresholds = {0, 1};
    tree.nodes[0].children = {1, 2};
    tree.nodes[1].eventX = kBlendX;
    tree.nodes[1].thresholds = {0, 1};
    tree.nodes[1].children = {3, 4};
    tree.nodes[2].eventX = kAbsentParameter;
    tree.nodes[2].thresholds = {0, 1};
    tree.nodes[2].children = {5, 6};
    for (uint32_t i = 3; i < 7; ++i)
        tree.nodes[i].clipID = 100 + (i - 3);
    BlendTreeRun run(tree);
    // The root gives 0.5 to both of its children and node 1 halves its share again, so clips 100
    // and 101 play at 0.25. Node 2 cannot read its parameter, so the third slot stays empty.
    const BlendTreeOutput& output = run.Evaluate(0.5f);
    EXPECT_EQ(output.m_OutputArray[0].m_ID, 100u);
    EXPECT_FLOAT_EQ(output.m_OutputArray[0].m_BlendValue, 0.25f);
    EXPECT_EQ(output.m_OutputArray[1].m_ID, 101u);
    EXPECT_EQ(output.m_OutputArray[2].m_ID, kNoBlendTreeClip);
}

TEST(BlendTree, MostBlendedClipsFollowsTheBlendKinds)
{
    struct Case
    {
        FixtureTree tree;
        uint32_t expected;
    };
    const Case cases[] = {
        {Tree1D(kBlendX, {0, 1, 2}, ClipIDs(3)), 2},
        {Tree2D(BlendTypeFreeformCartesian2D, kBlendX, kBlendY, kCross, ClipIDs(5)), 5},
        {LeafTree(7), 1},
        {FixtureTree{}, 0},
    };
    for (const Case& c : cases)
    {
        BlendTreeRun run(c.tree);
        // A one-dimensional blend plays at most two neighbours however many children it has,
        // whereas the freeform kind may play all five.
        EXPECT_EQ(GetBlendTreeMaxBlendedClips(run.Tree()), c.expected);
    }
    // A loaded tree is measured before validation: children that point back, at themselves or
    // past the nodes count no leaves; children shared along 2^40 paths neither make the count
    // pass the tree's nodes nor the walk take a step per path.
    FixtureTree damaged;
    damaged.nodes.resize(3);
    // The root lists itself, the leaf, a node that does not exist and node 1, whose one child is
    // the root again. Only the leaf counts, hence 1.
    damaged.nodes[0].children = {0, 2, 9, 1};
    damaged.nodes[0].thresholds = {0, 1, 2, 3};
    damaged.nodes[1].children = {0};
    damaged.nodes[1].thresholds = {0};
    damaged.nodes[2].clipID = 100;
    BlendTreeRun damagedRun(damaged);
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(damagedRun.Tree()), 1u);
    FixtureTree ladder;
    ladder.nodes.resize(41);
    for (uint32_t i = 0; i < 40; ++i)
    {
        ladder.nodes[i].blendType = BlendTypeFreeformCartesian2D;
        // Both children are the same next node, so the number of paths to the leaf doubles with
        // every step. The expected 41 is the number of nodes: 40 blend nodes and one leaf.
        ladder.nodes[i].children = {i + 1, i + 1};
        ladder.nodes[i].positions = {{0, 0}, {1, 0}};
    }
    ladder.nodes[40].clipID = 100;
    BlendTreeRun ladderRun(ladder);
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(ladderRun.Tree()), 41u);
    BlendTreeRun run(Tree1D(kBlendX, {0, 1, 2}, {5, 6, 7}));
    ASSERT_EQ(GetBlendTreeLeafCount(run.Tree()), 3u);
    uint32_t ids[3];
    GetBlendTreeLeafIDs(run.Tree(), ids);
    EXPECT_EQ(ids[0], 5u);
    EXPECT_EQ(ids[2], 7u);
}

TEST(BlendTree, FreeformDirectionalStartsFromWholeRadians)
{
    // The size of the angle is cut to whole radians before it is divided by half a turn: 0.9
    // becomes 0 and gives 1, while -2.7 becomes 2 and gives 1 - 2/pi, about 0.36.
    EXPECT_EQ(GetFreeformDirectionalStartInfluence(0.9f), 1.0f);
    EXPECT_EQ(GetFreeformDirectionalStartInfluence(-0.99f), 1.0f);
    EXPECT_FLOAT_EQ(GetFreeformDirectionalStartInfluence(1.5f), 1.0f - 1.0f / kHalfTurn);
    EXPECT_FLOAT_EQ(GetFreeformDirectionalStartInfluence(-2.7f), 1.0f - 2.0f / kHalfTurn);
    EXPECT_FLOAT_EQ(GetFreeformDirectionalStartInfluence(3.1f), 1.0f - 3.0f / kHalfTurn);
}

// The largest change of any child's weight between neighbouring points of a square grid of
// (count + 1)^2 points from (origin, origin); steps between two points within radius
// skipRadius of the centre are left out. Every weight set must sum to 1.
float LargestWeightJump(BlendTreeRun& run, float origin, int32_t count, float step, float skipRadius)
{
    float largest = 0.0f;
    // Two rows are enough, because a point is compared with its left neighbour and the one in the
    // row before it.
    std::vector<std::vector<float>> previousRow, currentRow;
    auto inside = [&](int32_t column, int32_t row)
    { return std::hypot(origin + step * column, origin + step * row) < skipRadius; };
    for (int32_t row = 0; row <= count; ++row)
    {
        currentRow.clear();
        for (int32_t column = 0; column <= count; ++column)
        {
            const std::vector<float> weights = run.RootWeights(origin + step * column, origin + step * row);
            EXPECT_NEAR(Sum(weights), 1.0f, 1e-5f);
            for (size_t i = 0; i < weights.size(); ++i)
            {
                // The current weights are added after this loop, so the last entry of the row is
                // still the left neighbour. A step is skipped when both of its ends lie inside the
                // radius; a step across the edge is still measured.
                if (column > 0 && !(inside(column, row) && inside(column - 1, row)))
                    largest = std::max(largest, std::fabs(weights[i] - currentRow.back()[i]));
                if (row > 0 && !(inside(column, row) && inside(column, row - 1)))
                    largest = std::max(largest, std::fabs(weights[i] - previousRow[column][i]));
            }
            currentRow.push_back(weights);
        }
        std::swap(previousRow, currentRow);
    }
    return largest;
}

TEST(BlendTree, FreeformWeightsSumToOneAndChangeSmoothly)
{
    // Includes a centre and two children in the same direction at distances 1 and 2, so both the
    // angle and the distance have to separate them.
    const std::vector<BlendPosition> positions = {{0, 0},  {0, 1},       {1, 0},        {0, -1},
                                                  {-1, 0}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0, 2}};
    BlendTreeRun cartesian(
        Tree2D(BlendTypeFreeformCartesian2D, kBlendX, kBlendY, positions, ClipIDs(positions.size())));
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_GE(cartesian.RootWeights(positions[i].x, positions[i].y)[i], 0.999f) << "child " << i;
    // 200 steps of 0.01 cover the square from -1 to 1. A skip radius of 0 leaves nothing out,
    // since no distance is below 0.
    EXPECT_LT(LargestWeightJump(cartesian, -1.0f, 200, 0.01f, 0.0f), 0.05f);

    // Polar bands weigh by angle: near the centre a 0.01 step turns the input by up to a
    // tenth of a radian, so there the grid is ten times finer.
    BlendTreeRun directional(
        Tree2D(BlendTypeFreeformDirectional2D, kBlendX, kBlendY, positions, ClipIDs(positions.size())));
    EXPECT_LT(LargestWeightJump(directional, -1.0f, 200, 0.01f, 0.25f), 0.05f);
    // 500 steps of 0.001 cover -0.25 to 0.25, a square that contains the whole disc left out by
    // the coarser scan.
    EXPECT_LT(LargestWeightJump(directional, -0.25f, 500, 0.001f, 0.0f), 0.05f);
}

TEST(BlendTree, CartesianInfluencesThatAllVanishShareEqually)
{
    // Pair terms that no compiler would make leave every child without influence.
    BlendTreeRun run(Tree2D(BlendTypeFreeformCartesian2D, kBlendX, kBlendY, {{0, 0}, {1, 0}}, ClipIDs(2)));
    // The tree is handed out as const, so the cast is needed to plant values in it. For two
    // children the pair table has four entries, and 1 and 2 are the ones that pair different
    // children.
    Blend2dDataConstant& data =
        *const_cast<BlendTreeNodeConstant*>(run.Tree().m_NodeArray[0].Get())->m_Blend2dData.Get();
    data.m_ChildPairAvgMagInvArray[1] = 1.0f;
    data.m_ChildPairAvgMagInvArray[2] = -1.0f;
    // When no child has any influence there is no sum to divide by, so the two children share
    // equally at 0.5 each.
    ExpectWeights(run.RootWeights(3.0f, 0.0f), {0.5f, 0.5f}, "no influence");
}

TEST(BlendTree, CreatorsFailCleanlyAtEveryAllocation)
{
    CountedAllocator memory;
    zarvik::memory::Allocator& allocator = memory.allocator;
    // Creation and destruction are passed as separate functions: the first is the call under test,
    // and the second receives a finished object, checks it where needed and releases it.
    ExpectCleanFailures(
        memory, [&] { return CreateBlendTreeOutput(4, allocator); },
        [&](BlendTreeOutput* output) { DestroyBlendTreeOutput(output, allocator); });
    ExpectCleanFailures(
        memory, [&] { return CreateBlendTreeWorkspace(6, allocator); },
        [&](BlendTreeWorkspace* workspace) { DestroyBlendTreeWorkspace(workspace, allocator); });
    // A null constant is accepted when creating an input, so this case tests the allocations
    // alone.
    ExpectCleanFailures(
        memory, [&] { return CreateBlendTreeInput(nullptr, allocator); },
        [&](BlendTreeInput* input) { DestroyBlendTreeInput(input, allocator); });
    ExpectCleanFailures(
        memory, [&] { return CreateSingleClipBlendTree(9, allocator); },
        [&](BlendTreeConstant* tree)
        {
            EXPECT_EQ(tree->m_NodeArray[0]->m_ClipID, 9u);
            EXPECT_EQ(tree->m_NodeArray[0]->m_Duration, 1.0f);
            DestroySingleClipBlendTree(tree, allocator);
        });
    ExpectCleanFailures(
        memory, [&] { return AllocateNeighborLists(allocator, 3, 4); },
        [&](MotionNeighborList* lists)
        {
            EXPECT_EQ(lists[2].m_Count, 0u);
            // One call releases all three lists, so the lists and their entries have to come from
            // a single allocation.
            allocator.Deallocate(lists);
        });
    // A count of zero yields null rather than an empty block.
    EXPECT_EQ(AllocateNeighborLists(allocator, 0, 4), nullptr);
    // Destroying null must be harmless, so cleanup after a failed creation needs no check of its
    // own.
    DestroyBlendTreeOutput(nullptr, allocator);
    DestroyBlendTreeWorkspace(nullptr, allocator);
}
