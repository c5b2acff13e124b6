/*
 * Caches patch meshes per render mode and queues the ones near enough and inside the frustum as
 * one-frame draws for a camera. The camera overload of Render fills a DetailFrameView and hands it
 * to the other, which picks a window of patches, fetches or builds their records, tests them and
 * passes the survivors to Queue. The queued lists hold pointers into the patch maps, so code that
 * drops records must also empty those lists or leave queued records alone. The draw counter stamps
 * each fetched record, and collection removes records with an older stamp.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Terrain/DetailWindow.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"
#include "Runtime/Terrain/TerrainShaders.h"

namespace
{
// Indexed by render mode, so the order matters: Render checks shader support for entry 0 and gives
// entry 1 no waving amount.
const char* const kShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

struct DetailPropertyNames
{
    FastPropertyName cutoff = InternPropertyName("_Cutoff");
    FastPropertyName mainTex = InternPropertyName("_MainTex");
    FastPropertyName maxDistanceSqr = InternPropertyName("_maxDistanceSqr");
    FastPropertyName cameraPosition = InternPropertyName("_CameraPosition");
    FastPropertyName waveAndDistance = InternPropertyName("_WaveAndDistance");
    FastPropertyName wavingTint = InternPropertyName("_WavingTint");
    FastPropertyName cameraRight = InternPropertyName("_CameraRight");
    FastPropertyName cameraUp = InternPropertyName("_CameraUp");
};
// The names are interned on the first call and not during static initialisation, whose order
// across source files is not fixed.
const DetailPropertyNames& Names()
{
    static const DetailPropertyNames names;
    return names;
}

// Vectors of length 1e-5 or less become zero, which avoids dividing by a vanishing length.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

void ComputeDetailCameraVectors(const DetailFrameView& view, Vector3f& up, Vector3f& right)
{
    // The world up in the camera's space is (right.y, up.y, forward.y); without its z it turns
    // back into the world along the camera's right and up only.
    up = NormalizeOrZero(view.right * view.right.y + view.up * view.up.y);
    const Vector3f back = -view.forward;
    right = NormalizeOrZero(Cross(back, up));
}

// The lightmap index is kept in one byte: -1 is stored as 0xFF, which Queue turns back into -1.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(uint8_t(lightmapIndex)), m_Position(position)
{
    bool fallback = false;
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        Shader* shader = FindTerrainShader(kShaderNames[mode]);
        // A missing shader is replaced by a plain one so the mode can still draw. The error is
        // logged once after the loop, however many modes fell back. With no replacement either,
        // the material stays null, and later uses test for that.
        if (shader == nullptr)
        {
            shader = FindTerrainShader("Diffuse");
            fallback = true;
        }
        if (shader == nullptr)
            continue;
        m_Materials[mode] = Material::CreateMaterial(shader, kTerrainGeneratedHideFlags);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(Names().cutoff, 0.375f);
    }
    if (fallback)
        ErrorString(kMissingTerrainShaders);
}

// The renderer owns its materials and patch meshes, and both go here. The loop variable is a
// reference to the slot, so the member itself is nulled.
DetailRenderer::~DetailRenderer()
{
    for (Material*& material : m_Materials)
        if (material != nullptr)
        {
            DeleteObject(material);
            material = nullptr;
        }
    ReloadAllDetails();
}

// Looks the object up by instance ID on each call, so no raw pointer is held between draws. The
// result is null when the ID leads to no object or to one of another type.
TerrainData* DetailRenderer::ResolveData() const
{
    return dynamic_cast<TerrainData*>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
}

// Deletes the mesh before its record, which holds the pointer to it. Erasing invalidates the
// iterator, so callers take the next one first.
void DetailRenderer::Remove(DetailPatchMap& patches, DetailPatchMap::iterator at)
{
    if (at->second.mesh != nullptr)
        DeleteObject(at->second.mesh);
    patches.erase(at);
}

// A single lookup has no known neighbour, so the end of the map serves as the hint. The mesh is
// built with the terrain size stored by the last Render.
DetailPatchRecord& DetailRenderer::GetPatch(int32_t x, int32_t z, int32_t lightmapIndex, int32_t mode,
                                            float density)
{
    auto hint = m_Patches[mode].end();
    return GetPatch(ResolveData()->GetDetailDatabase(), x, z, lightmapIndex, mode, density, hint);
}

DetailPatchRecord& DetailRenderer::GetPatch(DetailDatabase& db, int32_t x, int32_t z, int32_t lightmapIndex,
                                            int32_t mode, float density, DetailPatchMap::iterator& hint)
{
    // Row by row numbering: with 16 patches a side, patch (3, 2) has key 3 + 2 * 16 = 35.
    const int32_t key = x + z * db.GetPatchCount();
    // The draw makes records in ascending key order: with the hint at the record after the
    // last one, inserting the next is constant time.
    const auto at = m_Patches[mode].try_emplace(hint, key);
    hint = std::next(at);
    DetailPatchRecord& record = at->second;
    // Density, lightmap index and terrain size matter only here, when the record is first filled.
    // A later call with other values returns the cached mesh until the record is removed.
    if (!record.initialized)
    {
        record.mesh = db.BuildPatchMesh(x, z, m_TerrainSize, lightmapIndex, mode, density);
        // A patch without a mesh still keeps its record, so the database is not asked to build it
        // again on each draw.
        record.empty = record.mesh == nullptr;
        if (record.mesh != nullptr)
            record.bounds = record.mesh->GetLocalAABB();
        record.x = x;
        record.z = z;
        record.initialized = true;
    }
    record.lastUsedFrame = m_RenderCount;
    return record;
}

void DetailRenderer::ReloadAllDetails()
{
    for (DetailPatchMap& patches : m_Patches)
    {
        for (auto& [key, record] : patches)
            if (record.mesh != nullptr)
                DeleteObject(record.mesh);
        patches.clear();
    }
    // The queued pointers refer to records that were just destroyed.
    for (std::vector<const DetailPatchRecord*>& queued : m_Queued)
        queued.clear();
}

void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* data = ResolveData();
    if (data == nullptr)
        return;
    const DetailDatabase& db = data->GetDetailDatabase();
    for (DetailPatchMap& patches : m_Patches)
        for (auto at = patches.begin(); at != patches.end();)
        {
            auto next = std::next(at);
            // The record's own x and z are used, so the key need not be split back into
            // coordinates.
            if (db.IsPatchDirty(at->second.x, at->second.z))
                Remove(patches, at);
            at = next;
        }
    for (std::vector<const DetailPatchRecord*>& queued : m_Queued)
        queued.clear();
}

void DetailRenderer::Render(const DetailFrameView& view, float detailDistance, int32_t layer, float density,
                            bool collectPatches)
{
    for (std::vector<const DetailPatchRecord*>& queued : m_Queued)
        queued.clear();
    TerrainData* data = ResolveData();
    if (data == nullptr)
        return;
    // Density is limited to 0 to 1 before it reaches the mesh builder.
    const float d = density < 0.0f ? 0.0f : std::min(density, 1.0f);
    DetailDatabase& db = data->GetDetailDatabase();
    // Waving time moves on before the early returns below, so it advances even while the terrain
    // has no patches. A 0.02 s frame at strength 0.5 adds 0.0005.
    m_WaveTime += view.deltaTime * db.GetWavingGrassStrength() * 0.05f;
    // Must come before the first fetch: records stamped with this number count as used by this
    // draw.
    ++m_RenderCount;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int32_t P = db.GetPatchCount();
    if (P == 0)
        return;
    // Runs before the atlas is read and before patch meshes are built, so both follow the
    // prototype update.
    db.UpdateDetailPrototypesIfDirty();
    const DetailPropertyNames& names = Names();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(names.mainTex))
            material->SetTexture(names.mainTex, db.GetAtlasTexture());

    const Vector3f rel = view.position - m_Position;
    // With 16 patches over 160 units, a camera at 50 and a distance of 20, the centre is 5 and the
    // range 2 + 1 = 3, giving patches 2 to 8. A camera far off the terrain still gets the edge
    // patches, which the distance test then drops.
    const DetailWindow window = ComputeDetailWindow(P, rel, m_TerrainSize, detailDistance);
    if (window.IsEmpty())
        return;
    const float maxDistSqr = detailDistance * detailDistance;
    // Without support the visits start at mode 1. Records of mode 0 are then not fetched, and a
    // collecting draw removes them.
    const bool billboardsSupported = m_Materials[0] != nullptr && m_Materials[0]->GetShader() != nullptr &&
                                     m_Materials[0]->GetShader()->IsSupported();

    // Every record's visible flag is set by its visit: a record not visited this draw is one
    // the collecting mode removes below, so the visited visible records are all that is drawn.
    DetailPatchMap::iterator hints[kModeCount];
    size_t fetched[kModeCount] = {};
    for (int32_t mode = 0; mode < kModeCount; ++mode)
        hints[mode] = m_Patches[mode].begin();
    // Fetches one patch's record in each usable mode and decides whether it is drawn. Callers must
    // go through z in the outer loop and x in the inner one, since the hints expect ascending
    // keys.
    const auto visit = [&](int32_t x, int32_t z)
    {
        if (db.IsPatchEmpty(x, z))
            return;
        for (int32_t mode = billboardsSupported ? 0 : 1; mode < kModeCount; ++mode)
        {
            // The steady path inline: the record at the hint is the patch's.
            DetailPatchMap::iterator& hint = hints[mode];
            DetailPatchRecord* found = nullptr;
            // On a mismatch, such as a stale record in front or a patch not yet made, GetPatch
            // searches or inserts and moves the hint behind the result.
            if (hint != m_Patches[mode].end() && hint->first == x + z * P)
            {
                found = &hint->second;
                found->lastUsedFrame = m_RenderCount;
                ++hint;
            }
            DetailPatchRecord& record =
                found != nullptr ? *found : GetPatch(db, x, z, m_LightmapIndex, mode, d, hint);
            // Counted before the visibility tests, since a hidden record inside the window is
            // still in use and must survive collection.
            ++fetched[mode];
            if (!window.Contains(x, z) || record.empty)
            {
                record.visible = false;
                continue;
            }
            AABB box = record.bounds;
            // The bounds and rel are both relative to the terrain, so distance is tested before
            // the box is moved into world space for the frustum planes.
            if (SqrDistancePointAABB(rel, box) > maxDistSqr)
            {
                record.visible = false;
                continue;
            }
            box.m_Center += m_Position;
            record.visible = IntersectAABBFrustum(box, view.planes);
            // Visited in ascending key order, so the visible list is in the map's order.
            if (record.visible)
                m_Queued[mode].push_back(&record);
        }
    };
    if (collectPatches)
    {
        for (int32_t z = window.minZ; z <= window.maxZ; ++z)
            for (int32_t x = window.minX; x <= window.maxX; ++x)
                visit(x, z);
    }
    else
    {
        // All patches are fetched, so their meshes get built even outside the window; the window
        // only limits what is queued.
        for (int32_t z = 0; z < P; ++z)
            for (int32_t x = 0; x < P; ++x)
                visit(x, z);
    }

    Vector3f up, right;
    ComputeDetailCameraVectors(view, up, right);
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    // The camera position is relative to the terrain, and w carries the inverse squared distance:
    // for a distance of 80 it is 1 / 6400.
    m_CameraPosition = Vector4f(rel.x, rel.y, rel.z, 1.0f / maxDistSqr);
    MaterialPropertyBlock block;
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        // Mode 1 gets a waving amount of 0; in the others an amount of 0.5 becomes 3. The last
        // component repeats the squared distance limit.
        m_WaveAndDistance[mode] = Vector4f(m_WaveTime, db.GetWavingGrassSpeed() * 0.4f,
                                           mode == 1 ? 0.0f : db.GetWavingGrassAmount() * 6.0f, maxDistSqr);
        block.Clear();
        block.AddFloat(names.maxDistanceSqr, maxDistSqr);
        block.AddVector(names.cameraPosition, &m_CameraPosition.x);
        block.AddVector(names.waveAndDistance, &m_WaveAndDistance[mode].x);
        block.AddColor(names.wavingTint, db.GetWavingGrassTint());
        // Padded to four floats, the same layout as the Vector4f values passed above.
        const float rightValues[4] = {right.x, right.y, right.z, 0.0f};
        const float upValues[4] = {up.x, up.y, up.z, 0.0f};
        block.AddVector(names.cameraRight, rightValues);
        block.AddVector(names.cameraUp, upValues);
        for (const DetailPatchRecord* record : m_Queued[mode])
            Queue(*record, mode, matrix, layer, block, view.camera);
    }

    if (!collectPatches)
        return;
    for (DetailPatchMap& patches : m_Patches)
    {
        // Each visit fetches a record of its own: with as many fetches as records (a steady
        // camera) none is stale.
        if (fetched[&patches - m_Patches] == patches.size())
            continue;
        for (auto at = patches.begin(); at != patches.end();)
        {
            const auto next = std::next(at);
            // Records queued in this draw carry the current stamp, so the pointers in the queued
            // lists outlive this sweep.
            if (at->second.lastUsedFrame < m_RenderCount)
                Remove(patches, at);
            at = next;
        }
    }
}

void DetailRenderer::Queue(const DetailPatchRecord& record, int32_t mode, const Matrix4x4f& matrix,
                           int32_t layer, const MaterialPropertyBlock& block, Camera* camera)
{
    // A null camera submits nothing, but the records remain in the queued lists, where GetQueued
    // can still report them.
    if (camera == nullptr || m_Materials[mode] == nullptr)
        return;
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(
        matrix, record.mesh, m_Materials[mode]->GetInstanceID(), layer, false, true, 0, camera);
    if (renderer == nullptr)
        return;
    renderer->SetPropertyBlock(block);
    renderer->SetLightmapIndex(m_LightmapIndex == 0xFF ? -1 : m_LightmapIndex);
}

void DetailRenderer::Render(Camera& camera, float detailDistance, int32_t layer, float density,
                            bool collectPatches)
{
    DetailFrameView view;
    view.position = camera.GetPosition();
    // The planes are in world space, as are the boxes once the terrain position has been added.
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), view.planes);
    // Without a game object or transform, the view keeps its default world axes.
    if (const GameObject* gameObject = camera.GetGameObjectOrNull())
        if (const Transform* transform = gameObject->GetTransform())
        {
            const Quaternionf rotation = transform->GetRotation();
            view.right = RotateVectorByQuat(rotation, Vector3f(1.0f, 0.0f, 0.0f));
            view.up = RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f));
            view.forward = RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f));
        }
    view.deltaTime = GetTimeManager().GetDeltaTime();
    view.camera = &camera;
    Render(view, detailDistance, layer, density, collectPatches);
}
