#pragma once

// Turns an indexed triangle list into one triangle strip that keeps every triangle's
// winding. Each triangle is linked to its neighbours across shared edges; strips grow
// greedily from the triangles with the fewest neighbours, keeping for each start triangle
// the longest of three candidates (one per start edge), and a neighbour wound against the
// strip ends it. The strips are then joined into one with repeated vertices, so the joined
// strip's degenerate triangles carry no area. Working storage comes from the labelled heap
// (NewDelete); a builder belongs to one thread.

#include <cstdint>

#include "Runtime/Core/Geometry/Internal/BlockIntArray.h"
#include "Runtime/Core/Geometry/Internal/TriangleAdjacency.h"

// Three indices per triangle; the 16-bit indices are used when given, else the 32-bit ones.
struct StripBuilderInput
{
    uint32_t triangleCount = 0;
    const uint32_t* indices32 = nullptr;
    const uint16_t* indices16 = nullptr;
};

// After a successful Build: one strip, its length in vertices and its indices (null when
// there were no triangles). The arrays belong to the builder until Release.
struct StripSet
{
    int32_t stripCount = 0;
    const int32_t* stripLengths = nullptr;
    const int32_t* stripIndices = nullptr;
};

class StripBuilder
{
public:
    StripBuilder() = default;
    ~StripBuilder() { Release(); }
    StripBuilder(const StripBuilder&) = delete;
    StripBuilder& operator=(const StripBuilder&) = delete;

    // Releases everything, then links the triangles. False when an allocation fails, the
    // input has no indices or 2^30 triangles or more, or an edge is shared by three or more
    // triangles.
    bool Init(const StripBuilderInput& input);
    // False when Init did not succeed or an allocation fails.
    bool Build(StripSet& result);
    void Release();

private:
    // Builds the longest of the three strips from one start face and appends it to the strip
    // arrays; the number of faces it covers, or 0 when an allocation failed.
    uint32_t BuildBestStrip(uint32_t face);
    // Walks from `face` across edge (s, t) while the next face is unused in this try and wound
    // consistently with the strip; the number of vertices written.
    uint32_t TrackStrip(uint32_t face, uint32_t s, uint32_t t, int32_t* vertices, uint32_t* faces,
                        uint32_t tryMark, uint32_t parity);
    bool ConnectStrips();
    bool IsUsed(uint32_t face, uint32_t tryMark) const;
    bool AllocateWorkingStorage();
    void FreeWorkingStorage();

    TriangleAdjacency m_Adjacency;
    bool m_HasAdjacency = false;

    // Alive only during Build. Each face's mark is kUsedByStrip once a kept strip covers it,
    // or the number of the last try that walked over it: a try sees the kept strips' faces
    // and its own, without a copy of the marks per try.
    uint32_t* m_FaceMarks = nullptr;
    uint32_t m_TryCount = 0;
    // Per try: the strip's vertices and its faces.
    int32_t* m_TryVertices[3] = {};
    uint32_t* m_TryFaces[3] = {};

    int32_t m_StripCount = 0;
    BlockIntArray m_StripLengths;
    BlockIntArray m_StripIndices;
    int32_t m_JoinedLength = 0;
    BlockIntArray m_JoinedStrip;
};
