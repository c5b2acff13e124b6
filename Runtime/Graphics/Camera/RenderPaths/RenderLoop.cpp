/*
 * Turns one camera's cull results into two lists of draw records and supplies the steps that run
 * around drawing them. PrepareRenderObjects comes first: it takes the camera's state, empties both
 * lists and refills them, choosing material, shader and queue per slot. Records are then drawn
 * through DrawRecord, while RenderImageFilters moves the camera's image through its filters.
 * Textures handed to AddTemporaryTexture stay with the loop until CleanupAfterRenderLoop. The
 * records point into the cull results, so those have to outlive the drawing.
 */
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

namespace
{
// Transparency sort modes of the camera.
constexpr int32_t kSortByDistance = 1;
constexpr int32_t kSortByViewDepth = 2;

// The fade a fully shown level of detail carries: drawn without cross-fading.
constexpr float kNoLODFade = 0.999f;

// Checks the class before the static_cast, so an ID that names no object, or an object of another
// class, gives null instead of a wrongly typed pointer.
template <class T> T* ResolveAs(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID) ? static_cast<T*>(object)
                                                                                    : nullptr;
}

// A zero scale on any axis leaves the inverse scale infinite or not a number.
bool IsFinite(float value)
{
    // All exponent bits set means infinity or not a number. 1.0f is 0x3F800000 and passes;
    // infinity is 0x7F800000 and fails. Testing the bits also works where the floating-point mode
    // lets comparisons assume that such values never occur.
    return (std::bit_cast<uint32_t>(value) & 0x7F800000u) != 0x7F800000u;
}

ShaderKeyword LODFadeKeyword()
{
    // Looked up at the first call and kept, so later draws skip the search by name.
    static const ShaderKeyword keyword = GetOrCreateShaderKeyword("ENABLE_LOD_FADE");
    return keyword;
}

// The replacement shader and tag of one render. `hasTag` is kept apart from the number, so no tag
// number has to stand for "no tag".
struct Replacement
{
    Shader* shader = nullptr;
    int32_t tag = 0;
    bool hasTag = false;
};

// The material's custom queue wins whenever it is 0 or more, even over a replacement shader. Next
// comes the replacement's queue, then the material's own shader, then the default when there is no
// shader.
int32_t ChooseQueue(const Material& material, const Shader* shader, const Replacement& replacement,
                    int32_t subShader)
{
    if (material.GetCustomRenderQueue() >= 0)
        return material.GetCustomRenderQueue();
    if (replacement.shader != nullptr)
    {
        // Sub-shaders may differ in queue, so the matched one is asked; a replacement without a
        // parsed form has only its shader-wide queue to offer.
        const ShaderKit::RuntimeShader* form = replacement.shader->GetParsedForm();
        return form != nullptr ? form->GetSubShaderRenderQueue(subShader)
                               : replacement.shader->GetRenderQueue();
    }
    return shader != nullptr ? shader->GetRenderQueue() : ShaderKit::kDefaultRenderQueue;
}
} // namespace

RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera) {}

// Destroys the path storages through the functions their paths supplied. Kept temporary textures
// are plain pointers and are not returned here, so CleanupAfterRenderLoop has to run before.
RenderLoop::~RenderLoop() = default;

RenderLoop* CreateRenderLoop(Camera& camera)
{
    return VEXEL_NEW(RenderLoop, kMemRenderer, camera);
}

// Frees under the same memory label that CreateRenderLoop allocates with; the two have to stay
// paired.
void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        VEXEL_DELETE(loop, kMemRenderer);
}

void RenderLoop::PrepareRenderObjects(const CullResults& results, bool skipRenderables)
{
    // Only the address is kept, and each record below likewise points at its node in `results`.
    m_CullResults = &results;
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_RenderRectangle = m_Camera.GetRenderRectangle();
    const int32_t sortMode = m_Camera.GetTransparencySortMode();
    // An explicit mode decides by itself. Any other value follows the projection: view depth for
    // an orthographic camera, distance for a perspective one.
    m_SortByViewDepth =
        sortMode == kSortByViewDepth || (sortMode != kSortByDistance && m_Camera.GetOrthographic());
    m_SkipRenderables = skipRenderables;
    Replacement replacement;
    // An ID that resolves to no shader leaves this null, and the render goes on with the
    // materials' own shaders.
    replacement.shader = ResolveAs<Shader>(results.replacementShader, ClassID::Shader);
    replacement.tag = results.replacementTag;
    replacement.hasTag = results.hasTag;
    m_HasReplacementShader = replacement.shader != nullptr;
    m_Opaque.resize_uninitialized(0);
    m_Transparent.resize_uninitialized(0);
    // Forgets the kept textures without returning them, so the previous render's
    // CleanupAfterRenderLoop must already have run.
    m_TemporaryTextureCount = 0;

    // The look-ups for the last material ID seen. Failures are remembered too, as a null material
    // or a negative sub-shader, so a run of slots that cannot be drawn costs one search.
    struct MaterialChoice
    {
        bool valid = false;
        int32_t materialID = 0;
        Material* material = nullptr;
        Shader* shader = nullptr;
        int32_t subShader = -1;
        int32_t queue = 0;
    } choice;
    for (const VisibleNode& node : results.visibleNodes)
    {
        if (!IsFinite(node.invScale))
            continue;
        const Vector3f& centre = node.worldAABB.m_Center;
        // The third row of the matrix applied to the bounds centre gives its view-space z, which
        // is negative in front of the camera: 10 units ahead is -10, stored below as a viewDepth
        // of 10.
        const float viewZ = m_WorldToCamera.Get(2, 0) * centre.x + m_WorldToCamera.Get(2, 1) * centre.y +
                            m_WorldToCamera.Get(2, 2) * centre.z + m_WorldToCamera.Get(2, 3);
        // Both forms grow towards the camera. By distance, objects 3 and 5 units away get -9 and
        // -25; by depth, -3 and -5. Squaring keeps the order and saves a square root.
        const float sortValue = m_SortByViewDepth ? viewZ : -SqrMagnitude(centre - m_CameraPosition);
        BaseRenderer& renderer = *node.renderer;
        const float fudge = renderer.GetSortingFudge();
        const int32_t count = renderer.GetMaterialCount();
        const int32_t staticBatchKey = renderer.GetStaticBatchKey();
        for (int32_t slot = 0; slot < count; ++slot)
        {
            // Neighbouring objects mostly share a material: its look-ups are kept for the next.
            const int32_t materialID = renderer.GetMaterial(slot);
            // `valid` is needed because the initial materialID is 0: a first slot with ID 0 would
            // otherwise pass for a hit and never reach the default material.
            if (!choice.valid || choice.materialID != materialID)
            {
                // Marked before the early exits below, so that a failed look-up is cached as well.
                choice.valid = true;
                choice.materialID = materialID;
                choice.material = ResolveAs<Material>(materialID, ClassID::Material);
                if (choice.material == nullptr)
                    choice.material = Material::GetDefaultDiffuseMaterial();
                if (choice.material == nullptr)
                    continue;
                choice.shader = choice.material->GetShader();
                choice.subShader = -1;
                if (replacement.shader != nullptr)
                {
                    choice.subShader = MatchReplacementSubShader(*replacement.shader, replacement.tag,
                                                                 replacement.hasTag, choice.shader);
                    if (choice.subShader < 0)
                        continue;
                }
                choice.queue = ChooseQueue(*choice.material, choice.shader, replacement,
                                           choice.subShader < 0 ? 0 : choice.subShader);
            }
            // Repeats the two rejections for slots that hit the cached choice and so skipped the
            // block above.
            if (choice.material == nullptr || (replacement.shader != nullptr && choice.subShader < 0))
                continue;
            Material* const material = choice.material;
            Shader* const shader = choice.shader;
            const int32_t subShader = choice.subShader;
            const int32_t queue = choice.queue;
            // Queue 2500 still goes to the opaque list, 2501 to the transparent one. The reference
            // is used only until the next emplace_back, which may move the storage.
            RenderObjectData& record = (queue <= kLastOpaqueQueue ? m_Opaque : m_Transparent).emplace_back();
            record.material = material;
            record.queue = static_cast<int16_t>(queue);
            record.subsetIndex = static_cast<int16_t>(renderer.GetSubsetIndex(slot));
            record.subShaderIndex = static_cast<int16_t>(subShader);
            record.materialIndex = static_cast<int16_t>(slot);
            // Keeps the low byte: an index with all bits set, such as -1, becomes 0xFF, the
            // field's default.
            record.lightmapIndex = static_cast<uint16_t>(renderer.GetLightmapIndex() & 0xFF);
            record.staticBatchKey = staticBatchKey;
            // A positive fudge pushes the object back in the order: -9 with a fudge of 2 becomes
            // -11. When sorting by distance it therefore acts in squared units.
            record.sortDistance = sortValue - fudge;
            record.viewDepth = -viewZ;
            record.node = &node;
            record.shader = replacement.shader != nullptr ? replacement.shader : shader;
            record.sortingKey = renderer.GetSortingKey();
        }
    }
}

void RenderLoop::RenderImageFilters(RenderTexture* target, bool afterOpaqueOnly)
{
    const bool intermediate = m_Camera.NeedsIntermediateTexture(!m_ImageFilters.GetAfterOpaque().empty());
    const bool anyFilters =
        !m_ImageFilters.GetAfterOpaque().empty() || !m_ImageFilters.GetAfterEverything().empty();
    // Without filters nothing needs grabbing, so the camera is asked only when there are some.
    const bool direct = anyFilters && m_Camera.IsBackBufferDirect(intermediate);
    if (direct)
    {
        // The grab goes into the texture the coming filters read: the first target after opaque,
        // or the after-opaque target when the closing filters run.
        RenderTexture* grabbed = afterOpaqueOnly ? m_ImageFilters.GetFirstTargetTexture()
                                                 : m_ImageFilters.GetTargetAfterOpaque(intermediate, true);
        if (grabbed != nullptr)
        {
            const RectInt viewport = RectfToRectInt(m_Camera.GetScreenViewportRect(false));
            // Limits the copy to the texture's size: a viewport 1920 wide grabbed into a texture
            // 1024 wide copies 1024 columns.
            grabbed->GrabPixels(viewport.x, viewport.y, std::min(viewport.width, grabbed->GetGLWidth()),
                                std::min(viewport.height, grabbed->GetGLHeight()));
            grabbed->CorrectVerticalTexelSize(false);
        }
    }
    m_ImageFilters.DoRender(target, intermediate, afterOpaqueOnly, direct, m_Camera.CalculateUsingHDR());
    // A direct scene stays in the back buffer, so the camera keeps its target; it also does when
    // the filters report no texture.
    if (afterOpaqueOnly && !direct)
        if (const RenderTexture* afterOpaque = m_ImageFilters.GetTargetAfterOpaque(intermediate, false))
            m_Camera.SetCurrentTargetTexture(afterOpaque->GetInstanceID());
}

void RenderLoop::AddTemporaryTexture(RenderTexture* texture)
{
    // Entries below the count are the kept ones, and this test keeps the write below inside the
    // array of 8.
    if (m_TemporaryTextureCount == kMaxTemporaryTextures)
    {
        ErrorString("A render keeps at most 8 temporary textures; the texture was returned to the pool");
        if (RenderTexturePool* pool = GetRenderTexturePool())
            pool->ReleaseTemporary(texture);
        return;
    }
    m_TemporaryTextures[m_TemporaryTextureCount++] = texture;
}

void RenderLoop::CleanupAfterRenderLoop()
{
    RenderTexturePool* pool = GetRenderTexturePool();
    for (int32_t i = 0; i < m_TemporaryTextureCount; ++i)
    {
        // Without a pool nothing can be returned, but the slots are still cleared and the count
        // still reset, so a second call releases nothing twice.
        if (pool != nullptr)
            pool->ReleaseTemporary(m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    m_TemporaryTextureCount = 0;
    ShaderKit::ReleaseGrabTextures();
}

void DrawRecord(DrawBatcher& batcher, const RenderObjectData& record, const VertexChannelMap& channels)
{
    // Needs a record with a node, as PrepareRenderObjects makes them.
    BaseRenderer& renderer = *record.node->renderer;
    if (Component* component = renderer.GetRendererComponent())
        batcher.Add(*static_cast<Renderer*>(component), record.subsetIndex, &channels,
                    record.node->worldMatrix, record.node->transformType);
    else
    {
        // Render receives no matrix, so it has to be set on the way in; the batcher takes it as an
        // argument instead.
        ApplyObjectMatrix(record.node->worldMatrix, record.node->transformType);
        renderer.Render(record.subsetIndex, channels);
    }
}

void SetupLODFadeAndScale(GfxDevice& device, float lodFade, float inverseScale)
{
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().instanceVector.z = lodFade;
    // An exact comparison, so callers must pass this very constant for "no fade"; even 1.0 turns
    // the keyword on. The keyword set is global and outlives the draw, which is why the other
    // branch has to switch it off.
    if (lodFade != kNoLODFade)
        GlobalShaderKeywordSet().Enable(LODFadeKeyword());
    else
        GlobalShaderKeywordSet().Disable(LODFadeKeyword());
}
