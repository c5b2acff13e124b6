// The asset's life: its stored form and the building and release of the run-time objects.

#include "Runtime/NavMesh/NavMesh.h"

#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

VEXEL_VALUE_SERIALIZE_TRAITS(HeightmapData, "HeightmapData", 20)
{
    transfer.Transfer(data.position, "position", kMetaCompactStyle);
    PPtr<Object> terrainData(data.terrainData);
    transfer.Transfer(terrainData, "terrainData");
    data.terrainData = terrainData.GetInstanceID();
}

namespace
{
// The walkable climb widened a little, so that a point on a step's edge still finds its
// ground.
constexpr float kVerticalRangeScale = 1.05f;

// A 32-bit reference of a record mapped from a resource image, made a run-time instance ID
// as the reader makes its stored references: with file references it names an object of
// the file being read, else it is the instance ID.
int32_t ImageReferenceToInstanceID(int32_t stored, TransferInstructionFlags flags)
{
    if ((flags & kTransferFileReferences) == 0 || stored == 0)
        return stored;
    FileIDAndPathID reference;
    reference.pathID = stored;
    int32_t instanceID = 0;
    FileIDAndPathIDToInstanceID(reference, instanceID);
    return instanceID;
}
} // namespace

NavMesh::NavMesh(MemoryLabel label) : NamedObject(label) {}

NavMesh::~NavMesh()
{
    Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

template <class TransferFunction> void NavMesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    if constexpr (requires { transfer.TransferResourceImageArray(m_MeshData); })
    {
        // A reader in resource-image mode keeps both arrays in the image; taking one leaves
        // the mode, so it is entered again for the second.
        CachedBlockReader& reader = transfer.GetCachedReader();
        const ResourceImage* image = reader.GetActiveResourceImage();
        // The tile set stays in the image: the mesh only reads it while it is made.
        if (!transfer.TransferResourceImageArray(m_MeshData))
            transfer.Transfer(m_MeshData, "m_MeshData");
        const ResourceImageGroup& group = reader.GetResourceImageGroup();
        for (int index = 0; image != nullptr && index < ResourceImageGroup::kResourceImageCount; ++index)
        {
            if (group.images[index] == image)
            {
                reader.SetActiveResourceImage(static_cast<ResourceImageGroup::Index>(index));
                break;
            }
        }
        // The heightmaps' references must become run-time IDs and the image is never
        // written, so the records are copied into an array of the asset's own.
        dynamic_array<HeightmapData> mapped(kMemDynamicArray);
        if (transfer.TransferResourceImageArray(mapped))
        {
            m_Heightmaps.assign(mapped.begin(), mapped.end());
            for (HeightmapData& heightmap : m_Heightmaps)
                heightmap.terrainData =
                    ImageReferenceToInstanceID(heightmap.terrainData, transfer.GetFlags());
        }
        else
            transfer.Transfer(m_Heightmaps, "m_Heightmaps");
    }
    else
    {
        TRANSFER(m_MeshData);
        TRANSFER(m_Heightmaps);
    }
}

void NavMesh::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    Create();
}

void NavMesh::Create()
{
    Cleanup();
    if (m_MeshData.empty())
        return;
    m_NavMesh.reset(new (std::nothrow) dtNavMesh());
    if (m_NavMesh == nullptr ||
        NavStatusFailed(m_NavMesh->initWithTileSet(m_MeshData.data(), m_MeshData.size())))
    {
        ErrorString("Creating NavMesh failed");
        Cleanup();
        return;
    }
    if (m_NavMesh->tileCount() == 0)
    {
        Cleanup();
        return;
    }
    m_Query = dtNavMeshQuery::create(m_NavMesh.get(), kSearchNodes);
    if (m_Query == nullptr)
    {
        ErrorString("Creating NavMesh failed");
        Cleanup();
        return;
    }
    const dtTileHeader* header = m_NavMesh->maxTiles() > 0 ? m_NavMesh->tileAt(0)->header : nullptr;
    if (header == nullptr)
    {
        m_QueryExtents = Vector3f(1.0f, 1.0f, 1.0f);
        return;
    }
    m_QueryExtents = Vector3f(header->walkableRadius, header->walkableHeight, header->walkableRadius);
    if ((header->flags & kTileHeightMesh) != 0 || !m_Heightmaps.empty())
    {
        m_HeightQuery.reset(new (std::nothrow) HeightMeshQuery());
        if (m_HeightQuery != nullptr)
            m_HeightQuery->setup(&m_Heightmaps, header->walkableClimb * kVerticalRangeScale);
    }
    m_Query->setHeightQuery(m_HeightQuery.get());
}

void NavMesh::Cleanup()
{
    if (m_NavMesh != nullptr)
    {
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->OnNavMeshDestroyed(m_NavMesh.get());
    }
    m_Query.reset();
    m_HeightQuery.reset();
    m_NavMesh.reset();
}
