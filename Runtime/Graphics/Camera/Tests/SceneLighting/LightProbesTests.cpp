/*
 * Exercises baked light probes through their whole life: interpolation, replacement of
 * coefficients, rejection of inconsistent data, serialization and the type tree. The fixture bakes
 * a four-probe tetrahedron with five cells, where cell 0 is the tetrahedron itself and cell 4 lies
 * outside its face z = 0. A query passes a cell hint in, the search moves from cell to cell until
 * one holds the point, and that cell comes back with its weights. The expected lighting relies on
 * the numbered coefficients of the test mesh, in which coefficient k of probe p is 100 * p + k.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/Testing/LightProbeMeshes.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
class LightProbesTest : public testing::Test
{
protected:
    // Bakes the same consistent mesh for each test, so cell and probe numbers written in the tests
    // refer to this set and change meaning if the set changes.
    LightProbesTest()
    {
        const LightProbeSet set = MakeTetrahedronProbeSet();
        m_Probes->SetBakedData(set.positions, set.coefficients, set.tetrahedra, set.hullRays);
    }

    // The in and out arguments of one lookup. The cell starts at -1, which stands for no hint and
    // is also what a lookup without cells reports.
    struct Query
    {
        float sh[LightProbeCoefficients::kCount] = {};
        int32_t cell = -1;
        Vector4f weights;
        float t = 0.0f;
    };
    // The hint travels in through query.cell, which the lookup overwrites with the cell it ended
    // in, so the caller reads the result from the field that held the hint.
    Query Interpolate(const Vector3f& position, int32_t hint, BaseRenderer* renderer = nullptr)
    {
        Query query;
        query.cell = hint;
        m_Probes->GetInterpolatedLightProbe(position, renderer, query.sh, query.cell, query.weights, query.t);
        return query;
    }
    const Vector3f& Position(int32_t probe) const
    {
        return m_Probes->GetPositions()[static_cast<size_t>(probe)];
    }

    ScopedLightingObject<LightProbes> m_Probes{ClassID::LightProbes};
};

TEST_F(LightProbesTest, AtAProbeItsWeightIsOneAndTheLightingIsItsOwn)
{
    // Probe 2 is the third corner of cell 0, so the whole weight falls on z and coefficient k must
    // be 200 + k.
    const Query query = Interpolate(Position(2), 0);
    EXPECT_EQ(query.cell, 0);
    EXPECT_NEAR(query.weights.z, 1.0f, 1e-6f);
    EXPECT_NEAR(query.weights.x, 0.0f, 1e-6f);
    for (int k = 0; k < LightProbeCoefficients::kCount; ++k)
        EXPECT_NEAR(query.sh[k], 200.0f + float(k), 1e-3f) << k;
}

TEST_F(LightProbesTest, AnOuterCellSendsAPointBehindItsFaceIntoTheMesh)
{
    // Cell 4 lies over the face z = 0; the point is inside the tetrahedron.
    const Vector3f inside(0.5f, 0.5f, 0.5f);
    float t = 0.0f;
    // An outer cell has no real weights for a point on the mesh side of its face. It answers with
    // -1 in the fourth place, and the negative place picks the neighbour to walk to: neighbors[3],
    // which is cell 0.
    EXPECT_EQ(m_Probes->GetBarycentricWeights(inside, 4, t), Vector4f(0.0f, 0.0f, 0.0f, -1.0f));
    EXPECT_EQ(m_Probes->GetTetrahedra()[4].neighbors[3], 0);
    const Query query = Interpolate(inside, 4);
    EXPECT_EQ(query.cell, 0);
    // Within a tetrahedron the four weights are barycentric and sum to one, which shows that the
    // weights of cell 4 did not survive the step to cell 0.
    EXPECT_NEAR(query.weights.x + query.weights.y + query.weights.z + query.weights.w, 1.0f, 1e-6f);
}

TEST_F(LightProbesTest, APointOutsideIsLitByTheThreeProbesOfTheFaceBelowIt)
{
    // Below the face z = 0 (probes 0, 1, 2), outside the hull.
    const Vector3f outside(1.0f, 1.0f, -2.0f);
    // The hint is the inner cell, so the search has to leave the tetrahedron to reach cell 4.
    const Query query = Interpolate(outside, 0);
    // Fatal, because the probe indices below are taken from cell 4 and would describe the wrong
    // face for another result.
    ASSERT_EQ(query.cell, 4);
    // An outer cell is bounded by three probes, so its fourth weight must add nothing.
    EXPECT_EQ(query.weights.w, 0.0f);
    EXPECT_GT(query.t, 0.0f);
    const Tetrahedron& cell = m_Probes->GetTetrahedra()[4];
    // The point is the blend of the face pushed out along the hull rays by t.
    Vector3f blended(0.0f, 0.0f, 0.0f);
    float expected[LightProbeCoefficients::kCount] = {};
    const float weights[3] = {query.weights.x, query.weights.y, query.weights.z};
    for (int i = 0; i < 3; ++i)
    {
        // The cell's own index order pairs the weights with the probes: weight i belongs to
        // cell.indices[i], not to probe i.
        const auto probe = static_cast<size_t>(cell.indices[i]);
        EXPECT_GE(weights[i], 0.0f);
        blended += weights[i] * (m_Probes->GetPositions()[probe] + query.t * m_Probes->GetHullRays()[probe]);
        for (int k = 0; k < LightProbeCoefficients::kCount; ++k)
            expected[k] += weights[i] * m_Probes->GetCoefficients()[probe].sh[k];
    }
    EXPECT_NEAR(blended.x, outside.x, 1e-4f);
    EXPECT_NEAR(blended.y, outside.y, 1e-4f);
    EXPECT_NEAR(blended.z, outside.z, 1e-4f);
    for (int k = 0; k < LightProbeCoefficients::kCount; ++k)
        EXPECT_NEAR(query.sh[k], expected[k], 1e-3f);
}

TEST_F(LightProbesTest, ARenderersSecondQueryStartsWhereTheFirstEnded)
{
    StillRenderer renderer;
    const Vector3f outside(1.0f, 1.0f, -2.0f);
    // No hint is given here, so the cell can be remembered only through the renderer.
    EXPECT_EQ(Interpolate(outside, -1, &renderer).cell, 4);
    EXPECT_EQ(renderer.GetLastLightProbeCell(), 4);
    int32_t cell = renderer.GetLastLightProbeCell();
    Vector4f weights;
    float t = 0.0f;
    // Starting from the remembered cell, the search ends in the cell it began with and reports a
    // count of 1.
    EXPECT_EQ(m_Probes->FindCell(outside, cell, weights, t), 1);
    EXPECT_EQ(Interpolate(outside, -1, &renderer).cell, 4);
}

TEST_F(LightProbesTest, WithoutCellsEverythingIsZero)
{
    ScopedLightingObject<LightProbes> empty(ClassID::LightProbes);
    Query query;
    // The outputs are seeded with values other than the expected ones, so the zeros and the -1
    // below prove that the lookup wrote them.
    query.cell = 3;
    query.weights = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    query.sh[5] = 9.0f;
    empty->GetInterpolatedLightProbe(Vector3f(1.0f, 2.0f, 3.0f), nullptr, query.sh, query.cell, query.weights,
                                     query.t);
    EXPECT_EQ(query.cell, -1);
    EXPECT_EQ(query.weights, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(query.sh[5], 0.0f);
}

TEST_F(LightProbesTest, CoefficientsAreReplacedOnlyWhole)
{
    ScopedLightingObject<LightProbes> single(ClassID::LightProbes);
    LightProbeSet set;
    set.positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    set.hullRays.push_back(Vector3f(0.0f, 1.0f, 0.0f));
    set.NumberCoefficients();
    single->SetBakedData(set.positions, set.coefficients, set.tetrahedra, set.hullRays);
    // 27 floats make one whole set, enough for the single probe.
    const std::vector<float> values(27, 4.0f);
    {
        LogCapture log;
        // Whole sets are counted by integer division, 26 / 27 = 0, which is why the message speaks
        // of 0 sets against 1 probe.
        EXPECT_FALSE(single->SetBakedCoefficients(values.data(), 26));
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Number of coefficient sets (0) has to be equal to current "
                                           "light probe count (1)."});
    }
    // The refused call left the numbered values in place: coefficient 3 of probe 0 is 100 * 0 + 3.
    EXPECT_EQ(single->GetCoefficients()[0].sh[3], 3.0f);
    EXPECT_TRUE(single->SetBakedCoefficients(values.data(), 27));
    EXPECT_EQ(single->GetCoefficients()[0].sh[26], 4.0f);
}

TEST_F(LightProbesTest, TheClosedFormsFindARootOfTheirEquation)
{
    // (a, b, c) of t^3 + a t^2 + b t + c: three real roots (D < 0), one (D > 0), a triple one.
    const float cubics[][3] = {
        {-6.0f, 11.0f, -6.0f}, {0.0f, 1.0f, -2.0f}, {3.0f, 3.0f, 1.0f}, {-1.5f, 0.2f, 4.0f}};
    for (const auto& c : cubics)
    {
        // The residual is evaluated in double so that rounding in the check itself does not use up
        // the tolerance.
        const double t = SolveLightProbeCubic(c[0], c[1], c[2]);
        EXPECT_NEAR(t * t * t + c[0] * t * t + c[1] * t + c[2], 0.0, 1e-5)
            << c[0] << " " << c[1] << " " << c[2];
    }
    // The roots are 1, 2 and 3, and the largest is the one returned.
    EXPECT_NEAR(SolveLightProbeCubic(-6.0f, 11.0f, -6.0f), 3.0f, 1e-5f);
    // a ~ 0: linear; a ~ 0 and b ~ 0: nothing to solve; a real pair; no real root.
    EXPECT_NEAR(SolveLightProbeQuadratic(1e-6f, 2.0f, -3.0f), 1.5f, 1e-6f);
    // A constant without an unknown has no root, and the answer is 0 instead of a division by
    // almost zero.
    EXPECT_EQ(SolveLightProbeQuadratic(1e-6f, 1e-6f, 5.0f), 0.0f);
    // The roots are 1 and 2; as with the cubic, the larger one is returned.
    EXPECT_NEAR(SolveLightProbeQuadratic(1.0f, -3.0f, 2.0f), 2.0f, 1e-6f);
    // t^2 + 1 has no real root, so 0 here does not mean that 0 solves the equation.
    EXPECT_EQ(SolveLightProbeQuadratic(1.0f, 0.0f, 1.0f), 0.0f);
}

TEST_F(LightProbesTest, InconsistentLoadedDataLightsNothing)
{
    const LightProbeSet good = MakeTetrahedronProbeSet();
    struct Case
    {
        const char* what;
        void (*spoil)(LightProbeSet&);
    };
    // The mesh has probes 0 to 3, so 4 is the first index out of range. The last two cases shorten
    // an array that must run parallel to the positions.
    const Case cases[] = {
        {"a probe index past the probes", [](LightProbeSet& set) { set.tetrahedra[0].indices[1] = 4; }},
        {"a negative hull index", [](LightProbeSet& set) { set.tetrahedra[2].indices[0] = -1; }},
        {"an inner index past the probes", [](LightProbeSet& set) { set.tetrahedra[0].indices[3] = 9; }},
        {"a missing coefficient set", [](LightProbeSet& set) { set.coefficients.pop_back(); }},
        {"a missing hull ray", [](LightProbeSet& set) { set.hullRays.pop_back(); }},
    };
    for (const Case& c : cases)
    {
        // A fresh copy keeps the damage of one case out of the next.
        LightProbeSet set = good;
        c.spoil(set);
        ScopedLightingObject<LightProbes> written(ClassID::LightProbes);
        LogCapture log;
        written->SetBakedData(set.positions, set.coefficients, set.tetrahedra, set.hullRays);
        EXPECT_EQ(log.Messages().size(), 1u) << c.what;
        ASSERT_FALSE(
            IsLightProbeDataConsistent(set.positions, set.coefficients, set.tetrahedra, set.hullRays));
        // Dropping the cells is what switches the lighting off: without cells a lookup gives
        // zeros.
        EXPECT_TRUE(written->GetTetrahedra().empty()) << c.what;
    }
    // The undamaged set must pass, or the rejections above would prove nothing.
    EXPECT_TRUE(
        IsLightProbeDataConsistent(good.positions, good.coefficients, good.tetrahedra, good.hullRays));
}

TEST_F(LightProbesTest, ReadsWhatItWritesAndChecksIt)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Probes, bytes, kNoTransferInstructionFlags);
    // Name, then four arrays: 4 positions, 4 sets of 27 floats, 5 cells of 80 bytes, 4 rays.
    EXPECT_EQ(bytes.size(), 4u + 4u + 48u + 4u + 432u + 4u + 400u + 4u + 48u);
    ScopedLightingObject<LightProbes> loaded(ClassID::LightProbes);
    ReadObjectFromMemory(*loaded, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(loaded->GetTetrahedra().size(), 5u);
    EXPECT_EQ(loaded->GetTetrahedra()[4].matrix.Get(1, 2), m_Probes->GetTetrahedra()[4].matrix.Get(1, 2));

    // Cell 0's second probe index now names probe 7 of 4.
    const int32_t bad = 7;
    // The offset of the first cell is 496 bytes: two 4-byte lengths, 48 bytes of positions, a
    // length, 432 bytes of coefficients and a length.
    const size_t cellsStart = 4 + 4 + 48 + 4 + 432 + 4;
    // A cell begins with its probe indices, so skipping 4 bytes lands on indices[1] of cell 0.
    std::memcpy(bytes.data() + cellsStart + 4, &bad, 4);
    // Capturing starts after the good read, so the text compared below comes from the damaged
    // bytes alone.
    LogCapture log;
    ReadObjectFromMemory(*loaded, bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"The light probes \"\" are inconsistent (4 probes, 4 coefficient "
                                       "sets, 4 hull rays, 5 tetrahedra); they light nothing."});
    // The object held five cells from the first read, so a failed check also discards what was
    // loaded before.
    EXPECT_TRUE(loaded->GetTetrahedra().empty());

    TypeTreeNode tree;
    GenerateTypeTree(*loaded, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(tree.typeName, "LightProbes");
    const TypeTreeNode* coefficients = FindTypeTreeNodeByPath(tree, "bakedCoefficients.Array.data");
    ASSERT_NE(coefficients, nullptr);
    EXPECT_EQ(coefficients->typeName, "LightmapData");
    // The coefficients are stored as 27 separately named fields rather than as an array node, so
    // the last child carries the index in its name.
    EXPECT_EQ(coefficients->children.back().fieldName, "sh[26]");
    const TypeTreeNode* matrix = FindTypeTreeNodeByPath(tree, "tetrahedra.Array.data.matrix");
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->children.front().fieldName, "e00");
    EXPECT_EQ((FindTypeTreeNodeByPath(tree, "tetrahedra")->metaFlags & 1u), 1u);
}

// A node and its descendants, one line each: depth, type, name, metaflags, byte size.
void DescribeTypeTree(const TypeTreeNode& node, int depth, std::vector<std::string>& lines)
{
    lines.push_back(Format("%d %s %s 0x%x %d", depth, node.typeName.c_str(), node.fieldName.c_str(),
                           node.metaFlags, node.byteSize)
                        .c_str());
    // A parent is listed before its children and siblings keep their order, which is the order the
    // expected lines must follow.
    for (const TypeTreeNode& child : node.children)
        DescribeTypeTree(child, depth + 1, lines);
}

TEST_F(LightProbesTest, TheTypeTreeMarksThePositionAndRayVectorsCompact)
{
    TypeTreeNode tree;
    GenerateTypeTree(*m_Probes, tree, kNoTransferInstructionFlags);
    for (const char* field : {"bakedPositions", "hullRays"})
    {
        const TypeTreeNode* node = FindTypeTreeNodeByPath(tree, field);
        ASSERT_NE(node, nullptr) << field;
        std::vector<std::string> lines;
        DescribeTypeTree(*node, 0, lines);
        // Children inherit their parent's flags.
        const std::vector<std::string> expected = {
            Format("0 vector %s 0x1 -1", field).c_str(),
            "1 Array Array 0x1 -1",
            "2 int size 0x1 4",
            "2 Vector3f data 0x200001 12",
            "3 float x 0x200001 4",
            "3 float y 0x200001 4",
            "3 float z 0x200001 4",
        };
        EXPECT_EQ(lines, expected) << field;
    }
    // The other arrays' elements carry no flag of their own.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "tetrahedra.Array.data")->metaFlags, 1u);
    // This array does not carry the 0x1 flag, so its elements have nothing to inherit; the 1 on
    // the tetrahedra elements comes from their parent.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "bakedCoefficients.Array.data")->metaFlags, 0u);
}
} // namespace
