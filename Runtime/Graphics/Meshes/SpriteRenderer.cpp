#include "Runtime/Graphics/Meshes/SpriteRenderer.h"

#include "Runtime/GfxDevice/VertexTransform.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/AnimationBindings.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/DrawBatcher.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

static_assert(sizeof(SpriteVertex) == 20, "the device's sprite writer reads 20-byte vertices");

namespace
{
// Lets animation curves switch the sprite: the one object-reference attribute "m_Sprite".
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override
    {
        static_cast<SpriteRenderer*>(bound.targetObject)->SetSprite(instanceID);
    }
    int32_t GetPPtrValue(const BoundCurve& bound) const override
    {
        return static_cast<const SpriteRenderer*>(bound.targetObject)->GetSprite();
    }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve) const override
    {
        return isPPtrCurve && attribute == "m_Sprite";
    }
    // The curve's values are sprites.
    int32_t GetValueKind() const override { return ClassID::Sprite; }
};

// Main thread: written only at class set-up and cleanup (and by the graphics start-up).
int32_t g_DefaultSpriteMaterial = 0;
SpriteRendererAnimationBinding* g_Binding = nullptr;
// The sprite records of a batch flush, kept between flushes so that steady frames allocate
// nothing; freed with the class.
dynamic_array<DynamicBatchSpriteRecord>* g_SpriteRecords = nullptr;

dynamic_array<DynamicBatchSpriteRecord>& SpriteRecords()
{
    if (g_SpriteRecords == nullptr)
        g_SpriteRecords = VEXEL_NEW(dynamic_array<DynamicBatchSpriteRecord>, kMemRenderer, kMemRenderer);
    return *g_SpriteRecords;
}

FastPropertyName InternedName(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// Interned once, on first use.
FastPropertyName MainTexName()
{
    static const FastPropertyName name = InternedName("_MainTex");
    return name;
}

FastPropertyName MainTexTexelSizeName()
{
    static const FastPropertyName name = InternedName("_MainTex_TexelSize");
    return name;
}

} // namespace

SpriteRenderer::SpriteRenderer(MemoryLabel label) : Renderer(kRendererSprite, label)
{
    SetCastShadows(false);
    SetReceiveShadows(false);
}

SpriteRenderer::~SpriteRenderer()
{
    m_SpriteLink.node.RemoveFromList();
}

void SpriteRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Register(&LoadDefaultSpriteMaterial);
    if (g_Binding == nullptr)
    {
        g_Binding = VEXEL_NEW(SpriteRendererAnimationBinding, kMemRenderer);
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kBindingType, g_Binding);
    }
}

void SpriteRenderer::CleanupClass()
{
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Unregister(&LoadDefaultSpriteMaterial);
    if (g_Binding != nullptr)
    {
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kBindingType, nullptr);
        VEXEL_DELETE(g_Binding, kMemRenderer);
        g_Binding = nullptr;
    }
    VEXEL_DELETE(g_SpriteRecords, kMemRenderer);
    g_SpriteRecords = nullptr;
    g_DefaultSpriteMaterial = 0;
}

void SpriteRenderer::LoadDefaultSpriteMaterial()
{
    Object* material = GetBuiltinResourceTable().GetResource(ClassID::Material, "Sprites-Default.mat");
    g_DefaultSpriteMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

int32_t SpriteRenderer::GetDefaultSpriteMaterial()
{
    return g_DefaultSpriteMaterial;
}

void SpriteRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    MarkSceneNodeDirty();
    UpdateMainTexProperties();
}

void SpriteRenderer::ResetWithScripts()
{
    SetMaterialCount(1);
    SetMaterial(g_DefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(int32_t sprite)
{
    if (sprite == m_Sprite.GetInstanceID())
        return;
    m_Sprite = PPtr<Sprite>(sprite);
    MarkSceneNodeDirty();
    UpdateMainTexProperties();
}

Sprite* SpriteRenderer::ResolveSprite() const
{
    Object* object = InstanceIDToObject(m_Sprite.GetInstanceID());
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::Sprite
               ? static_cast<Sprite*>(object)
               : nullptr;
}

void SpriteRenderer::HandleTransformChanged(Object* receiver, int32_t, MessageData&)
{
    // The sprite's box is in the renderer's own space: a move leaves it.
    static_cast<SpriteRenderer*>(receiver)->MarkWorldPlacementDirty();
}

void SpriteRenderer::HandleSpriteNotification(void* user, int32_t notification)
{
    if (notification != kSpriteUserDeleted)
        return;
    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(user);
    renderer.m_CheckedSprite = nullptr;
    renderer.m_CheckedSpriteValid = false;
    renderer.MarkSceneNodeDirty();
}

const Sprite* SpriteRenderer::CheckSprite() const
{
    Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return nullptr;
    if (sprite != m_CheckedSprite)
    {
        // Checked once per sprite object: the draws then trust the indices.
        const SpriteRenderData& data = sprite->GetRenderData();
        const size_t vertexCount = data.vertices.size();
        bool valid = true;
        for (uint16_t index : data.indices)
            valid = valid && index < vertexCount;
        if (!valid)
            ErrorStringObject(core::string("Sprite \"") + sprite->GetName() +
                                  "\" has indices past its vertices and is not drawn",
                              GetInstanceID());
        m_SpriteLink.node.RemoveFromList();
        sprite->AddUser(m_SpriteLink);
        m_CheckedSprite = sprite;
        m_CheckedSpriteValid = valid;
    }
    m_CheckedSpriteID = m_Sprite.GetInstanceID();
    return m_CheckedSpriteValid ? sprite : nullptr;
}

SpriteRenderer::GeometrySize SpriteRenderer::GetGeometrySize() const
{
    const Sprite* sprite = GetDrawableSprite();
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return {};
    const SpriteRenderData& data = sprite->GetRenderData();
    return {static_cast<uint32_t>(data.indices.size()), static_cast<uint32_t>(data.vertices.size())};
}

ColorRGBA32 SpriteRenderer::GetDrawColor32(bool linearSpace) const
{
    ColorRGBAf color = m_Color;
    if (linearSpace)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    return ToColorRGBA32(color);
}

void SpriteRenderer::UpdateMainTexProperties()
{
    const Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return;
    MaterialPropertyBlock& block = GetOrCreateCustomProperties();
    const Texture* texture = ResolveTexture(PPtr<Texture>(sprite->GetTexturePPtr().GetInstanceID()));
    TextureID textureID = 0;
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr)
    {
        textureID = texture->GetTextureID();
        const Vector2f texel = texture->GetTexelSize();
        texelSize[0] = texel.x;
        texelSize[1] = texel.y;
        texelSize[2] = static_cast<float>(texture->GetDataWidth());
        texelSize[3] = static_cast<float>(texture->GetDataHeight());
    }
    block.ReplaceOrAddTexture(MainTexName(), 2, textureID);
    block.ReplaceOrAddVector(MainTexTexelSizeName(), texelSize);
    UpdateCustomPropertiesHash();
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetDrawableSprite();
    m_LocalBoxSprite = sprite;
    GetTransformInfoForUpdate().localAABB =
        sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f::zero, Vector3f::zero);
}

void SpriteRenderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    if (IsTransformDirty())
    {
        int32_t type = 0;
        if (const Transform* transform = GetTransformForRendering())
            type = transform->ComputeLocalToWorldMatrix(info.worldMatrix);
        else
            info.worldMatrix.SetIdentity();
        // Sprites are drawn through the full matrix: never the uniform-scale shortcut.
        info.transformType = (type & ~3) | kNonUniformScaleTransform;
        info.invScale = 1.0f;
    }
    // A sprite that resolves only now (or another behind the same reference) gives a new box
    // even when nothing marked the bounds.
    if (IsBoundsDirty() || GetDrawableSprite() != m_LocalBoxSprite)
        UpdateLocalAABB();
    TransformAABBByCorners(info.localAABB, info.worldMatrix, info.worldAABB);
}

void SpriteRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    const GeometrySize size = GetGeometrySize();
    if (size.indexCount == 0)
        return;
    const SpriteRenderData& data = GetDrawableSprite()->GetRenderData();
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& buffer = device.GetDynamicVBO();
    const uint32_t mask = Sprite::GetVertexChannels(channels.channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!buffer.AcquireChunk(mask, size.vertexCount, size.indexCount, kDrawIndexedTriangles, &vertices,
                             &indices))
        return;
    // The render loop has set the world matrix already: the vertices go as they are.
    if (!TransformSpriteVertexRange(data.vertices.data(), size.vertexCount, Matrix4x4f::identity, mask,
                                    GetDrawColor32(IsLinearProject()), vertices))
    {
        buffer.CommitChunk(0, 0);
        return;
    }
    std::memcpy(indices, data.indices.data(), sizeof(uint16_t) * size.indexCount);
    buffer.CommitChunk(size.vertexCount, size.indexCount);
    ApplyRendererProperties(device, *this);
    buffer.DrawLastChunk(channels);
}

void SpriteRenderer::RenderBatched(const DrawBatchEntry* entries, int32_t count,
                                   const VertexChannelMap& channels)
{
    // One pass over the renderers gathers each drawable sprite's record (its vertex data, its
    // matrix, its packed tint); the device then writes each run from the packed records alone.
    // A run holds at most kMaxBatchIndices records (each has an index at least), and the
    // records of each run start at the front again, so they stay in the cache.
    dynamic_array<DynamicBatchSpriteRecord>& records = SpriteRecords();
    records.resize_uninitialized(std::min<size_t>(static_cast<size_t>(count), kMaxBatchIndices));
    DynamicBatchSpriteRecord* const gathered = records.data();
    const bool linearSpace = IsLinearProject();
    // The sprites of a flush mostly share one tint: its packed colour is reused while the
    // tint keeps the same bytes.
    ColorRGBAf lastTint;
    bool haveTint = false;
    ColorRGBA32 color{};
    int32_t runStart = 0;
    uint32_t recordCount = 0;
    uint32_t indexTotal = 0;
    uint32_t vertexTotal = 0;
    // The renderers lie apart in memory and the pass is the first to touch each: the sprite
    // fields of one some entries ahead are fetched while this one is looked at.
    constexpr int32_t kPrefetchDistance = 16;
    for (int32_t entry = 0; entry < count;)
    {
        if (entry + kPrefetchDistance < count)
        {
            const auto* ahead =
                static_cast<const SpriteRenderer*>(entries[entry + kPrefetchDistance].renderer);
            __builtin_prefetch(&ahead->m_Sprite);
            __builtin_prefetch(&ahead->m_CheckedSpriteValid);
        }
        const SpriteRenderer& renderer = *static_cast<const SpriteRenderer*>(entries[entry].renderer);
        const Sprite* sprite = renderer.GetDrawableSprite();
        if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        {
            // Stays inside the run and adds nothing.
            ++entry;
            continue;
        }
        const SpriteRenderData& data = sprite->GetRenderData();
        const uint32_t indexCount = static_cast<uint32_t>(data.indices.size());
        const uint32_t vertexCount = static_cast<uint32_t>(data.vertices.size());
        const bool fits =
            indexTotal + indexCount <= kMaxBatchIndices && vertexTotal + vertexCount <= kMaxBatchVertices;
        if (!fits && indexTotal != 0)
        {
            // The run ends before this entry, which starts the next one.
            DrawRun(*entries[runStart].renderer, gathered, recordCount, indexTotal, vertexTotal, channels);
            runStart = entry;
            recordCount = 0;
            indexTotal = 0;
            vertexTotal = 0;
            continue;
        }
        const ColorRGBAf& tint = renderer.m_Color;
        if (!haveTint || std::memcmp(&tint, &lastTint, sizeof(ColorRGBAf)) != 0)
        {
            color = renderer.GetDrawColor32(linearSpace);
            lastTint = tint;
            haveTint = true;
        }
        gathered[recordCount++] = {&entries[entry].matrix,
                                   data.vertices.data(),
                                   data.indices.data(),
                                   vertexCount,
                                   indexCount,
                                   color};
        ++entry;
        if (fits)
        {
            indexTotal += indexCount;
            vertexTotal += vertexCount;
            continue;
        }
        // Too large for any run: drawn alone.
        DrawRun(renderer, gathered, 1, indexCount, vertexCount, channels);
        runStart = entry;
        recordCount = 0;
    }
    if (indexTotal != 0)
        DrawRun(*entries[runStart].renderer, gathered, recordCount, indexTotal, vertexTotal, channels);
}

void SpriteRenderer::DrawRun(const Renderer& first, const DynamicBatchSpriteRecord* sprites, uint32_t count,
                             uint32_t indexTotal, uint32_t vertexTotal, const VertexChannelMap& channels)
{
    GfxDevice& device = *GetGfxDevice();
    // Only the first renderer's own properties apply to the merged draw.
    ApplyRendererProperties(device, first);
    const uint32_t mask = Sprite::GetVertexChannels(channels.channelMask);
    if (!device.BeginDynamicBatching(channels, mask, vertexTotal, indexTotal, kPrimitiveTriangles))
        return;
    device.DynamicBatchSprites(sprites, count);
    // The vertices are in world space already.
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
}
