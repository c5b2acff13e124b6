/*
 * Finds for each triangle the neighbour across each of its edges. Init stores the faces and three
 * edge records per face, LinkFaces sorts the records so that both sides of a shared edge become
 * adjacent, and LinkPair writes the link into both faces. The find methods fix the edge numbering
 * that the links rely on: edge 0 joins the first and second vertices, 1 the first and third, 2 the
 * second and third.
 */
#include "Runtime/Core/Geometry/Internal/TriangleAdjacency.h"

#include "Runtime/Core/Geometry/Internal/RankRadixSort.h"
#include "Runtime/Core/Geometry/StripBuilder.h"
#include "Runtime/Core/Memory/Allocation.h"

uint8_t AdjacentFace::FindEdge(uint32_t a, uint32_t b) const
{
    const uint32_t p = vertices[0], q = vertices[1], r = vertices[2];
    if ((p == a && q == b) || (p == b && q == a))
        return 0;
    if ((p == a && r == b) || (p == b && r == a))
        return 1;
    if ((q == a && r == b) || (q == b && r == a))
        return 2;
    return kNoEdge;
}

// Accepts an edge only in winding order, so edge 1 runs from the third vertex to the first: in (5,
// 7, 9), from 9 to 5 gives 1 and from 5 to 9 gives kNoEdge.
uint8_t AdjacentFace::FindDirectedEdge(uint32_t from, uint32_t to) const
{
    const uint32_t p = vertices[0], q = vertices[1], r = vertices[2];
    if (p == from && q == to)
        return 0;
    if (r == from && p == to)
        return 1;
    if (q == from && r == to)
        return 2;
    return kNoEdge;
}

uint32_t AdjacentFace::OppositeVertex(uint32_t a, uint32_t b) const
{
    switch (FindEdge(a, b))
    {
    case 0:
        return vertices[2];
    case 1:
        return vertices[1];
    case 2:
        return vertices[0];
    default:
        return kNoVertex;
    }
}

bool TriangleAdjacency::Init(const StripBuilderInput& input)
{
    Release();
    const uint32_t count = input.triangleCount;
    // The face limit keeps every index within the 30 bits a link has for it, and three records per
    // face within 32-bit counts.
    if (count >= kMaxFaces || (count > 0 && input.indices16 == nullptr && input.indices32 == nullptr))
        return false;

    m_Faces =
        static_cast<AdjacentFace*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(AdjacentFace) * size_t(count)));
    m_Edges = static_cast<AdjacencyEdge*>(
        VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(AdjacencyEdge) * 3 * size_t(count)));
    // A null pointer is no failure for zero triangles; such an input succeeds with nothing linked.
    if (count > 0 && (m_Faces == nullptr || m_Edges == nullptr))
    {
        Release();
        return false;
    }
    m_FaceCount = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (input.indices16 != nullptr)
            AddTriangle(input.indices16[3 * i], input.indices16[3 * i + 1], input.indices16[3 * i + 2]);
        else
            AddTriangle(input.indices32[3 * i], input.indices32[3 * i + 1], input.indices32[3 * i + 2]);
    }
    if (!LinkFaces())
    {
        Release();
        return false;
    }
    return true;
}

void TriangleAdjacency::Release()
{
    VEXEL_FREE(kMemNewDelete, m_Faces);
    VEXEL_FREE(kMemNewDelete, m_Edges);
    m_Faces = nullptr;
    m_Edges = nullptr;
    m_FaceCount = m_FacesAdded = m_EdgeCount = 0;
}

void TriangleAdjacency::AddTriangle(uint32_t p, uint32_t q, uint32_t r)
{
    const uint32_t face = m_FacesAdded++;
    m_Faces[face] =
        AdjacentFace{{p, q, r}, {AdjacentFace::kNoLink, AdjacentFace::kNoLink, AdjacentFace::kNoLink}};
    const auto addEdge = [&](uint32_t a, uint32_t b) {
        // Ordering the two ends makes faces that run the edge in opposite directions store equal
        // pairs, so (7, 5) and (5, 7) both become 5, 7.
        m_Edges[m_EdgeCount++] = a < b ? AdjacencyEdge{a, b, face} : AdjacencyEdge{b, a, face};
    };
    addEdge(p, q);
    addEdge(p, r);
    addEdge(q, r);
}

bool TriangleAdjacency::LinkFaces()
{
    const uint32_t count = m_EdgeCount;
    if (count == 0)
        return true;
    uint32_t* keys =
        static_cast<uint32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(uint32_t) * size_t(count)));
    if (keys == nullptr)
        return false;

    // Three stable sorts, the last most significant: by larger vertex, then smaller vertex,
    // then face.
    RankRadixSort sorter;
    bool sorted = true;
    for (uint32_t AdjacencyEdge::*field :
         {&AdjacencyEdge::face, &AdjacencyEdge::smaller, &AdjacencyEdge::larger})
    {
        // Keys are filled in record order each time; the same sorter must serve all three rounds
        // because it carries the previous order over.
        for (uint32_t i = 0; i < count; ++i)
            keys[i] = m_Edges[i].*field;
        if (!sorter.Sort(keys, count, false))
        {
            sorted = false;
            break;
        }
    }
    VEXEL_FREE(kMemNewDelete, keys);
    if (!sorted)
        return false;

    // Runs of one edge: two faces are neighbours, one leaves the edge open, more cannot be
    // linked.
    const uint32_t* ranks = sorter.GetRanks();
    for (uint32_t first = 0; first < count;)
    {
        const AdjacencyEdge& edge = m_Edges[ranks[first]];
        uint32_t end = first + 1;
        while (end < count && m_Edges[ranks[end]].smaller == edge.smaller &&
               m_Edges[ranks[end]].larger == edge.larger)
            ++end;
        // An edge shared by three faces fails the whole Init, which then drops the links already
        // made.
        if (end - first > 2)
            return false;
        if (end - first == 2 && !LinkPair(edge, edge.face, m_Edges[ranks[first + 1]].face))
            return false;
        first = end;
    }
    return true;
}

bool TriangleAdjacency::LinkPair(const AdjacencyEdge& edge, uint32_t faceA, uint32_t faceB)
{
    const uint8_t edgeA = m_Faces[faceA].FindEdge(edge.smaller, edge.larger);
    const uint8_t edgeB = m_Faces[faceB].FindEdge(edge.smaller, edge.larger);
    if (edgeA == AdjacentFace::kNoEdge || edgeB == AdjacentFace::kNoEdge)
        return false;
    // Each link also carries the other face's edge number in its top two bits: face 5 across its
    // edge 2 is stored as 0x80000005.
    m_Faces[faceA].links[edgeA] = faceB | (uint32_t(edgeB) << 30);
    m_Faces[faceB].links[edgeB] = faceA | (uint32_t(edgeA) << 30);
    return true;
}
