/*
 * Builds the pool on the first call and returns that same one afterwards.
 */
#include "Runtime/Graphics/Meshes/MeshIDPool.h"

IDPool& GetMeshIDPool()
{
    static IDPool pool;
    return pool;
}
