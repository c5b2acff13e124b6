#pragma once

// The baked light-probe asset (class ID 197): probe positions, nine spherical-harmonics
// coefficients per colour channel at each probe, and a tetrahedral mesh over the probes whose
// outer cells extend beyond the convex hull along per-probe hull rays. The lighting at a
// point is found by walking the mesh from a hint cell (a renderer's last one) and blending the
// cell's probes with barycentric weights. Loaded data is checked after reading: a set whose
// cells name missing probes, or whose arrays disagree in length, is logged and kept without
// cells, so every query answers zero. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

class BaseRenderer;

// Three rows and four columns, stored by columns: element (row, column) is
// values[column * 3 + row]. Stored in files row by row, "e00" to "e23".
struct Matrix3x4f
{
    float Get(int row, int column) const { return values[column * 3 + row]; }
    float& Get(int row, int column) { return values[column * 3 + row]; }

    float values[12] = {};
};

// One cell of the probe mesh. An inner cell has four probes and maps (point - probe 3) to its
// first three barycentric weights through the left 3 x 3 block. An outer cell has a negative
// indices[3] (-1 cubic, any other value quadratic): three hull probes, and per row the
// coefficients turning (x, y, z, 1) into a, b, c of the equation in the ray parameter t.
// neighbors[i] is the cell across the face opposite vertex i; an index outside the cells
// means none.
struct Tetrahedron
{
    int32_t indices[4] = {};
    int32_t neighbors[4] = {};
    Matrix3x4f matrix;
};

// Nine SH coefficients, each as (r, g, b). Files name the type "LightmapData".
struct LightProbeCoefficients
{
    static constexpr int32_t kCount = 27;
    float sh[kCount] = {};
};

class LightProbes : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::LightProbes;
    explicit LightProbes(MemoryLabel label);

    DECLARE_OBJECT_SERIALIZE(LightProbes)
    int32_t GetClassID() const override { return ClassID::LightProbes; }

    // The SH at `position` into `coefficients` (27 floats). `cell` is the hint and the
    // result; outside the cells the renderer's remembered cell (when given) is the hint, and
    // the cell found is remembered. Without cells, or when the walk leaves the mesh, the SH
    // are zero; without cells the cell becomes -1 and the weights zero. `t` is the ray
    // parameter of an outer cell.
    void GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer, float* coefficients,
                                   int32_t& cell, Vector4f& weights, float& t) const;
    // Walks from `cell` (cell 0 when outside the cells) towards `position`, at most one step
    // per cell: `cell` and `weights` become the last cell reached and its weights. Answers the
    // number of cells whose weights were computed.
    int32_t FindCell(const Vector3f& position, int32_t& cell, Vector4f& weights, float& t) const;
    // The weights of `position` in cell `cell`; (0, 0, 0, -1) behind an outer cell's face.
    Vector4f GetBarycentricWeights(const Vector3f& position, int32_t cell, float& t) const;

    // Replaces every probe's coefficients with `count` floats, which must be 27 per probe;
    // otherwise logs an error and keeps the old ones.
    bool SetBakedCoefficients(const float* coefficients, int32_t count);

    // Replaces the whole set, then checks it as loaded data is checked.
    void SetBakedData(const dynamic_array<Vector3f>& positions,
                      const dynamic_array<LightProbeCoefficients>& coefficients,
                      const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<Vector3f>& hullRays);

    const dynamic_array<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const dynamic_array<LightProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const dynamic_array<Tetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const dynamic_array<Vector3f>& GetHullRays() const { return m_HullRays; }

private:
    Vector4f GetOuterCellWeights(const Vector3f& position, const Tetrahedron& cell, float& t) const;
    // Drops the cells, with an error, when the set is not consistent.
    void CheckLoadedData();

    dynamic_array<Vector3f> m_BakedPositions;
    dynamic_array<LightProbeCoefficients> m_BakedCoefficients;
    dynamic_array<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
};

// True when every cell's first three probe indices and a non-negative fourth lie within the
// probes, and there are as many coefficient sets and hull rays as probes.
bool IsLightProbeDataConsistent(const dynamic_array<Vector3f>& positions,
                                const dynamic_array<LightProbeCoefficients>& coefficients,
                                const dynamic_array<Tetrahedron>& tetrahedra,
                                const dynamic_array<Vector3f>& hullRays);

// The ray parameter of an outer cell from its equation: the real root of
// t^3 + a t^2 + b t + c = 0 in closed form (double precision), and the root of
// a t^2 + b t + c = 0 (0 when there is none).
float SolveLightProbeCubic(float a, float b, float c);
float SolveLightProbeQuadratic(float a, float b, float c);

VEXEL_VALUE_SERIALIZE_TRAITS(Matrix3x4f, "Matrix3x4f", 48)
{
    static constexpr const char* kNames[3][4] = {
        {"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(data.Get(row, column), kNames[row][column]);
}

VEXEL_VALUE_SERIALIZE_TRAITS(Tetrahedron, "Tetrahedron", 80)
{
    static constexpr const char* kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static constexpr const char* kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]",
                                                      "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(data.indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(data.neighbors[i], kNeighborNames[i]);
    transfer.Transfer(data.matrix, "matrix");
}

VEXEL_VALUE_SERIALIZE_TRAITS(LightProbeCoefficients, "LightmapData", 108)
{
    static constexpr const char* kNames[LightProbeCoefficients::kCount] = {
        "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
        "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
        "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
    for (int i = 0; i < LightProbeCoefficients::kCount; ++i)
        transfer.Transfer(data.sh[i], kNames[i]);
}

template <class TransferFunction> void LightProbes::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kMeshMetaFlags = 1;
    NamedObject::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The positions and rays are stored as compact vectors.
    TransferWithElementMetaFlags(transfer, m_BakedPositions, "bakedPositions", kMeshMetaFlags,
                                 kMetaCompactStyle);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kMeshMetaFlags);
    TransferWithElementMetaFlags(transfer, m_HullRays, "hullRays", kMeshMetaFlags, kMetaCompactStyle);
    if constexpr (TransferFunction::IsReading())
        CheckLoadedData();
}
