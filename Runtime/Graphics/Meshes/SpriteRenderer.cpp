#include "Runtime/Graphics/Meshes/SpriteRenderer.h"

#include "Runtime/GfxDevice/VertexTransform.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Loading/BuiltinResources.h"

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

static_assert(sizeof(SpriteVertex) == 20, "the device's sprite writer reads 20-byte vertices");

namespace
{
// Lets animation curves switch the sprite: the one object-reference attribute "m_Sprite".
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundValue&, float) const override {}
    void SetPPtrValue(const BoundValue& bound, int32_t instanceID) const override
    {
        if (Object* target = GetBoundTarget(bound))
            static_cast<SpriteRenderer*>(target)->SetSprite(instanceID);
    }
    int32_t GetPPtrValue(const BoundValue& bound) const override
    {
        const Object* target = GetBoundTarget(bound);
        return target != nullptr ? static_cast<const SpriteRenderer*>(target)->GetSprite() : 0;
    }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                         GenericBinding& binding) const override
    {
        if (!isPPtrCurve || attribute != "m_Sprite")
            return false;
        binding.attribute = 0;
        return true;
    }
    // The curve's values are sprites.
    int32_t BindValue(Object& target, const GenericBinding&, BoundValue&) const override
    {
        return target.GetClassID() == ClassID::SpriteRenderer ? ClassID::Sprite : kBoundValueTypeNone;
    }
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

// A sprite's vertices and indices, as the device reads them.
struct SpriteGeometry
{
    const SpriteVertex* vertices;
    const uint16_t* indices;
    uint32_t vertexCount;
    uint32_t indexCount;
};

// What a batched draw needs of one sprite renderer, kept apart from the renderer: the
// renderers lie far apart in memory, and reading each costs more than writing its quad. The
// slots are taken in the order the renderers are first drawn, so a draw that meets them in
// that order again walks the slots one after another and reads no renderer.
struct SpriteDrawSlot
{
    const Renderer* renderer;
    // The renderer's drawable sprite; null: ask the renderer (no sprite yet, or a change to
    // its sprite or tint, or to the colour space, since the slot was filled).
    const Sprite* sprite;
    // The tint packed in the colour space of g_DrawSlotsLinear.
    ColorRGBA32 color;
};

// Main thread; a renderer's destructor gives its slot back (the last slot moves into it), and
// CleanupClass detaches the renderers still holding one.
dynamic_array<SpriteDrawSlot>* g_DrawSlots = nullptr;
bool g_DrawSlotsLinear = false;

dynamic_array<SpriteDrawSlot>& DrawSlots()
{
    if (g_DrawSlots == nullptr)
        g_DrawSlots = VEXEL_NEW(dynamic_array<SpriteDrawSlot>, kMemRenderer, kMemRenderer);
    return *g_DrawSlots;
}

SpriteGeometry GeometryOf(const Sprite& sprite)
{
    const SpriteRenderData& data = sprite.GetRenderData();
    return SpriteGeometry{data.vertices.data(), data.indices.data(),
                          static_cast<uint32_t>(data.vertices.size()),
                          static_cast<uint32_t>(data.indices.size())};
}

// Fills `record` field by field: a whole-record copy from a local goes through the stack,
// and reading it back there stalls on the narrower stores just made.
inline void FillRecord(DynamicBatchSpriteRecord& record, const Matrix4x4f& matrix,
                       const SpriteGeometry& geometry, ColorRGBA32 color)
{
    record.matrix = &matrix;
    record.vertices = geometry.vertices;
    record.indices = geometry.indices;
    record.vertexCount = geometry.vertexCount;
    record.indexCount = geometry.indexCount;
    record.color = color;
}

// Records the entries from `entry` on, up to `end`, while each meets its renderer in the next
// slot from `slot` on with `sprite`, of `geometry`. Returns the entries recorded.
int32_t GatherRepeatedSprite(const DrawBatchEntry* entries, int32_t entry, int32_t end,
                             const SpriteDrawSlot* slot, const SpriteDrawSlot* slotsEnd, const Sprite* sprite,
                             const SpriteGeometry geometry, DynamicBatchSpriteRecord* out)
{
    const int32_t first = entry;
    for (; entry < end && slot != slotsEnd && slot->renderer == entries[entry].renderer &&
           slot->sprite == sprite;
         ++entry, ++slot, ++out)
        FillRecord(*out, entries[entry].matrix, geometry, slot->color);
    return entry - first;
}

// Interned once, on first use.
FastPropertyName MainTexName()
{
    static const FastPropertyName name = InternPropertyName("_MainTex");
    return name;
}

FastPropertyName MainTexTexelSizeName()
{
    static const FastPropertyName name = InternPropertyName("_MainTex_TexelSize");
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
    if (m_DrawSlot < 0)
        return;
    dynamic_array<SpriteDrawSlot>& slots = *g_DrawSlots;
    const SpriteDrawSlot& last = slots.back();
    static_cast<const SpriteRenderer*>(last.renderer)->m_DrawSlot = m_DrawSlot;
    slots[static_cast<size_t>(m_DrawSlot)] = last;
    slots.pop_back();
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
    if (g_DrawSlots != nullptr)
    {
        for (const SpriteDrawSlot& slot : *g_DrawSlots)
            static_cast<const SpriteRenderer*>(slot.renderer)->m_DrawSlot = -1;
        VEXEL_DELETE(g_DrawSlots, kMemRenderer);
        g_DrawSlots = nullptr;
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
    // The sprite and the tint may have been read anew.
    ForgetDrawSlot();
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
    ForgetDrawSlot();
    MarkSceneNodeDirty();
    UpdateMainTexProperties();
}

void SpriteRenderer::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    ForgetDrawSlot();
}

void SpriteRenderer::ForgetDrawSlot()
{
    if (m_DrawSlot >= 0)
        (*g_DrawSlots)[static_cast<size_t>(m_DrawSlot)].sprite = nullptr;
}

uint32_t SpriteRenderer::RefreshDrawSlot() const
{
    dynamic_array<SpriteDrawSlot>& slots = DrawSlots();
    if (m_DrawSlot < 0)
    {
        m_DrawSlot = static_cast<int32_t>(slots.size());
        slots.push_back(SpriteDrawSlot{this, nullptr, {}});
    }
    SpriteDrawSlot& slot = slots[static_cast<size_t>(m_DrawSlot)];
    if (slot.sprite == nullptr)
    {
        slot.sprite = GetDrawableSprite();
        if (slot.sprite != nullptr)
            slot.color = GetDrawColor32(g_DrawSlotsLinear);
    }
    return static_cast<uint32_t>(m_DrawSlot);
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
    renderer.ForgetDrawSlot();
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
    TransformAABBByCorners(info.localAABB, info.worldMatrix, info.worldAABB, m_WorldCornerBounds);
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

size_t SpriteRenderer::FindDrawSlot(const DrawBatchEntry* entries, int32_t entry, int32_t count,
                                    size_t expected)
{
    // A renderer met out of its slot's order is read; the renderers some entries ahead are
    // then fetched while this one is looked at, as they are likely out of order too.
    constexpr int32_t kPrefetchDistance = 16;
    const dynamic_array<SpriteDrawSlot>& slots = DrawSlots();
    const Renderer* const renderer = entries[entry].renderer;
    if (expected < slots.size() && slots[expected].renderer == renderer && slots[expected].sprite != nullptr)
        return expected;
    if (entry + kPrefetchDistance < count)
    {
        const auto* ahead = static_cast<const SpriteRenderer*>(entries[entry + kPrefetchDistance].renderer);
        __builtin_prefetch(&ahead->m_Sprite);
        __builtin_prefetch(&ahead->m_DrawSlot);
    }
    return static_cast<const SpriteRenderer*>(renderer)->RefreshDrawSlot();
}

void SpriteRenderer::RenderBatched(const DrawBatchEntry* entries, int32_t count,
                                   const VertexChannelMap& channels)
{
    // One pass over the entries gathers each drawable sprite's record (its vertex data, its
    // matrix, its packed tint) from the renderers' draw slots; the device then writes each
    // run from the packed records alone. A run holds at most kMaxBatchIndices records (each
    // has an index at least), and the records of each run start at the front again, so they
    // stay in the cache.
    dynamic_array<DynamicBatchSpriteRecord>& records = SpriteRecords();
    records.resize_uninitialized(std::min<size_t>(static_cast<size_t>(count), kMaxBatchIndices));
    DynamicBatchSpriteRecord* const gathered = records.data();
    dynamic_array<SpriteDrawSlot>& slots = DrawSlots();
    if (IsLinearProject() != g_DrawSlotsLinear)
    {
        // Every colour is packed again, in the new space.
        g_DrawSlotsLinear = !g_DrawSlotsLinear;
        for (SpriteDrawSlot& slot : slots)
            slot.sprite = nullptr;
    }
    // The geometry of the last sprite seen: the entries mostly share one sprite.
    const Sprite* lastSprite = nullptr;
    SpriteGeometry geometry{};
    // The slot expected for the next entry: the one after the last entry's.
    size_t nextSlot = 0;
    int32_t runStart = 0;
    uint32_t recordCount = 0;
    uint32_t indexTotal = 0;
    uint32_t vertexTotal = 0;
    for (int32_t entry = 0; entry < count;)
    {
        const Renderer* const renderer = entries[entry].renderer;
        const size_t slotIndex = FindDrawSlot(entries, entry, count, nextSlot);
        nextSlot = slotIndex + 1;
        const SpriteDrawSlot& slot = slots[slotIndex];
        if (slot.sprite != lastSprite && slot.sprite != nullptr)
        {
            lastSprite = slot.sprite;
            geometry = GeometryOf(*slot.sprite);
        }
        if (slot.sprite == nullptr || geometry.indexCount == 0)
        {
            // Stays inside the run and adds nothing.
            ++entry;
            continue;
        }
        const uint32_t indexCount = geometry.indexCount;
        const uint32_t vertexCount = geometry.vertexCount;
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
            // The entry is looked at again: its slot is the one expected.
            nextSlot = slotIndex;
            continue;
        }
        FillRecord(gathered[recordCount++], entries[entry].matrix, geometry, slot.color);
        ++entry;
        if (!fits)
        {
            // Too large for any run: drawn alone.
            DrawRun(*renderer, gathered, 1, indexCount, vertexCount, channels);
            runStart = entry;
            recordCount = 0;
            continue;
        }
        indexTotal += indexCount;
        vertexTotal += vertexCount;
        // The entries after it that repeat its sprite in the slots' order, as many as the
        // run has room for, go in without the checks above.
        const uint32_t room = std::min((kMaxBatchIndices - indexTotal) / indexCount,
                                       (kMaxBatchVertices - vertexTotal) / vertexCount);
        const int32_t end =
            count - entry > static_cast<int32_t>(room) ? entry + static_cast<int32_t>(room) : count;
        const uint32_t repeats = static_cast<uint32_t>(
            GatherRepeatedSprite(entries, entry, end, slots.data() + nextSlot, slots.data() + slots.size(),
                                 lastSprite, geometry, gathered + recordCount));
        entry += static_cast<int32_t>(repeats);
        nextSlot += repeats;
        recordCount += repeats;
        indexTotal += repeats * indexCount;
        vertexTotal += repeats * vertexCount;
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
