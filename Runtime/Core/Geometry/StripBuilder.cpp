/*
 * Covers a linked triangle mesh with strips and splices them into one. Init builds the neighbour
 * links, and Build needs them: it sorts the faces by neighbour count, takes the next uncovered
 * face, walks three candidate strips from it and stores the longest, until every face is covered.
 * The face marks tie these steps together, since they first serve as sort keys and then record
 * which faces are taken. ConnectStrips runs last over the stored strips, and the result points
 * into the builder's own members, so another Build, Init or Release ends its validity.
 */
#include "Runtime/Core/Geometry/StripBuilder.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Geometry/Internal/RankRadixSort.h"
#include "Runtime/Core/Memory/Allocation.h"

namespace
{
constexpr uint32_t kUsedByStrip = 0xFFFFFFFFu;
// A link keeps the neighbour's face index in its low 30 bits and the neighbour's edge number in
// the top two, so it must be masked before it indexes a face.
constexpr uint32_t kFaceIndexMask = 0x3FFFFFFFu;
} // namespace

bool StripBuilder::Init(const StripBuilderInput& input)
{
    Release();
    m_HasAdjacency = m_Adjacency.Init(input);
    return m_HasAdjacency;
}

void StripBuilder::Release()
{
    m_JoinedStrip.Clear();
    m_JoinedLength = 0;
    m_StripIndices.Clear();
    m_StripLengths.Clear();
    m_StripCount = 0;
    FreeWorkingStorage();
    m_Adjacency.Release();
    m_HasAdjacency = false;
}

bool StripBuilder::AllocateWorkingStorage()
{
    const size_t faces = m_Adjacency.GetFaceCount();
    if (faces == 0)
        return true;
    m_FaceMarks = static_cast<uint32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(uint32_t) * faces));
    bool allocated = m_FaceMarks != nullptr;
    for (int j = 0; j < 3; ++j)
    {
        // A try's strip covers each face at most once, the start face twice, plus its two
        // first vertices and the vertex a parity repair puts in front.
        m_TryVertices[j] =
            static_cast<int32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(int32_t) * (faces + 5)));
        m_TryFaces[j] =
            static_cast<uint32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(uint32_t) * (faces + 2)));
        allocated = allocated && m_TryVertices[j] != nullptr && m_TryFaces[j] != nullptr;
    }
    if (!allocated)
        return false;
    // Marks start at 0 and the first try is number 1, so 0 means untouched. Three tries per face,
    // with fewer than 2^30 faces, stay below kUsedByStrip.
    m_TryCount = 0;
    return true;
}

void StripBuilder::FreeWorkingStorage()
{
    VEXEL_FREE(kMemNewDelete, m_FaceMarks);
    m_FaceMarks = nullptr;
    for (int j = 0; j < 3; ++j)
    {
        VEXEL_FREE(kMemNewDelete, m_TryVertices[j]);
        VEXEL_FREE(kMemNewDelete, m_TryFaces[j]);
        m_TryVertices[j] = nullptr;
        m_TryFaces[j] = nullptr;
    }
}

bool StripBuilder::Build(StripSet& result)
{
    if (!m_HasAdjacency)
        return false;
    m_JoinedStrip.Clear();
    m_StripIndices.Clear();
    m_StripLengths.Clear();
    m_StripCount = 0;

    const uint32_t faceCount = m_Adjacency.GetFaceCount();
    const AdjacentFace* faces = m_Adjacency.GetFaces();
    bool built = AllocateWorkingStorage();

    // Faces with the fewest neighbours start strips first; the stable sort keeps ties in
    // face order.
    RankRadixSort sorter;
    if (built)
    {
        for (uint32_t face = 0; face < faceCount; ++face)
        {
            uint32_t degree = 0;
            for (uint32_t link : faces[face].links)
                degree += link != AdjacentFace::kNoLink ? 1 : 0;
            // The marks double as sort keys here and must be zeroed before any walk, or a degree
            // of 1 would pass for try number 1.
            m_FaceMarks[face] = degree;
        }
        built = sorter.Sort(m_FaceMarks, faceCount, false);
        if (built)
            std::fill(m_FaceMarks, m_FaceMarks + faceCount, 0u);
    }

    const uint32_t* order = sorter.GetRanks();
    uint32_t covered = 0;
    for (uint32_t position = 0; built && covered < faceCount;)
    {
        // The scan needs no bound because covered < faceCount guarantees an unused face ahead;
        // kept faces stay marked for the whole Build, so position only moves forward.
        while (m_FaceMarks[order[position]] == kUsedByStrip)
            ++position;
        const uint32_t stripFaces = BuildBestStrip(order[position]);
        covered += stripFaces;
        built = stripFaces != 0;
    }
    FreeWorkingStorage();
    if (!built || !ConnectStrips())
        return false;
    result.stripCount = 1;
    result.stripLengths = &m_JoinedLength;
    result.stripIndices = m_JoinedLength == 0 ? nullptr : m_JoinedStrip.Collect();
    return m_JoinedLength == 0 || result.stripIndices != nullptr;
}

bool StripBuilder::IsUsed(uint32_t face, uint32_t tryMark) const
{
    // A mark left by an earlier, discarded try equals neither value, so that face is free again
    // without any cleanup.
    const uint32_t mark = m_FaceMarks[face];
    return mark == kUsedByStrip || mark == tryMark;
}

uint32_t StripBuilder::TrackStrip(uint32_t face, uint32_t s, uint32_t t, int32_t* vertices, uint32_t* faces,
                                  uint32_t tryMark, uint32_t parity)
{
    const AdjacentFace* adjacency = m_Adjacency.GetFaces();
    uint32_t length = 2;
    vertices[0] = static_cast<int32_t>(s);
    vertices[1] = static_cast<int32_t>(t);
    for (;;)
    {
        const AdjacentFace& current = adjacency[face];
        // Example: face (0, 1, 2) entered across (0, 1) appends 2 and leaves across (1, 2); its
        // neighbour must run that edge from 2 to 1, as (2, 1, 3) does, and appends 3.
        const uint32_t u = current.OppositeVertex(s, t);
        vertices[length++] = static_cast<int32_t>(u);
        *faces++ = face;
        m_FaceMarks[face] = tryMark;

        const uint8_t edge = current.FindEdge(t, u);
        if (edge == AdjacentFace::kNoEdge || current.links[edge] == AdjacentFace::kNoLink)
            break;
        const uint32_t next = current.links[edge] & kFaceIndexMask;
        parity ^= 1;
        // The next face must run the shared edge against the strip's winding at its place.
        const uint8_t directed =
            parity == 1 ? adjacency[next].FindDirectedEdge(u, t) : adjacency[next].FindDirectedEdge(t, u);
        if (directed == AdjacentFace::kNoEdge || IsUsed(next, tryMark))
            break;
        face = next;
        s = t;
        t = u;
    }
    return length;
}

uint32_t StripBuilder::BuildBestStrip(uint32_t face)
{
    const AdjacentFace& start = m_Adjacency.GetFaces()[face];
    const uint32_t p = start.vertices[0], q = start.vertices[1], r = start.vertices[2];
    // Each edge is listed in the face's winding direction, which is what lets the forward walk
    // start with parity 0.
    const uint32_t startEdges[3][2] = {{p, q}, {r, p}, {q, r}};

    uint32_t lengths[3];
    uint32_t forwardLengths[3];
    for (int j = 0; j < 3; ++j)
    {
        int32_t* vertices = m_TryVertices[j];
        uint32_t* faces = m_TryFaces[j];
        const uint32_t tryMark = ++m_TryCount;
        const uint32_t forward =
            TrackStrip(face, startEdges[j][0], startEdges[j][1], vertices, faces, tryMark, 0);
        std::reverse(vertices, vertices + forward);
        std::reverse(faces, faces + (forward - 2));
        // The reversed list ends with the start face; walk on from it the other way.
        const uint32_t backward = TrackStrip(face, static_cast<uint32_t>(vertices[forward - 3]),
                                             static_cast<uint32_t>(vertices[forward - 2]),
                                             vertices + forward - 3, faces + forward - 3, tryMark, 1);
        // The start face's three vertices are in both counts, hence the 3: forward 5 and backward
        // 4 make 6 vertices over 4 faces.
        lengths[j] = forward + backward - 3;
        forwardLengths[j] = forward;
    }

    int best = 0;
    for (int j = 1; j < 3; ++j)
    {
        if (lengths[j] > lengths[best])
            best = j;
    }
    uint32_t length = lengths[best];
    // Taken before the repair below, whose extra front vertex adds no face.
    const uint32_t stripFaces = length - 2;
    for (uint32_t k = 0; k < stripFaces; ++k)
        m_FaceMarks[m_TryFaces[best][k]] = kUsedByStrip;

    // The start face went into the list backwards; an odd forward length leaves the whole
    // strip wound against the input, which reversing it (and keeping its parity) repairs.
    int32_t* strip = m_TryVertices[best];
    if ((forwardLengths[best] & 1) != 0)
    {
        if (length == 3 || length == 4)
        {
            // For one or two triangles the swap alone turns the winding: (2, 1, 0) becomes (2, 0,
            // 1), the same turn as (0, 1, 2).
            std::swap(strip[1], strip[2]);
        }
        else
        {
            std::reverse(strip, strip + length);
            // Forward is odd here, so an odd remainder means an even total, and reversing an
            // even-length strip leaves its winding as it was. Doubling the first vertex moves
            // every triangle by one place: 6 vertices become 7.
            if (((length - forwardLengths[best]) & 1) != 0)
            {
                std::move_backward(strip, strip + length, strip + length + 1);
                ++length;
            }
        }
    }

    for (uint32_t k = 0; k < length; ++k)
    {
        if (!m_StripIndices.Push(strip[k]))
            return 0;
    }
    if (!m_StripLengths.Push(static_cast<int32_t>(length)))
        return 0;
    ++m_StripCount;
    return stripFaces;
}

bool StripBuilder::ConnectStrips()
{
    const int32_t* lengths = m_StripLengths.Collect();
    const int32_t* indices = m_StripIndices.Collect();
    m_JoinedLength = 0;
    if (m_StripCount == 0)
        return true;
    if (lengths == nullptr || indices == nullptr)
        return false;

    uint32_t joined = 0;
    for (int32_t k = 0; k < m_StripCount; ++k)
    {
        const int32_t* strip = indices;
        int32_t length = lengths[k];
        indices += length;
        if (k > 0)
        {
            // Two repeated vertices join the strips; an odd length before them would flip
            // every triangle of this strip, so one more vertex (or one fewer) restores the
            // parity.
            const bool odd = (joined & 1) != 0;
            // Strips lie back to back, so strip[-1] is the last vertex of the one before.
            if (!m_JoinedStrip.Push(strip[-1]) || !m_JoinedStrip.Push(strip[0]))
                return false;
            joined += 2;
            if (odd)
            {
                // A strip that opens with a doubled vertex can give one up: the copy just pushed
                // sits at an even place and serves as its first vertex.
                if (strip[1] == strip[0])
                {
                    ++strip;
                    --length;
                }
                else
                {
                    // Example: after 3 vertices the two joining ones make 5, and this one makes 6,
                    // so the strip starts at an even place.
                    if (!m_JoinedStrip.Push(strip[0]))
                        return false;
                    ++joined;
                }
            }
        }
        for (int32_t i = 0; i < length; ++i)
        {
            if (!m_JoinedStrip.Push(strip[i]))
                return false;
        }
        joined += static_cast<uint32_t>(length);
    }
    m_JoinedLength = static_cast<int32_t>(joined);
    return true;
}
