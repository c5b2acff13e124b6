// The stored form of TerrainData and its databases. One routine per record serves the
// writer, the reader, the type-tree builder and the remapper; what is read is checked after
// reading (the heightmap's arrays against its grid, the trees against the prototypes).

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr TransferMetaFlags kDatabaseMetaFlags = 1;

// A reader positioned on a resource image takes the array from the image (copied, so the
// heightmap owns what it edits); every other transfer stores it inline.
template <class TransferFunction, class T, size_t Align>
void TransferImageArray(TransferFunction& transfer, dynamic_array<T, Align>& data, const char* name)
{
    // The requires test is resolved at compile time, so a transfer type without this method
    // compiles to the inline path alone.
    if constexpr (requires { transfer.TransferResourceImageArray(data); })
    {
        // The image is read into a temporary, so when the call returns false the target is still
        // untouched for the inline transfer below.
        dynamic_array<T, Align> image(kMemTerrain);
        if (transfer.TransferResourceImageArray(image))
        {
            data.assign(image.begin(), image.end());
            return;
        }
    }
    transfer.Transfer(data, name);
}
} // namespace

// Writing and reading run the same calls, so their order is the order of the stored fields. Moving
// or inserting one shifts everything after it for plain binary data already written.
template <class TransferFunction> void SplatPrototype::Transfer(TransferFunction& transfer)
{
    TRANSFER(texture);
    TRANSFER(normalMap);
    transfer.Transfer(tileSize, "tileSize", kMetaCompactStyle);
    transfer.Transfer(tileOffset, "tileOffset", kMetaCompactStyle);
}

template <class TransferFunction> void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    TRANSFER(m_AlphamapResolution);
    TRANSFER(m_BaseMapResolution);
    // Comes last because it needs both resolutions, and is compiled only into reading transfers,
    // so writing never alters the values. The base map and its dirty flag are not stored; loading
    // rebuilds the map from the layers and alpha textures.
    if constexpr (TransferFunction::IsReading())
        CheckStoredResolutions();
}

template <class TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer)
{
    TRANSFER(bounds);
    TRANSFER(layerIndices);
    TRANSFER(numberOfObjects);
}

template <class TransferFunction> void DetailPrototype::Transfer(TransferFunction& transfer)
{
    // Declared ahead of the fields it covers; the other records here set no version.
    transfer.SetVersion(2);
    TRANSFER(prototype);
    TRANSFER(prototypeTexture);
    TRANSFER(minWidth);
    TRANSFER(maxWidth);
    TRANSFER(minHeight);
    TRANSFER(maxHeight);
    TRANSFER(noiseSpread);
    TRANSFER(bendFactor);
    TRANSFER(healthyColor);
    TRANSFER(dryColor);
    TRANSFER(lightmapFactor);
    TRANSFER(renderMode);
    TRANSFER(usePrototypeMesh);
}

template <class TransferFunction> void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", kMetaCompactStyle);
    TRANSFER(widthScale);
    TRANSFER(heightScale);
    TRANSFER(color);
    TRANSFER(lightmapColor);
    TRANSFER(index);
}

template <class TransferFunction> void TreePrototype::Transfer(TransferFunction& transfer)
{
    TRANSFER(prefab);
    TRANSFER(bendFactor);
}

template <class TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    TRANSFER(m_PatchCount);
    TRANSFER(m_PatchSamples);
    TransferWithElementMetaFlags(transfer, m_RandomRotations, "m_RandomRotations", kNoMetaFlags,
                                 kMetaCompactStyle);
    // The stored name lacks the member's "m_" prefix, unlike its neighbours, so it has to be
    // spelled out.
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    TRANSFER(m_WavingGrassStrength);
    TRANSFER(m_WavingGrassAmount);
    TRANSFER(m_WavingGrassSpeed);
    // The trees live in the tree database but are stored inside this record, which is why
    // TerrainData::Transfer has no entry for m_TreeDatabase. Reading fills the arrays in place, so
    // these getters must hand out the live arrays, not copies.
    transfer.Transfer(m_TreeDatabase.GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase.GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    // Waits until the patches, the prototypes and the patch counts have all been read.
    if constexpr (TransferFunction::IsReading())
        CheckStoredPatches();
}

template <class TransferFunction> void Heightmap::Transfer(TransferFunction& transfer)
{
    TransferImageArray(transfer, m_Heights, "m_Heights");
    // Pads the stream after the heights, whose byte length need not end on the alignment boundary.
    // Writer and reader must both do it, or the arrays that follow are read from the wrong
    // position.
    transfer.Align();
    TransferImageArray(transfer, m_PrecomputedError, "m_PrecomputedError");
    TransferImageArray(transfer, m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    TRANSFER(m_DefaultPhysicMaterial);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
    TRANSFER(m_Levels);
    transfer.Transfer(m_Scale, "m_Scale", kMetaCompactStyle);
    // The arrays are stored ahead of m_Width, m_Height and m_Levels, so their lengths cannot be
    // compared with the grid until this point.
    if constexpr (TransferFunction::IsReading())
        CheckStoredArrays();
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

template <class TransferFunction> void TerrainData::Transfer(TransferFunction& transfer)
{
    // The base class goes first, so its fields precede the databases in the stored object.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kDatabaseMetaFlags);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kDatabaseMetaFlags);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kDatabaseMetaFlags);
}

// The visitors tests and tools run directly, beside the virtual entry points.
template void TerrainData::Transfer(BinaryWriteTransfer&);
// The template's body is visible only in this source file, so a direct call from elsewhere links
// only if its transfer type is instantiated here.
template void TerrainData::Transfer(BinaryReadTransfer&);
