#pragma once

// Test support: light-probe sets made from probe positions, the way the baking tools store
// them: inner cells with the matrix that gives their barycentric weights, outer cells with
// the coefficients of their equation in the hull-ray parameter, and neighbours matched by
// shared faces.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/LightProbes.h"

struct LightProbeSet
{
    dynamic_array<Vector3f> positions{kMemDefault};
    dynamic_array<LightProbeCoefficients> coefficients{kMemDefault};
    dynamic_array<Tetrahedron> tetrahedra{kMemDefault};
    dynamic_array<Vector3f> hullRays{kMemDefault};

    // Adds an inner cell of four probes.
    void AddInnerCell(int32_t i0, int32_t i1, int32_t i2, int32_t i3);
    // Adds an outer cell over the hull face (i0, i1, i2), ordered so that
    // (P2 - P0) x (P1 - P0) points out of the hull: cubic unless its t^3 term vanishes.
    void AddOuterCell(int32_t i0, int32_t i1, int32_t i2);
    // Sets every cell's neighbours: the cell sharing the face opposite each vertex, -1 for none.
    void ConnectCells();
    // Coefficient k of probe p is p * 100 + k, so blends can be told apart.
    void NumberCoefficients();
};

// Four probes at the corners of a tetrahedron, hull rays pointing away from its centre
// (each tilted a little differently, so the outer cells' equations are true cubics), the
// inner cell 0 and one outer cell per hull face (cells 1 to 4, over the faces opposite
// probes 0 to 3).
LightProbeSet MakeTetrahedronProbeSet();

// A grid of cubesX x cubesY x cubesZ unit cubes, each split into five cells (alternating with
// the cube's parity, so neighbouring cubes share their faces' diagonals); inner cells only.
// Cell 0 is in the cube at the origin.
LightProbeSet MakeProbeGrid(int32_t cubesX, int32_t cubesY, int32_t cubesZ);
