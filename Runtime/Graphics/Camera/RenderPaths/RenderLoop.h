#pragma once

// The per-camera object that turns a camera's cull results into draws. Each render prepares
// one record per material slot of every visible renderer, split by render queue into an
// opaque list (queues up to 2500) and a transparent list; the render paths sort and draw
// those lists. The lists keep their storage between renders, so a steady scene allocates
// nothing. The loop also keeps the camera's image filters and the temporary render textures
// a path borrows until the camera has finished. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"

class Camera;
class DrawBatcher;
class GfxDevice;
class VertexChannelMap;
struct ForwardLoopStorage;
struct PrePassLoopStorage;
struct VertexLitLoopStorage;
class Material;
class RenderTexture;
class Shader;
struct CullResults;
struct VisibleNode;

// Queues up to this one are drawn with the opaque geometry.
constexpr int32_t kLastOpaqueQueue = 2500;
constexpr int32_t kQueueRangeEnd = 5000;

// The render-path slots of a shader's sub-shaders (RuntimeShader::GetRenderPathSlot).
constexpr int32_t kVertexSlot = 0;
constexpr int32_t kVertexLightmapSlot = 1;
constexpr int32_t kForwardSlot = 2;

// What a render path keeps between its runs over one loop's lists: made by the path at its
// first use and destroyed with the loop by the path's own function, so the loop needs none
// of the paths.
template <class Storage> class RenderPathStorage
{
public:
    RenderPathStorage() = default;
    RenderPathStorage(const RenderPathStorage&) = delete;
    RenderPathStorage& operator=(const RenderPathStorage&) = delete;
    ~RenderPathStorage()
    {
        if (m_Storage != nullptr)
            m_Destroy(m_Storage);
    }
    Storage& Get(Storage* (*create)(), void (*destroy)(Storage*))
    {
        if (m_Storage == nullptr)
        {
            m_Storage = create();
            m_Destroy = destroy;
        }
        return *m_Storage;
    }

private:
    Storage* m_Storage = nullptr;
    void (*m_Destroy)(Storage*) = nullptr;
};

// One material slot of one visible renderer, ready for sorting.
struct RenderObjectData
{
    // The built-in default material when the slot is empty.
    Material* material = nullptr;
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    // The replacement shader's sub-shader; -1 without replacement.
    int16_t subShaderIndex = -1;
    int16_t materialIndex = 0;
    uint16_t lightmapIndex = 0xFF;
    // 0: not statically batched.
    int32_t staticBatchKey = 0;
    // Squared distance (negated) or view depth, less the renderer's sorting fudge: larger is
    // nearer.
    float sortDistance = 0.0f;
    // The bounds centre's depth in front of the camera.
    float viewDepth = 0.0f;
    const VisibleNode* node = nullptr;
    // The replacement shader when one is given, else the material's.
    Shader* shader = nullptr;
    // Low half the sorting layer, high half the sorting order (both signed).
    uint32_t sortingKey = 0;
};

using RenderObjectDataList = dynamic_array<RenderObjectData>;

class RenderLoop
{
public:
    static constexpr int32_t kMaxTemporaryTextures = 8;

    explicit RenderLoop(Camera& camera);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // Takes the camera's matrices and rectangle and fills both lists from the cull results'
    // visible nodes (the lists' sizes start at 0, their storage is kept).
    void PrepareRenderObjects(const CullResults& results, bool skipRenderables);

    // The cull results of the render under way; null between renders.
    const CullResults* GetCullResults() const { return m_CullResults; }
    void ClearCullResults() { m_CullResults = nullptr; }

    const RenderObjectDataList& GetOpaqueObjects() const { return m_Opaque; }
    // The light pre-pass sorts the opaque list in place.
    RenderObjectDataList& GetOpaqueObjects() { return m_Opaque; }
    const RenderObjectDataList& GetTransparentObjects() const { return m_Transparent; }
    bool SortsByViewDepth() const { return m_SortByViewDepth; }
    bool SkipsRenderables() const { return m_SkipRenderables; }
    bool HasReplacementShader() const { return m_HasReplacementShader; }
    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    const Rectf& GetRenderRectangle() const { return m_RenderRectangle; }
    // The first queue (inclusive) and the last (exclusive) of the list being drawn.
    int32_t GetQueueStart() const { return m_QueueStart; }
    int32_t GetQueueEnd() const { return m_QueueEnd; }
    void SetQueueRange(int32_t start, int32_t end)
    {
        m_QueueStart = start;
        m_QueueEnd = end;
    }
    Camera& GetCamera() const { return m_Camera; }

    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // Runs the camera's after-opaque (`afterOpaqueOnly`) or after-everything filters towards
    // `target` (null: the back buffer). A scene drawn straight into the back buffer is
    // grabbed into the filters' texture first; after opaque the camera's current target
    // becomes where the filters left the scene, so transparent objects draw on it.
    void RenderImageFilters(RenderTexture* target, bool afterOpaqueOnly);
    const ImageFilters& GetImageFilters() const { return m_ImageFilters; }

    // Keeps a texture borrowed from the temporary pool until CleanupAfterRenderLoop. A ninth
    // texture in one render is returned to the pool at once with an error.
    void AddTemporaryTexture(RenderTexture* texture);
    int32_t GetTemporaryTextureCount() const { return m_TemporaryTextureCount; }
    // Returns the kept textures to the pool and the shaders' grab-pass textures.
    void CleanupAfterRenderLoop();

    // What the forward, vertex-lit and pre-pass paths keep between their runs over this
    // loop's lists; made at first use (each defined with its path).
    ForwardLoopStorage& GetForwardStorage();
    VertexLitLoopStorage& GetVertexLitStorage();
    PrePassLoopStorage& GetPrePassStorage();

private:
    Camera& m_Camera;
    const CullResults* m_CullResults = nullptr;
    Matrix4x4f m_WorldToCamera = Matrix4x4f::identity;
    Vector3f m_CameraPosition = Vector3f::zero;
    Rectf m_RenderRectangle;
    RenderObjectDataList m_Opaque{kMemDynamicArray};
    RenderObjectDataList m_Transparent{kMemDynamicArray};
    ImageFilters m_ImageFilters;
    RenderPathStorage<ForwardLoopStorage> m_ForwardStorage;
    RenderPathStorage<VertexLitLoopStorage> m_VertexLitStorage;
    RenderPathStorage<PrePassLoopStorage> m_PrePassStorage;
    RenderTexture* m_TemporaryTextures[kMaxTemporaryTextures] = {};
    int32_t m_TemporaryTextureCount = 0;
    int32_t m_QueueStart = 0;
    int32_t m_QueueEnd = kLastOpaqueQueue + 1;
    bool m_SortByViewDepth = false;
    bool m_SkipRenderables = false;
    bool m_HasReplacementShader = false;
};

RenderLoop* CreateRenderLoop(Camera& camera);
// Null is ignored.
void DeleteRenderLoop(RenderLoop* loop);

// The paths' draw of one record with the pass's channels: a renderer component joins the
// batcher, any other renderer (the one-frame ones) draws at once with its node's matrix.
void DrawRecord(DrawBatcher& batcher, const RenderObjectData& record, const VertexChannelMap& channels);

// The per-draw instance vector (0, 0, lodFade, inverseScale) and the "ENABLE_LOD_FADE"
// keyword, off only for the fade 0.999 that a fully shown level carries.
void SetupLODFadeAndScale(GfxDevice& device, float lodFade, float inverseScale);
