#include "Runtime/Graphics/Meshes/SpriteRenderer.h"

#include "Runtime/GfxDevice/VertexTransform.h"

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

const Sprite* SpriteRenderer::GetDrawableSprite() const
{
    // The checked sprite stands while the reference names it: its deletion clears it.
    if (m_CheckedSprite != nullptr && m_CheckedSpriteID == m_Sprite.GetInstanceID())
        return m_CheckedSpriteValid ? m_CheckedSprite : nullptr;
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
    int32_t runStart = 0;
    uint32_t indexTotal = 0;
    uint32_t vertexTotal = 0;
    // The renderers lie apart in memory and the scan is the first to touch each: the sprite
    // fields of one some entries ahead are fetched while this one is looked at.
    constexpr int32_t kPrefetchDistance = 8;
    for (int32_t entry = 0; entry < count;)
    {
        if (entry + kPrefetchDistance < count)
        {
            const auto* ahead =
                static_cast<const SpriteRenderer*>(entries[entry + kPrefetchDistance].renderer);
            __builtin_prefetch(&ahead->m_Sprite);
            __builtin_prefetch(&ahead->m_CheckedSpriteValid);
        }
        const GeometrySize size =
            static_cast<const SpriteRenderer*>(entries[entry].renderer)->GetGeometrySize();
        if (size.indexCount == 0)
        {
            // Stays inside the run and adds nothing.
            ++entry;
            continue;
        }
        if (indexTotal + size.indexCount <= kMaxBatchIndices &&
            vertexTotal + size.vertexCount <= kMaxBatchVertices)
        {
            indexTotal += size.indexCount;
            vertexTotal += size.vertexCount;
            ++entry;
            continue;
        }
        if (indexTotal != 0)
        {
            // The run ends before this entry, which starts the next one.
            DrawRun(entries + runStart, entry - runStart, indexTotal, vertexTotal, channels);
            runStart = entry;
            indexTotal = 0;
            vertexTotal = 0;
            continue;
        }
        // Too large for any run: drawn alone.
        DrawRun(entries + entry, 1, size.indexCount, size.vertexCount, channels);
        ++entry;
        runStart = entry;
    }
    if (indexTotal != 0 && runStart < count)
        DrawRun(entries + runStart, count - runStart, indexTotal, vertexTotal, channels);
}

void SpriteRenderer::DrawRun(const DrawBatchEntry* entries, int32_t count, uint32_t indexTotal,
                             uint32_t vertexTotal, const VertexChannelMap& channels)
{
    GfxDevice& device = *GetGfxDevice();
    // Only the first renderer's own properties apply to the merged draw.
    ApplyRendererProperties(device, *entries[0].renderer);
    const uint32_t mask = Sprite::GetVertexChannels(channels.channelMask);
    if (!device.BeginDynamicBatching(channels, mask, vertexTotal, indexTotal, kPrimitiveTriangles))
        return;
    const bool linearSpace = IsLinearProject();
    // The sprites of a run mostly share one tint: its packed colour is reused while the tint
    // stays the same.
    const ColorRGBAf* lastTint = nullptr;
    ColorRGBA32 color{};
    for (int32_t entry = 0; entry < count; ++entry)
    {
        const SpriteRenderer& renderer = *static_cast<const SpriteRenderer*>(entries[entry].renderer);
        const Sprite* sprite = renderer.GetDrawableSprite();
        if (sprite == nullptr || sprite->GetRenderData().indices.empty())
            continue;
        const ColorRGBAf& tint = renderer.m_Color;
        if (lastTint == nullptr || tint.r != lastTint->r || tint.g != lastTint->g || tint.b != lastTint->b ||
            tint.a != lastTint->a)
            color = renderer.GetDrawColor32(linearSpace);
        lastTint = &tint;
        const SpriteRenderData& data = sprite->GetRenderData();
        device.DynamicBatchSprite(entries[entry].matrix, data.vertices.data(),
                                  static_cast<uint32_t>(data.vertices.size()), data.indices.data(),
                                  static_cast<uint32_t>(data.indices.size()), color);
    }
    // The vertices are in world space already.
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
}
