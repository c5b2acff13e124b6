/*
 * Runs sprite renderers against a null graphics device whose dynamic vertex buffer keeps what each
 * draw asked for and wrote. The fixture builds sprites and renderers. Tests then draw one renderer
 * directly or flush several through the batched path, and read back index counts, vertex bytes and
 * draw counts. Further tests cover the draw colour, the texture in the property block, the default
 * material, the animation binding and the bounds. The buffer's request list and draw count run on
 * through a whole test, so expectations on them depend on the order of the draws before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/GameObjectBounds.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Two owners share the objects: sprites, textures and materials go into owned and are deleted in
// TearDown, while game objects and renderers belong to the scene builder, which is destroyed later
// with the fixture. Renderers therefore outlive the sprites they refer to.
class SpriteRendererTest : public testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override
    {
        // Deletion happens while the device is still installed. A test that deletes one of these
        // objects itself must first take it out of owned, or it would be deleted twice here.
        for (Object* object : owned)
            DeleteObject(object);
        SetGfxDevice(nullptr);
    }

    // A sprite of `indexCount` indices over `vertexCount` vertices (a 1 x 1 quad's box),
    // the indices cycling through the vertices; 0 vertices gives an unfilled sprite.
    Sprite& MakeSprite(uint32_t indexCount, uint32_t vertexCount, uint16_t badIndex = 0)
    {
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        owned.push_back(sprite);
        SpriteRenderData& data = sprite->GetRenderData();
        // The corners come in the order (0,0), (1,0), (0,1), (1,1) and then repeat, so four
        // vertices already span the quad and larger counts only add load, not size.
        for (uint32_t v = 0; v < vertexCount; ++v)
            data.vertices.push_back(SpriteVertex{Vector3f(float(v % 2), float(v / 2 % 2), 0.0f), Vector2f()});
        // Six indices over four vertices become 0, 1, 2, 3, 0, 1. The zero check avoids a modulo
        // by zero for a sprite without vertices.
        for (uint32_t i = 0; i < indexCount; ++i)
            data.indices.push_back(static_cast<uint16_t>(vertexCount != 0 ? i % vertexCount : 0));
        // 0 means that no index is replaced, so a bad index has to be nonzero, and indexCount must
        // then be at least 1 because back() needs an element.
        if (badIndex != 0)
            data.indices.back() = badIndex;
        return *sprite;
    }

    SpriteRenderer& MakeRenderer(Sprite* sprite)
    {
        GameObject& gameObject = builder.CreateGameObject("sprite");
        auto& renderer = builder.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
        // The renderer is given the sprite's instance ID, not a pointer. A null sprite becomes ID
        // 0, which stands for a renderer with nothing to draw.
        renderer.SetSprite(sprite != nullptr ? sprite->GetInstanceID() : 0);
        return renderer;
    }

    // The index counts of the merged draws of one flush, in order.
    std::vector<uint32_t> FlushRuns(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<DrawBatchEntry> entries;
        for (SpriteRenderer* renderer : renderers)
            entries.push_back(DrawBatchEntry{Matrix4x4f::identity, renderer, 0, 0});
        // Requests from earlier flushes and single draws stay in the list, so the size before the
        // call marks where this flush begins. Each later request is one merged draw, and its index
        // capacity is the run's index count.
        const size_t before = device.GetNullDynamicVBO().GetRequests().size();
        SpriteRenderer::RenderBatched(entries.data(), static_cast<int32_t>(entries.size()), channels);
        std::vector<uint32_t> runs;
        const auto& requests = device.GetNullDynamicVBO().GetRequests();
        for (size_t r = before; r < requests.size(); ++r)
            runs.push_back(requests[r].indexCapacity);
        return runs;
    }

    // Declared before the builder so that it is destroyed after it: members go in reverse order,
    // and the renderers held by the scene are gone before the device object is.
    NullGfxDevice device;
    SceneBuilder builder;
    VertexChannelMap channels;
    std::vector<Object*> owned;
};

TEST_F(SpriteRendererTest, BatchedSpritesSplitIntoRunsOfAtMost2048IndicesAnd65535Vertices)
{
    struct Case
    {
        const char* name;
        // Index and vertex counts; 0 indices: a renderer whose sprite does not resolve.
        std::vector<std::pair<uint32_t, uint32_t>> sprites;
        std::vector<uint32_t> runs;
    };
    // In the first case 1000 + 1000 = 2000 fits, but 60 more would make 2060, so the third sprite
    // starts a new run. 1000 + 1048 lands exactly on 2048 and stays whole. The 3000-index sprite
    // exceeds the limit by itself, yet is drawn undivided in its own run, and the 100 and 6 after
    // it merge to 106. In the last case the indices total only 60, but 40000 + 30000 vertices is
    // more than 65535.
    const Case cases[] = {
        {"the third passes 2048", {{1000, 4}, {1000, 4}, {60, 4}}, {2000, 60}},
        {"exactly 2048", {{1000, 4}, {1048, 4}}, {2048}},
        {"a large sprite alone", {{100, 4}, {3000, 4}, {100, 4}, {6, 4}}, {100, 3000, 106}},
        {"an unresolved sprite adds nothing", {{0, 0}, {60, 4}, {0, 0}}, {60}},
        {"vertices end a run", {{30, 40000}, {30, 30000}}, {30, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<SpriteRenderer*> renderers;
        // A pair with 0 indices creates no sprite at all, so that renderer still takes a place
        // among the batch entries while having nothing to contribute.
        for (const auto& [indices, vertices] : c.sprites)
            renderers.push_back(&MakeRenderer(indices != 0 ? &MakeSprite(indices, vertices) : nullptr));
        EXPECT_EQ(FlushRuns(renderers), c.runs);
    }
}

TEST_F(SpriteRendererTest, ASwappedOrDeletedSpriteIsNoLongerDrawn)
{
    Sprite& first = MakeSprite(6, 4);
    Sprite& second = MakeSprite(12, 4);
    SpriteRenderer& renderer = MakeRenderer(&first);
    EXPECT_EQ(FlushRuns({&renderer}), std::vector<uint32_t>{6});
    // The two sprites differ in index count, 6 against 12, so the run length alone tells which one
    // was drawn.
    renderer.SetSprite(second.GetInstanceID());
    EXPECT_EQ(FlushRuns({&renderer}), std::vector<uint32_t>{12});
    // The sprite leaves owned before it is deleted, since TearDown would otherwise delete it
    // again. The renderer is not given a new sprite, so the last flush has to cope with an ID
    // whose object is gone and make no request.
    owned.erase(std::find(owned.begin(), owned.end(), &second));
    DeleteObject(&second);
    EXPECT_TRUE(FlushRuns({&renderer}).empty());
}

// A batched draw reads what it needs of each renderer from a table filled at the renderer's
// first draw: a change since then (tint, sprite, colour space, another order, a renderer
// destroyed and its slot given to another) draws what the renderers hold now.
TEST_F(SpriteRendererTest, BatchedDrawsFollowEachChangeSinceTheLastDraw)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<SpriteRenderer*>&)> change;
    };
    Sprite& quad = MakeSprite(6, 4);
    // It has as many vertices as quad but twice the indices, so swapping it in changes the index
    // total and leaves four colours per renderer in the expectation.
    Sprite& doubled = MakeSprite(12, 4);
    // Holds the linear colour space beyond the lambda that turns it on. A local object there would
    // end before the second flush; this one lasts until the reset at the end of the iteration.
    std::optional<LinearProject> linear;
    const Case cases[] = {
        {"a new tint",
         [](auto& r) {
             r[1]->SetColor(ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f});
         }},
        {"a new sprite", [&](auto& r) { r[0]->SetSprite(doubled.GetInstanceID()); }},
        {"the linear space", [&](auto&) { linear.emplace(); }},
        {"another order", [](auto& r) { std::swap(r[0], r[2]); }},
        {"the first renderer destroyed, a new one drawn in its place",
         [&](auto& r)
         {
             DestroyObjectChecked(r[0]);
             // The old pointer dangles once the renderer is destroyed, so the entry must be
             // replaced before the list is read again.
             r[0] = &MakeRenderer(&quad);
             r[0]->SetColor(ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with three new renderers, so no change carries over from the case
        // before. The third keeps its initial colour, and the first two get colours of their own,
        // which makes a mix-up in order visible.
        std::vector<SpriteRenderer*> renderers{&MakeRenderer(&quad), &MakeRenderer(&quad),
                                               &MakeRenderer(&quad)};
        renderers[0]->SetColor(ColorRGBAf{1.0f, 0.0f, 0.0f, 0.5f});
        renderers[1]->SetColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f});
        // This flush is needed although its result is dropped: it fills the table, so that the
        // change afterwards has older data to replace.
        FlushRuns(renderers);
        c.change(renderers);
        // Each renderer's colour on its four vertices, and its indices.
        std::vector<uint32_t> expected;
        uint32_t indices = 0;
        for (const SpriteRenderer* renderer : renderers)
        {
            // The expectation is built after the change, in the list's current order, from what
            // each renderer reports now. Three quads give 12 colours and 18 indices; with the
            // doubled sprite the indices are 12 + 6 + 6 = 24.
            expected.insert(expected.end(), 4, renderer->GetDrawColor32(IsLinearProject()).rgba);
            indices += renderer->GetGeometrySize().indexCount;
        }
        EXPECT_EQ(FlushRuns(renderers), std::vector<uint32_t>{indices});
        const NullDynamicVBO& buffer = device.GetNullDynamicVBO();
        // Sized from what was written rather than from the expectation, so a wrong vertex count
        // fails the comparison too.
        std::vector<uint32_t> colors(buffer.GetCommittedVertices());
        // A vertex takes 24 bytes and its colour starts after the 12 bytes of position, so vertex
        // 2 has its colour at byte 60. The copy through memcpy avoids reading a byte buffer
        // through a uint32_t pointer.
        for (size_t v = 0; v < colors.size(); ++v)
            std::memcpy(&colors[v], buffer.GetVertices() + 24 * v + 12, 4);
        EXPECT_EQ(colors, expected);
        linear.reset();
    }
}

TEST_F(SpriteRendererTest, ASpriteWithIndicesPastItsVerticesIsRefusedOnceAndDrawsNothing)
{
    LogCapture log;
    // The indices are 0, 1, 2, 3, 0, 9 over four vertices, so only the last one is out of range,
    // and that is enough for the whole sprite to be refused.
    Sprite& bad = MakeSprite(6, 4, 9);
    bad.SetName("broken");
    SpriteRenderer& renderer = MakeRenderer(&bad);
    // The bad sprite goes through the single draw here and the batched draw below. Both must skip
    // it, yet the message may appear only once between them.
    renderer.Render(0, channels);
    EXPECT_EQ(renderer.GetGeometrySize().indexCount, 0u);
    EXPECT_EQ(renderer.GetWorldAABB().m_Extent, Vector3f::zero);
    // A valid quad shares the flush, which shows that the refused sprite drops out without taking
    // its neighbours along. This quad is also the single draw counted at the end.
    EXPECT_TRUE(FlushRuns({&renderer, &MakeRenderer(&MakeSprite(6, 4))}) == std::vector<uint32_t>{6});
    EXPECT_EQ(log.Count("Sprite \"broken\" has indices past its vertices and is not drawn"), 1);
    EXPECT_EQ(device.GetNullDynamicVBO().GetDrawCount(), 1);
}

TEST_F(SpriteRendererTest, ASingleDrawWritesTheSpriteWithTheDrawColourAndKeepsNothingOnRefusal)
{
    SpriteRenderer& renderer = MakeRenderer(&MakeSprite(6, 4));
    renderer.SetColor(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    renderer.Render(0, channels);
    NullDynamicVBO& buffer = device.GetNullDynamicVBO();
    ASSERT_EQ(buffer.GetDrawCount(), 1);
    EXPECT_EQ(buffer.GetRequests().back().channelMask, 0x0Du);
    EXPECT_EQ(buffer.GetCommittedIndices(), 6u);
    // Index 4 of the sequence 0, 1, 2, 3, 0, 1 wraps back to vertex 0.
    EXPECT_EQ(buffer.GetIndices()[4], 0u);
    // Position (12 bytes), then the colour.
    uint32_t color = 0;
    std::memcpy(&color, buffer.GetVertices() + 12, sizeof(color));
    // Opaque red: read as a 32-bit value, red is in the lowest byte and alpha in the highest.
    EXPECT_EQ(color, 0xFF0000FFu);
    // From here on the buffer hands out no space. The count staying at 1 shows that the failed
    // draw is not submitted, and the renderer without a sprite after it adds none either.
    buffer.SetRefusesChunks(true);
    renderer.Render(0, channels);
    EXPECT_EQ(buffer.GetDrawCount(), 1);
    MakeRenderer(nullptr).Render(0, channels);
    EXPECT_EQ(buffer.GetDrawCount(), 1);
}

TEST_F(SpriteRendererTest, TheDrawColourFollowsTheColourSpace)
{
    struct Case
    {
        float value;
        bool linear;
        uint32_t rgba;
    };
    // 0.5 becomes 0x80 in all four bytes. In linear space the colour channels go through the sRGB
    // curve, 0.5 to about 0.214, and 0.214 * 255 rounds to 55 or 0x37, while alpha is not
    // converted and stays 0x80. 1.5 is clamped to 0xFF.
    for (const Case& c :
         {Case{0.5f, false, 0x80808080u}, Case{0.5f, true, 0x80373737u}, Case{1.5f, false, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(c.value);
        SpriteRenderer& renderer = MakeRenderer(nullptr);
        renderer.SetColor(ColorRGBAf{c.value, c.value, c.value, c.value});
        if (c.linear)
        {
            // The linear space lasts only as long as this object, so the colour must be read
            // inside the block, and the next case starts without it.
            LinearProject linear;
            EXPECT_EQ(renderer.GetDrawColor32(IsLinearProject()).rgba, c.rgba);
        }
        else
            EXPECT_EQ(renderer.GetDrawColor32(IsLinearProject()).rgba, c.rgba);
    }
}

TEST_F(SpriteRendererTest, TheSpritesTextureReachesThePropertyBlockOnlyWhenTheSpriteChanges)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemDefault, kCreateObjectDefault));
    owned.push_back(texture);
    ASSERT_TRUE(texture->InitTexture(4, 2, kTexFormatRGBA32, 0, 1));
    Sprite& sprite = MakeSprite(6, 4);
    // The texture has to be in place before the renderer receives the sprite, because setting the
    // sprite is what carries it into the property block.
    sprite.GetRenderData().texture = PPtr<Texture2D>(texture->GetInstanceID());
    SpriteRenderer& renderer = MakeRenderer(&sprite);
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetTexture(Name("_MainTex")), texture->GetTextureID());
    const float* texel = block->GetVector(Name("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    // For the 4 x 2 texture the vector holds 1/4, 1/2, 4 and 2: the reciprocal sizes first, then
    // the sizes.
    EXPECT_EQ(std::vector<float>(texel, texel + 4), (std::vector<float>{0.25f, 0.5f, 4.0f, 2.0f}));
    const uint32_t hash = renderer.GetCustomPropertiesHash();
    EXPECT_NE(hash, 0u);
    // The same sprite again leaves the block and its hash alone.
    const_cast<MaterialPropertyBlock*>(block)->ReplaceOrAddTexture(Name("_MainTex"), 2, 0);
    // The texture entry was just overwritten with 0 as a marker. Had setting the same sprite
    // refilled the block, the real texture ID would be back; the 0 shows that the call returned
    // without touching it.
    renderer.SetSprite(sprite.GetInstanceID());
    EXPECT_EQ(block->GetTexture(Name("_MainTex")), 0u);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), hash);
    // One record for the texture and one for its texel size; the overwrite replaced the first and
    // did not add a third.
    EXPECT_EQ(block->GetRecords().size(), 2u);
}

TEST_F(SpriteRendererTest, NewRenderersGetTheDefaultSpriteMaterialAndNoShadows)
{
    auto* material = CreateObjectOfClass(ClassID::Material, 0, kMemDefault, kCreateObjectDefault);
    owned.push_back(material);
    // Static so that the lambda below can read it without a capture. The ID is assigned separately
    // because a static's initialiser runs only once, and a repeated run of the test creates
    // another material.
    static int32_t s_Material = 0;
    s_Material = material->GetInstanceID();
    CreateBuiltinResourceTables();
    GetBuiltinResourceTable().RegisterResources([](const core::string&, int32_t localID)
                                                { return localID == 10754 ? s_Material : 0; });
    // The event makes the renderer class look up its default material, so the table must exist and
    // have its resources registered before this call.
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Invoke();
    EXPECT_EQ(SpriteRenderer::GetDefaultSpriteMaterial(), s_Material);
    SpriteRenderer& renderer = MakeRenderer(nullptr);
    ASSERT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_EQ(renderer.GetMaterial(0), s_Material);
    EXPECT_FALSE(renderer.GetCastShadows());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    // Without the resource, new renderers keep one empty slot.
    DestroyBuiltinResourceTables();
    // The new table has nothing registered, so loading again must replace the earlier ID with 0
    // rather than keep it. The ID is read after the table is destroyed, so it is held apart from
    // the table.
    CreateBuiltinResourceTables();
    SpriteRenderer::LoadDefaultSpriteMaterial();
    DestroyBuiltinResourceTables();
    EXPECT_EQ(SpriteRenderer::GetDefaultSpriteMaterial(), 0);
    SpriteRenderer& bare = MakeRenderer(nullptr);
    ASSERT_EQ(bare.GetMaterialCount(), 1);
    EXPECT_EQ(bare.GetMaterial(0), 0);
}

TEST_F(SpriteRendererTest, TheAnimationBindingSwitchesOnlyTheSprite)
{
    IAnimationBinding* binding = GetAnimationBindingRegistry().Find(ClassID::SpriteRenderer, 23);
    ASSERT_NE(binding, nullptr);
    GenericBinding generic;
    // 7 is a marker: a refused binding must leave it in place, and the accepted one overwrites it
    // with 0.
    generic.attribute = 7;
    EXPECT_FALSE(binding->GenerateBinding("m_Sprite", false, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_Color", true, generic));
    EXPECT_EQ(generic.attribute, 7u);
    EXPECT_TRUE(binding->GenerateBinding("m_Sprite", true, generic));
    EXPECT_EQ(generic.attribute, 0u);
    SpriteRenderer& renderer = MakeRenderer(nullptr);
    Sprite& sprite = MakeSprite(6, 4);
    BoundValue bound{.targetObject = &renderer, .targetInstanceID = renderer.GetInstanceID()};
    EXPECT_EQ(binding->BindValue(renderer, generic, bound), ClassID::Sprite);
    // The target's own type is checked as well: a sprite passed where a renderer belongs binds to
    // nothing, even with a valid generic binding.
    EXPECT_EQ(binding->BindValue(sprite, generic, bound), kBoundValueTypeNone);
    binding->SetPPtrValue(bound, sprite.GetInstanceID());
    EXPECT_EQ(renderer.GetSprite(), sprite.GetInstanceID());
    EXPECT_EQ(binding->GetPPtrValue(bound), sprite.GetInstanceID());
    // Writing a float has no effect on this binding, so the read gives 0 and not 3.
    binding->SetFloatValue(bound, 3.0f);
    EXPECT_EQ(binding->GetFloatValue(bound), 0.0f);
}

TEST_F(SpriteRendererTest, TheWorldBoxFollowsEachMoveAndTheSpritesGoing)
{
    // A move keeps the local box; the sprite's deletion clears it, and moves after that
    // keep the zero box. Moves in the sprite's plane: the corners' sums stay exact.
    Sprite& sprite = MakeSprite(6, 4);
    // A copy, because the sprite is deleted in the third step and its box is still needed for
    // comparison.
    const AABB spriteBox = sprite.GetBounds();
    SpriteRenderer& renderer = MakeRenderer(&sprite);
    Transform& transform = *renderer.GetGameObject().GetTransform();
    struct Step
    {
        Vector3f position;
        bool deleteSprite;
        bool spriteBox;
    };
    // The third step repeats the position of the second, so the deletion is its only change. The
    // fourth then moves a renderer that has already lost its sprite.
    const Step steps[] = {
        {{5.0f, 0.0f, 0.0f}, false, true},
        {{-2.0f, 3.0f, 0.0f}, false, true},
        {{-2.0f, 3.0f, 0.0f}, true, false},
        {{1.0f, 1.0f, 0.0f}, false, false},
    };
    for (const Step& step : steps)
    {
        transform.SetLocalPosition(step.position);
        if (step.deleteSprite)
        {
            owned.erase(std::find(owned.begin(), owned.end(), &sprite));
            DeleteObject(&sprite);
        }
        const AABB& world = renderer.GetWorldAABB();
        // Without the sprite the box shrinks to a point at the transform's position; it does not
        // fall back to the world origin.
        EXPECT_EQ(world.m_Center, step.position + (step.spriteBox ? spriteBox.m_Center : Vector3f::zero));
        EXPECT_EQ(world.m_Extent, step.spriteBox ? spriteBox.m_Extent : Vector3f::zero);
    }
}

TEST_F(SpriteRendererTest, TheWorldBoxIsTheSpriteBoxThroughEachNewPlacement)
{
    // Moves keep the rotation and scale, which the box's kept corner bound depends on; a
    // rotation, a scale and a return to an earlier placement each change it. Every box is the
    // corners' bound through the transform's matrix.
    Sprite& sprite = MakeSprite(6, 4);
    SpriteRenderer& renderer = MakeRenderer(&sprite);
    Transform& transform = *renderer.GetGameObject().GetTransform();
    struct Step
    {
        Vector3f position;
        Vector3f degrees;
        Vector3f scale;
    };
    // The second, fourth and sixth steps change only the position, so they can reuse what the step
    // before worked out. The third and fifth change the rotation, the fifth also brings a
    // negative, uneven scale, and the last returns to the first step's rotation and scale.
    const Step steps[] = {
        {{5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.3f, -7.1f, 2.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.3f, -7.1f, 2.0f}, {0.0f, 0.0f, 30.0f}, {1.0f, 1.0f, 1.0f}},
        {{1e6f, 0.1f, -3.0f}, {0.0f, 0.0f, 30.0f}, {1.0f, 1.0f, 1.0f}},
        {{1e6f, 0.1f, -3.0f}, {10.0f, 20.0f, 30.0f}, {2.0f, -0.5f, 1.0f}},
        {{-4.0f, 0.1f, -3.0f}, {10.0f, 20.0f, 30.0f}, {2.0f, -0.5f, 1.0f}},
        {{-4.0f, 0.1f, -3.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Step& step : steps)
    {
        transform.SetLocalPosition(step.position);
        transform.SetLocalEulerAngles(step.degrees);
        transform.SetLocalScale(step.scale);
        AABB expected;
        // Computed afresh from the full matrix in each step, so a bound kept from an earlier
        // rotation or scale would show up as a difference.
        TransformAABBByCorners(sprite.GetBounds(), transform.GetLocalToWorldMatrix(), expected);
        const AABB& world = renderer.GetWorldAABB();
        EXPECT_EQ(world.m_Center, expected.m_Center);
        EXPECT_EQ(world.m_Extent, expected.m_Extent);
    }
}

TEST_F(SpriteRendererTest, ALoneSpriteRendererGivesTheWorldSpriteBoxOnly)
{
    SpriteRenderer& renderer = MakeRenderer(&MakeSprite(6, 4));
    // Disabling the renderer does not take it out of the world bounds, which are still expected to
    // match its sprite.
    renderer.SetEnabled(false);
    renderer.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    const AABB spriteBox = static_cast<Sprite*>(InstanceIDToObject(renderer.GetSprite()))->GetBounds();
    AABB world;
    EXPECT_TRUE(GetGameObjectWorldBounds(renderer.GetGameObject(), world));
    EXPECT_EQ(world.m_Center, spriteBox.m_Center + Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.m_Extent, spriteBox.m_Extent);
    // Starts with a nonzero extent, so the zero found afterwards proves that the failed call
    // cleared the output and did not just leave it alone.
    AABB local(Vector3f::one, Vector3f::one);
    EXPECT_FALSE(GetGameObjectLocalBounds(renderer.GetGameObject(), local));
    EXPECT_EQ(local.m_Extent, Vector3f::zero);
}
} // namespace
