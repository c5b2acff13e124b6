#pragma once

// The neighbours of each triangle of an indexed triangle list across its three edges, found
// by sorting the edges (not by hashing). Working storage of the strip builder.
//
// A face's edges are numbered 0 = {P, Q}, 1 = {P, R}, 2 = {Q, R}; in its winding its
// directed edges are P to Q (edge 0), R to P (edge 1) and Q to R (edge 2). Link e names the
// neighbour across edge e: bits 0 to 29 the neighbour's face index, bits 30 and 31 the
// number of the same edge within the neighbour; kNoLink when there is none.

#include <cstdint>

struct StripBuilderInput;

struct AdjacentFace
{
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    static constexpr uint8_t kNoEdge = 255;
    static constexpr uint32_t kNoVertex = 0xFFFFFFFFu;

    uint32_t vertices[3];
    uint32_t links[3];

    // The number of the undirected edge {a, b}, or kNoEdge.
    uint8_t FindEdge(uint32_t a, uint32_t b) const;
    // The number of the directed edge from -> to in the face's winding, or kNoEdge.
    uint8_t FindDirectedEdge(uint32_t from, uint32_t to) const;
    // The vertex not on edge {a, b}, or kNoVertex when {a, b} is no edge of the face.
    uint32_t OppositeVertex(uint32_t a, uint32_t b) const;
};

// One edge of one face, for the sort: its vertices in ascending order and the face.
struct AdjacencyEdge
{
    uint32_t smaller;
    uint32_t larger;
    uint32_t face;
};

class TriangleAdjacency
{
public:
    // Faces are numbered in 30 bits.
    static constexpr uint32_t kMaxFaces = 1u << 30;

    TriangleAdjacency() = default;
    ~TriangleAdjacency() { Release(); }
    TriangleAdjacency(const TriangleAdjacency&) = delete;
    TriangleAdjacency& operator=(const TriangleAdjacency&) = delete;

    // False, with nothing kept, when an allocation fails, the input has too many triangles
    // or no indices, or an edge is shared by three or more triangles.
    bool Init(const StripBuilderInput& input);
    void Release();

    uint32_t GetFaceCount() const { return m_FaceCount; }
    const AdjacentFace* GetFaces() const { return m_Faces; }

private:
    void AddTriangle(uint32_t p, uint32_t q, uint32_t r);
    bool LinkFaces();
    bool LinkPair(const AdjacencyEdge& edge, uint32_t faceA, uint32_t faceB);

    uint32_t m_EdgeCount = 0;
    uint32_t m_FacesAdded = 0;
    AdjacencyEdge* m_Edges = nullptr;
    uint32_t m_FaceCount = 0;
    AdjacentFace* m_Faces = nullptr;
};
