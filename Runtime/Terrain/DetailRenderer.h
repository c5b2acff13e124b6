#pragma once

// Draws one terrain's detail layers for one camera: per render mode a cache of patch meshes
// (a `DetailPatchMap`, its nodes from the shared pool) made lazily by the detail database,
// the patches within the detail distance and the frustum queued as one-frame mesh draws with
// a property block of camera vectors and waving parameters. With patch collection on, only the window of
// patches around the camera is kept; otherwise every non-empty patch is made on the first draw and kept. Main
// thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/DetailPatchMap.h"

class Camera;
class DetailDatabase;
class MaterialPropertyBlock;
struct Matrix4x4f;
class Material;
class Mesh;
class TerrainData;

// What one draw needs of the camera.
struct DetailFrameView
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Plane planes[6];
    // The camera's rotation as right, up and forward axes in world space.
    Vector3f right = Vector3f(1.0f, 0.0f, 0.0f), up = Vector3f(0.0f, 1.0f, 0.0f),
             forward = Vector3f(0.0f, 0.0f, 1.0f);
    float deltaTime = 0.0f;
    // Queue for this camera only; null queues nothing (tests and benchmarks).
    Camera* camera = nullptr;
};

// The camera vectors the detail shaders face their quads with: the world up turned into the
// camera's plane, and the right from the camera's back and that up (zero when degenerate).
void ComputeDetailCameraVectors(const DetailFrameView& view, Vector3f& up, Vector3f& right);

class DetailRenderer
{
public:
    static constexpr int32_t kModeCount = 3;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Render(const DetailFrameView& view, float detailDistance, int32_t layer, float density,
                bool collectPatches);
    void Render(Camera& camera, float detailDistance, int32_t layer, float density, bool collectPatches);
    DetailPatchRecord& GetPatch(int32_t x, int32_t z, int32_t lightmapIndex, int32_t mode, float density);
    void ReloadAllDetails();
    void ReloadDirtyDetails();
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = uint8_t(index); }

    const DetailPatchMap& GetPatches(int32_t mode) const { return m_Patches[mode]; }
    Material* GetMaterial(int32_t mode) const { return m_Materials[mode]; }
    float GetWaveTime() const { return m_WaveTime; }
    int32_t GetRenderCount() const { return m_RenderCount; }
    // The property values of the last draw, per mode: _WaveAndDistance and _CameraPosition.
    const Vector4f& GetWaveAndDistance(int32_t mode) const { return m_WaveAndDistance[mode]; }
    const Vector4f& GetCameraPosition() const { return m_CameraPosition; }
    // The records queued by the last draw, per mode, in key order.
    const std::vector<const DetailPatchRecord*>& GetQueued(int32_t mode) const { return m_Queued[mode]; }

private:
    TerrainData* ResolveData() const;
    DetailPatchRecord& GetPatch(DetailDatabase& db, int32_t x, int32_t z, int32_t lightmapIndex, int32_t mode,
                                float density, DetailPatchMap::iterator& hint);
    void Queue(const DetailPatchRecord& record, int32_t mode, const Matrix4x4f& matrix, int32_t layer,
               const MaterialPropertyBlock& block, Camera* camera);
    void Remove(DetailPatchMap& patches, DetailPatchMap::iterator at);

    Material* m_Materials[kModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    uint8_t m_LightmapIndex = 0xFF;
    DetailPatchMap m_Patches[kModeCount];
    Vector3f m_Position;
    int32_t m_RenderCount = 0;
    float m_WaveTime = 0.0f;
    Vector4f m_WaveAndDistance[kModeCount];
    Vector4f m_CameraPosition;
    std::vector<const DetailPatchRecord*> m_Queued[kModeCount];
};
