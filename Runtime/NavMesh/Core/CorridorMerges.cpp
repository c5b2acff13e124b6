/*
 * Splices a list of visited polygons into a path held in a fixed-size buffer, at its start, at its
 * end or as a shortcut. Each merge finds a polygon both lists share, keeps the path on one side of
 * it and copies visited polygons to the other. Without a shared polygon the path and its count
 * come back unchanged.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/NavMesh/Core/PolygonCorridor.h"

namespace
{
int smallestIndexOf(dtPolyHandle ref, const dtPolyHandle* visited, int n)
{
    for (int j = 0; j < n; ++j)
        if (visited[j] == ref)
            return j;
    return -1;
}

// The furthest path index whose polygon was visited, with the smallest visited index of it.
bool furthestShared(const dtPolyHandle* path, int count, const dtPolyHandle* visited, int n, int* outPath,
                    int* outVisited)
{
    for (int i = count - 1; i >= 0; --i)
    {
        const int j = smallestIndexOf(path[i], visited, n);
        if (j >= 0)
        {
            *outPath = i;
            *outVisited = j;
            return true;
        }
    }
    return false;
}

// Moves path[from ...] to path[to ...], cut so that the whole stays within the capacity;
// answers the new count.
int moveTail(dtPolyHandle* path, int count, int capacity, int from, int to)
{
    const int size = std::max(0, std::min(count - from, capacity - to));
    std::memmove(path + to, path + from, sizeof(dtPolyHandle) * static_cast<size_t>(size));
    return to + size;
}

} // namespace

int MergeCorridorStart(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n)
{
    int i = 0, j = 0;
    if (!furthestShared(path, count, visited, n, &i, &j))
        return count;
    const int req = std::min(n - j, capacity);
    // The tail moves before the head is written, or the head would overwrite it. With path A B C
    // and visited A B D, B is shared at i = 1, j = 1, req is 2 and the result is D B C.
    const int newCount = moveTail(path, count, capacity, i + 1, req);
    for (int k = 0; k < req; ++k)
        path[k] = visited[n - 1 - k];
    return newCount;
}

int MergeCorridorEnd(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n)
{
    for (int i = 0; i < count; ++i)
    {
        const int j = smallestIndexOf(path[i], visited, n);
        if (j < 0)
            continue;
        // Path A B C with visited C B D meets first at B, so two are kept and D is added: A B D.
        const int kept = i + 1;
        const int added = std::max(0, std::min(n - (j + 1), capacity - kept));
        std::memcpy(path + kept, visited + j + 1, sizeof(dtPolyHandle) * static_cast<size_t>(added));
        return kept + added;
    }
    return count;
}

int MergeCorridorShortcut(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n)
{
    int i = 0, j = 0;
    if (!furthestShared(path, count, visited, n, &i, &j) || j == 0)
        return count;
    // The shared polygon is not counted here, because the moved tail begins with it.
    const int req = std::min(j, capacity);
    const int newCount = moveTail(path, count, capacity, i, req);
    std::memcpy(path, visited, sizeof(dtPolyHandle) * static_cast<size_t>(req));
    return newCount;
}
