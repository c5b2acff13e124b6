/*
 * Exercises the animation bindings that drive a renderer's material slots, its material properties
 * and a skinned mesh's blend shape weights. Each binding comes from the shared registry and works
 * in two stages: GenerateBinding turns an attribute string into a 32-bit key, and BindValue
 * resolves that key against a live object into a BoundValue, which the get and set calls then use.
 * The plain tests cover registration and keys without a scene, while the two fixtures build a
 * renderer to read and write. Registration outlives a single test, so the test that releases the
 * bindings has to restore them in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/RendererAnimationBindings.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
// The pair must already be registered, because the result is dereferenced. The check is an EXPECT
// since gtest's ASSERT macros return void and do not compile in a function that returns a
// reference.
IAnimationBinding& Binding(int32_t classID, int32_t type)
{
    IAnimationBinding* binding = GetAnimationBindingRegistry().Find(classID, type);
    EXPECT_NE(binding, nullptr);
    return *binding;
}

IAnimationBinding& MaterialReferences()
{
    return Binding(ClassID::Renderer, kRendererMaterialReferenceBinding);
}
IAnimationBinding& MaterialProperties()
{
    return Binding(ClassID::Renderer, kRendererMaterialPropertyBinding);
}
IAnimationBinding& BlendShapes()
{
    return Binding(ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding);
}

// The standard CRC-32 of the names (their low 28 bits for material properties).
constexpr uint32_t kColorHash = 0x0daf8b71u;
constexpr uint32_t kMainTexSTHash = 0x0686c589u;
constexpr uint32_t kGlossinessHash = 0x03d467ddu;
// Blend shape keys keep all 32 bits of the CRC, as no component or kind is packed above them; both
// of these have bits set above bit 27.
constexpr uint32_t kSmileCRC = 0xc34b2c0bu;
constexpr uint32_t kFrownCRC = 0x59581d90u;

// A bound value as the registry prepares it before the binding's BindValue.
BoundValue Prepared(IAnimationBinding& binding, Object& target)
{
    BoundValue bound;
    bound.customBinding = &binding;
    bound.targetObject = &target;
    // The ID is stored next to the pointer so that a binding can tell when the two no longer name
    // the same object. targetPtr is left for BindValue to fill.
    bound.targetInstanceID = target.GetInstanceID();
    return bound;
}

// A renderer binding is found by its custom type alone, as the registry binds.
TEST(RendererAnimationBindingTest, EachRendererBindingIsRegisteredUnderItsCustomType)
{
    // Comparing addresses shows that the lookup by type alone and the lookup by class and type
    // reach the same binding object.
    EXPECT_EQ(GetAnimationBindingRegistry().GetBinding(kRendererMaterialReferenceBinding),
              &MaterialReferences());
    EXPECT_EQ(GetAnimationBindingRegistry().GetBinding(kRendererMaterialPropertyBinding),
              &MaterialProperties());
    EXPECT_EQ(GetAnimationBindingRegistry().GetBinding(kBlendShapeWeightBinding), &BlendShapes());
}

TEST(RendererAnimationBindingTest, TheRendererPairIsRegisteredBeforeTheSkinnedOne)
{
    using Key = AnimationBindingRegistry::Key;
    const auto& order = GetAnimationBindingRegistry().GetRegistrationOrder();
    // Gives a key's position in the registration order; a key that is absent gives order.size().
    const auto at = [&](Key key) { return std::find(order.begin(), order.end(), key) - order.begin(); };
    const auto references = at({ClassID::Renderer, kRendererMaterialReferenceBinding});
    const auto properties = at({ClassID::Renderer, kRendererMaterialPropertyBinding});
    const auto shapes = at({ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding});
    // Together with the two checks below, this also proves that all three keys are present: shapes
    // lies before the end, properties before shapes, and references directly before properties.
    ASSERT_LT(shapes, static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_EQ(properties, references + 1);
    EXPECT_LT(properties, shapes);
}

// A released binding leaves no entry behind that would point at freed memory.
TEST(RendererAnimationBindingTest, ReleaseRemovesTheEntriesAndSetUpRestoresThem)
{
    // The registry is shared with the other tests, so everything released here is registered again
    // below, the renderer pair first, which keeps the order that the test above expects.
    ReleaseBlendShapeAnimationBinding();
    ReleaseRendererAnimationBindings();
    EXPECT_EQ(GetAnimationBindingRegistry().Find(ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding),
              nullptr);
    EXPECT_EQ(GetAnimationBindingRegistry().Find(ClassID::Renderer, kRendererMaterialReferenceBinding),
              nullptr);
    EXPECT_EQ(GetAnimationBindingRegistry().Find(ClassID::Renderer, kRendererMaterialPropertyBinding),
              nullptr);
    RegisterRendererAnimationBindings();
    RegisterBlendShapeAnimationBinding();
    // The repeated call is deliberate: registering twice must leave a single entry, which the
    // count at the end confirms.
    RegisterBlendShapeAnimationBinding();
    EXPECT_NE(GetAnimationBindingRegistry().Find(ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding),
              nullptr);
    const auto& order = GetAnimationBindingRegistry().GetRegistrationOrder();
    EXPECT_EQ(
        std::count(order.begin(), order.end(),
                   AnimationBindingRegistry::Key{ClassID::SkinnedMeshRenderer, kBlendShapeWeightBinding}),
        1);
}

// Runs GenerateBinding alone, with no target object, so acceptance depends just on the attribute's
// text and on whether the curve holds object references.
TEST(RendererAnimationBindingTest, AttributesGiveTheirKeysOrAreRefused)
{
    struct Case
    {
        int32_t classID;
        int32_t type;
        const char* attribute;
        // True for a curve of object references, false for a curve of floats. Material slots
        // accept only the former, properties and weights only the latter.
        bool pptr;
        bool accepted;
        // The expected attribute key; it is not compared when the case is refused.
        uint32_t key;
    };
    constexpr int32_t kRenderer = ClassID::Renderer;
    constexpr int32_t kSkinned = ClassID::SkinnedMeshRenderer;
    constexpr int32_t kRefs = kRendererMaterialReferenceBinding;
    constexpr int32_t kProps = kRendererMaterialPropertyBinding;
    constexpr int32_t kShapes = kBlendShapeWeightBinding;
    // A slot's key is its index and a weight's key is the CRC of the channel name. A property key
    // packs the name hash in bits 0 to 27, the component in bits 28 and 29, and the kind in bits
    // 30 and 31 (0 vector, 1 color, 2 float). For "material._Color.a" that is 0x0daf8b71 | 3 << 28
    // | 1 << 30 = 0x7daf8b71. The slot index 99999999999 does not fit in 32 bits and must be
    // refused, not wrapped.
    const Case cases[] = {
        {kRenderer, kRefs, "m_Materials.Array.data[2]", true, true, 2},
        {kRenderer, kRefs, "m_Materials.Array.data[0]", true, true, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[-1]", true, false, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[2]", false, false, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[]", true, false, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[2", true, false, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[2].x", true, false, 0},
        {kRenderer, kRefs, "m_Materials.Array.data[99999999999]", true, false, 0},
        {kRenderer, kRefs, "m_Material.Array.data[2]", true, false, 0},
        {kRenderer, kProps, "material._Color.r", false, true, kColorHash | 0u << 28 | 1u << 30},
        {kRenderer, kProps, "material._Color.a", false, true, kColorHash | 3u << 28 | 1u << 30},
        {kRenderer, kProps, "material._MainTex_ST.z", false, true, kMainTexSTHash | 2u << 28 | 0u << 30},
        {kRenderer, kProps, "material._MainTex_ST.x", false, true, kMainTexSTHash | 0u << 28 | 0u << 30},
        {kRenderer, kProps, "material._Glossiness", false, true, kGlossinessHash | 2u << 30},
        {kRenderer, kProps, "material._Color.q", false, false, 0},
        {kRenderer, kProps, "material._Color.rg", false, false, 0},
        {kRenderer, kProps, "material._MainTex.scale.x", false, false, 0},
        {kRenderer, kProps, "material.[1]._Color.r", false, false, 0},
        {kRenderer, kProps, "material.", false, false, 0},
        {kRenderer, kProps, "_Color.r", false, false, 0},
        {kRenderer, kProps, "material._Color.r", true, false, 0},
        {kSkinned, kShapes, "blendShape.Smile", false, true, kSmileCRC},
        {kSkinned, kShapes, "blendShape.Frown", false, true, kFrownCRC},
        {kSkinned, kShapes, "blendShape.Smile", true, false, 0},
        {kSkinned, kShapes, "BlendShape.Smile", false, false, 0},
        {kSkinned, kShapes, "m_BlendShapeWeights.Array.data[1]", false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        IAnimationBinding& binding = Binding(c.classID, c.type);
        GenericBinding generic;
        // A marker that equals none of the expected keys. Zero would not do, since slot 0 has the
        // key 0 and a refused case could not be told from an accepted one.
        generic.attribute = 0xdeadu;
        EXPECT_EQ(binding.GenerateBinding(c.attribute, c.pptr, generic), c.accepted);
        // A refusal must leave the caller's attribute untouched.
        EXPECT_EQ(generic.attribute, c.accepted ? c.key : 0xdeadu);
    }
}

// A renderer with two shared materials of one shader; the second also has "_Rim".
class RendererBindingTest : public testing::Test
{
protected:
    RendererBindingTest()
        : root(builder.CreateGameObject("Root")),
          renderer(builder.AddComponent<BoxRenderer>(root, ClassID::LineRenderer))
    {
        // The resource tables and the device are in place before the shader and materials are
        // created, and the destructor removes them only after those are deleted.
        CreateBuiltinResourceTables();
        SetGfxDevice(&device);
        shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        // The defaults differ between the components that the tests read, so a wrong component
        // shows up: green is 0.5, blue 0.25, and _Offsets counts 1 to 4.
        shader->SetScript(
            "Shader \"Animated\" {\nProperties {\n    _Color (\"Color\", Color) = (1, 0.5, 0.25, 1)\n"
            "    _Glossiness (\"Gloss\", Float) = 0.25\n    _Offsets (\"Offsets\", Vector) = (1, 2, 3, "
            "4)\n}\n"
            "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } }\n}");
        // The count comes first because SetMaterial is meant to fill existing slots; a write past
        // the count must not add one.
        renderer.SetMaterialCount(2);
        for (int32_t slot = 0; slot < 2; ++slot)
        {
            shared[slot] = Material::CreateMaterial(shader, 0);
            renderer.SetMaterial(shared[slot]->GetInstanceID(), slot);
        }
        // _Rim is not among the shader's properties and is set on the second material only, so
        // reading it shows that the search goes on past the first.
        shared[1]->SetFloat(Name("_Rim"), 0.75f);
    }
    ~RendererBindingTest() override
    {
        // The materials were created from the shader, so they go before it.
        for (Material* material : shared)
            DeleteObject(material);
        DeleteObject(shader);
        Shader::DestroyErrorShaderForm();
        SetGfxDevice(nullptr);
        DestroyBuiltinResourceTables();
    }

    static FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    // The value bound on the renderer; empty when the binding refused it.
    static BoundValue Bind(IAnimationBinding& binding, Object& target, const char* attribute, bool pptr)
    {
        // Takes an attribute through both stages. Callers check targetObject on the result, which
        // is set only when both succeeded.
        GenericBinding generic;
        if (!binding.GenerateBinding(attribute, pptr, generic))
            return BoundValue();
        BoundValue bound = Prepared(binding, target);
        const int32_t type = binding.BindValue(target, generic, bound);
        // The reported type tells the caller which kind of value to supply: materials for slots,
        // floats for properties. A refusal by BindValue fails here, so tests that expect one call
        // BindValue directly.
        EXPECT_EQ(type, &binding == &MaterialReferences() ? ClassID::Material : kBoundValueTypeFloat);
        return type != kBoundValueTypeNone ? bound : BoundValue();
    }

    // Must stay the first member: root and renderer are initialized from it, and members are
    // initialized in the order of their declaration.
    SceneBuilder builder;
    GameObject& root;
    Renderer& renderer;
    NullGfxDevice device;
    // The fixture deletes the shader and the shared materials itself; the renderer refers to the
    // materials by instance ID.
    Shader* shader = nullptr;
    Material* shared[2] = {};
};

TEST_F(RendererBindingTest, MaterialReferencesAreSwappedOnlyWithinTheMaterialCount)
{
    Material* other = Material::CreateMaterial(shader, 0);
    const BoundValue second = Bind(MaterialReferences(), renderer, "m_Materials.Array.data[1]", true);
    ASSERT_EQ(second.targetObject, &renderer);
    EXPECT_EQ(MaterialReferences().GetPPtrValue(second), shared[1]->GetInstanceID());
    MaterialReferences().SetPPtrValue(second, other->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(1), other->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(0), shared[0]->GetInstanceID());

    // Index 2 is one past the last of the two slots. Binding still succeeds, because the range is
    // checked on each read and write: the read gives 0 and the write is dropped without growing
    // the count.
    const BoundValue beyond = Bind(MaterialReferences(), renderer, "m_Materials.Array.data[2]", true);
    ASSERT_EQ(beyond.targetObject, &renderer);
    EXPECT_EQ(MaterialReferences().GetPPtrValue(beyond), 0);
    MaterialReferences().SetPPtrValue(beyond, other->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialCount(), 2);

    // An object that is not a material never lands in a material slot.
    LogCapture log;
    MaterialReferences().SetPPtrValue(second, shader->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(1), other->GetInstanceID());
    EXPECT_TRUE(log.Has("An animated material slot was given an object that is not a material."));
    // Puts the shared material back before the other one is deleted, so that the slot does not
    // keep the ID of a deleted object.
    renderer.SetMaterial(shared[1]->GetInstanceID(), 1);
    DeleteObject(other);
}

TEST_F(RendererBindingTest, PropertySetsWriteTheRenderersBlockAndLeaveTheMaterials)
{
    Name("_MainTex_ST");
    const BoundValue green = Bind(MaterialProperties(), renderer, "material._Color.g", false);
    const BoundValue offsetW = Bind(MaterialProperties(), renderer, "material._Offsets.w", false);
    const BoundValue gloss = Bind(MaterialProperties(), renderer, "material._Glossiness", false);
    for (const BoundValue* bound : {&green, &offsetW, &gloss})
        ASSERT_EQ(bound->targetObject, &renderer);
    // Taken after binding, so that the change seen below comes from the writes alone.
    const uint32_t hashBefore = renderer.GetCustomPropertiesHash();

    MaterialProperties().SetFloatValue(green, 0.125f);
    MaterialProperties().SetFloatValue(offsetW, 9.0f);
    MaterialProperties().SetFloatValue(gloss, 0.5f);

    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    EXPECT_NE(renderer.GetCustomPropertiesHash(), hashBefore);
    ColorRGBAf color;
    ASSERT_TRUE(block->GetColor(Name("_Color"), color));
    EXPECT_EQ(color.g, 0.125f);
    ASSERT_NE(block->GetVector(Name("_Offsets")), nullptr);
    // The component in the key selects the element: w is component 3, hence index 3.
    EXPECT_EQ(block->GetVector(Name("_Offsets"))[3], 9.0f);
    ASSERT_NE(block->GetFloat(Name("_Glossiness")), nullptr);
    EXPECT_EQ(*block->GetFloat(Name("_Glossiness")), 0.5f);
    // The shared materials keep the shader's defaults, since the animated values belong to this
    // renderer and must not show on others that use the same materials.
    for (Material* material : shared)
    {
        EXPECT_EQ(material->GetColor(Name("_Color")).g, 0.5f);
        EXPECT_EQ(material->GetFloat(Name("_Glossiness")), 0.25f);
    }
    EXPECT_EQ(renderer.GetMaterial(0), shared[0]->GetInstanceID());
    // The block now wins over the materials: green reads 0.125 and not the 0.5 that both materials
    // still hold.
    EXPECT_EQ(MaterialProperties().GetFloatValue(green), 0.125f);
    EXPECT_EQ(MaterialProperties().GetFloatValue(offsetW), 9.0f);
    EXPECT_EQ(MaterialProperties().GetFloatValue(gloss), 0.5f);
}

TEST_F(RendererBindingTest, PropertyGetsReadTheBlockThenEachMaterialElseZero)
{
    // Makes the name known beforehand, so that this case covers a known property that no material
    // has, as opposed to a name that was never used.
    Name("_Absent");
    struct Case
    {
        const char* attribute;
        float expected;
    };
    const Case cases[] = {
        {"material._Color.b", 0.25f},    // the first material
        {"material._Offsets.z", 3.0f},   // a vector component
        {"material._Glossiness", 0.25f}, // a float
        {"material._Rim", 0.75f},        // only the second material has it
        {"material._Absent", 0.0f},      // none has it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const BoundValue bound = Bind(MaterialProperties(), renderer, c.attribute, false);
        ASSERT_EQ(bound.targetObject, &renderer);
        EXPECT_EQ(MaterialProperties().GetFloatValue(bound), c.expected);
    }
    // Reading must not create a property block as a side effect.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
}

TEST_F(RendererBindingTest, StaleOrUnknownTargetsAreNeitherBoundNorWritten)
{
    // A property no shader names binds with the unknown-ID marker, and reads and writes nothing.
    const BoundValue unknown = Bind(MaterialProperties(), renderer, "material._NeverNamedAnywhere", false);
    ASSERT_EQ(unknown.targetObject, &renderer);
    // The low 28 bits, where the property would be identified, are all ones. The mask drops the
    // upper four bits, which this check leaves open.
    EXPECT_EQ(unknown.targetPtr & 0x0FFFFFFFu, 0x0FFFFFFFu);
    MaterialProperties().SetFloatValue(unknown, 1.0f);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(MaterialProperties().GetFloatValue(unknown), 0.0f);
    GenericBinding generic;
    ASSERT_TRUE(MaterialProperties().GenerateBinding("material._Glossiness", false, generic));
    BoundValue unbound;
    // A material is not a renderer, so both renderer bindings refuse it, and the value passed in
    // keeps its null target.
    EXPECT_EQ(MaterialProperties().BindValue(*shared[0], generic, unbound), kBoundValueTypeNone);
    EXPECT_EQ(MaterialReferences().BindValue(*shared[0], GenericBinding(), unbound), kBoundValueTypeNone);
    EXPECT_EQ(unbound.targetObject, nullptr);

    // A binding whose renderer went away reads 0 and writes nothing.
    GameObject& other = builder.CreateGameObject("Other");
    Renderer& gone = builder.AddComponent<BoxRenderer>(other, ClassID::LineRenderer);
    const BoundValue stale = Bind(MaterialProperties(), gone, "material._Glossiness", false);
    ASSERT_EQ(stale.targetObject, &gone);
    // Pairs a live renderer's pointer with the instance ID of another, which imitates a binding
    // whose object was replaced at the same address without having to free anything.
    BoundValue moved = stale;
    moved.targetObject = &renderer;
    MaterialProperties().SetFloatValue(moved, 1.0f);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    // The materials of this renderer hold 0.25 for _Glossiness, so a 0 proves that the mismatched
    // ID stopped the read before it reached them.
    EXPECT_EQ(MaterialProperties().GetFloatValue(moved), 0.0f);
}

// A skinned mesh renderer whose mesh has the channels Smile, Frown and Blink.
class BlendShapeBindingTest : public testing::Test
{
protected:
    BlendShapeBindingTest()
    {
        SetGfxDevice(&device);
        mesh = NewMesh();
        // The builder takes over the mesh, which is why the destructor does not delete it.
        builder.Adopt(*mesh);
        for (const char* name : {"Smile", "Frown", "Blink"})
        {
            MeshBlendShapeChannel channel;
            channel.name.AssignCString(name, kMemDefault);
            // Must be the same CRC that GenerateBinding computes from the text after
            // "blendShape.", as channels are matched by hash. The order of the loop fixes the
            // indices: Smile 0, Frown 1, Blink 2.
            channel.nameHash = FinishCRC32(ComputeCRC32(kCRC32Start, name, std::strlen(name)));
            mesh->GetBlendShapeData().channels.push_back(channel);
        }
        GameObject& object = builder.CreateGameObject("Face");
        renderer =
            &static_cast<SkinnedMeshRenderer&>(builder.AddComponent(object, ClassID::SkinnedMeshRenderer));
        renderer->SetMesh(mesh->GetInstanceID());
    }
    ~BlendShapeBindingTest() override { SetGfxDevice(nullptr); }

    // Declared before the builder, so it is destroyed after the builder.
    NullGfxDevice device;
    SceneBuilder builder;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(BlendShapeBindingTest, ChannelsBindByNameHashIntoTheWeightCalls)
{
    GenericBinding generic;
    ASSERT_TRUE(BlendShapes().GenerateBinding("blendShape.Frown", false, generic));
    BoundValue bound = Prepared(BlendShapes(), *renderer);
    ASSERT_EQ(BlendShapes().BindValue(*renderer, generic, bound), kBoundValueTypeFloat);
    // BindValue has replaced the name hash with the index of the matching channel, so later reads
    // and writes need no search.
    EXPECT_EQ(bound.targetPtr, 1u);
    BlendShapes().SetFloatValue(bound, 40.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 40.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(BlendShapes().GetFloatValue(bound), 40.0f);

    BoundValue refused;
    // GenerateBinding accepts any channel name because it only hashes the text; that the mesh has
    // no Wink is found out in BindValue.
    ASSERT_TRUE(BlendShapes().GenerateBinding("blendShape.Wink", false, generic));
    EXPECT_EQ(BlendShapes().BindValue(*renderer, generic, refused), kBoundValueTypeNone);
    ASSERT_TRUE(BlendShapes().GenerateBinding("blendShape.Smile", false, generic));
    EXPECT_EQ(BlendShapes().BindValue(*mesh, generic, refused), kBoundValueTypeNone);
    // Smile is a valid channel, so the refusal below is due to the missing mesh alone.
    renderer->SetMesh(0);
    EXPECT_EQ(BlendShapes().BindValue(*renderer, generic, refused), kBoundValueTypeNone);
    EXPECT_EQ(refused.targetObject, nullptr);
}

TEST_F(BlendShapeBindingTest, SerializedWeightPathsAndChannelNamesConvertBothWays)
{
    struct Case
    {
        const char* path;
        const char* attribute;
    };
    // The mesh has channels 0 to 2, so index 3 is the first one out of range. A path into the
    // weight array whose index is unusable still gives the bare prefix.
    const Case toAttribute[] = {
        {"m_BlendShapeWeights.Array.data[1]", "blendShape.Frown"},
        {"m_BlendShapeWeights.Array.data[0]", "blendShape.Smile"},
        {"m_BlendShapeWeights.Array.data[3]", "blendShape."},
        {"m_BlendShapeWeights.Array.data[-1]", "blendShape."},
        {"m_BlendShapeWeights.Array.data[x]", "blendShape."},
        {"m_Materials.Array.data[1]", ""},
    };
    for (const Case& c : toAttribute)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(std::string(BlendShapes().PropertyPathToAttribute(*renderer, c.path).c_str()), c.attribute);
    }
    // The way back starts from a bound value: "blendShape.Blink" is hashed, bound to channel 2 and
    // written out as data[2].
    const Case toPath[] = {
        {"m_BlendShapeWeights.Array.data[2]", "blendShape.Blink"},
        {"m_BlendShapeWeights.Array.data[0]", "blendShape.Smile"},
    };
    for (const Case& c : toPath)
    {
        SCOPED_TRACE(c.attribute);
        GenericBinding generic;
        ASSERT_TRUE(BlendShapes().GenerateBinding(c.attribute, false, generic));
        BoundValue bound = Prepared(BlendShapes(), *renderer);
        ASSERT_EQ(BlendShapes().BindValue(*renderer, generic, bound), kBoundValueTypeFloat);
        EXPECT_EQ(std::string(BlendShapes().AttributeToPropertyPath(bound).c_str()), c.path);
    }
    // The channel names are reached through a skinned mesh renderer, so any other object, even the
    // mesh itself, gives an empty attribute.
    EXPECT_TRUE(BlendShapes().PropertyPathToAttribute(*mesh, "m_BlendShapeWeights.Array.data[1]").empty());
}
} // namespace
