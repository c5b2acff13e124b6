// Generic bindings resolved by the binding registry on a small hierarchy with the real
// renderer bindings: a skinned mesh renderer with blend shapes, two materials and a property
// block, a sprite renderer, a script behaviour stand-in and an engine component of fields.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/Animation/AnimationBindingRegistry.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Paths and attributes in generic bindings are CRC-32 values of their text, so the tests build
// them with this helper. The length comes from strlen, which keeps the terminating zero out of the
// hash.
uint32_t Hash(const char* text)
{
    return FinishCRC32(ComputeCRC32(kCRC32Start, text, std::strlen(text)));
}

// An engine component whose field hashes lie on both sides of 0x80000000.
class AnimatedFields : public Component
{
public:
    // Borrows the Projector ID. InstallBindingRegistryTestClasses installs this class under it, so
    // AddComponent and the bindings must go on using the same constant.
    static constexpr int32_t kClassID = ClassID::Projector;
    explicit AnimatedFields(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(AnimatedFields)
    int32_t GetClassID() const override { return kClassID; }

    float alpha = 0.0f;
    float speed = 0.0f;
    Vector3f offset;
    bool flag = false;
    // Counts how often the class layout is described. It is static, so it carries over from test
    // to test and has to be zeroed before counting.
    static int s_Described;
};
int AnimatedFields::s_Described = 0;

template <class TransferFunction> void AnimatedFields::Transfer(TransferFunction& transfer)
{
    // Only the type tree instantiation counts. Transfers that read or write values leave the
    // counter alone, so it measures layout descriptions and nothing else.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        ++s_Described;
    Component::Transfer(transfer);
    TRANSFER(alpha);
    TRANSFER(speed);
    TRANSFER(offset);
    TRANSFER(flag);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatedFields)

// A script asset stand-in: only its class and instance ID matter.
class ScriptAsset : public Object
{
public:
    explicit ScriptAsset(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::MonoScript; }
};

// A script behaviour as the registry sees it: its fields live in a separate pinned instance.
class ScriptedBehaviour : public Component
{
public:
    explicit ScriptedBehaviour(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(ScriptedBehaviour)
    int32_t GetClassID() const override { return ClassID::MonoBehaviour; }

    // The values sit in their own allocation, apart from the component, so a bound field's address
    // has to be worked out from the start of this struct. Of the four, only speed is expected to
    // bind.
    struct Instance
    {
        float speed = 0.0f;
        int32_t count = 0;
        uint8_t mode = 0;
        float hidden = 0.0f;
    };
    // Bound values point straight into this allocation, so it must neither be replaced nor freed
    // while a BoundValue for it is in use.
    std::unique_ptr<Instance> instance = std::make_unique<Instance>();
    int32_t scriptID = 0;
    static int s_Described;
};
int ScriptedBehaviour::s_Described = 0;

template <class TransferFunction> void ScriptedBehaviour::Transfer(TransferFunction& transfer)
{
    // Marks a field that animation must leave alone. The field hidden is a float just like speed,
    // yet with this flag it is expected to give -1.
    constexpr TransferMetaFlags kNotAnimatable = 0x800000;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        ++s_Described;
    Component::Transfer(transfer);
    transfer.Transfer(instance->speed, "speed");
    transfer.Transfer(instance->count, "count");
    transfer.Transfer(instance->mode, "mode");
    transfer.Align();
    transfer.Transfer(instance->hidden, "hidden", kNotAnimatable);
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptedBehaviour)

const CurveBindingScriptHooks kScriptHooks{
    // The static_cast has no check behind it. It holds because ScriptedBehaviour is the class
    // installed for ClassID::MonoBehaviour.
    [](const Object& behaviour) { return static_cast<const ScriptedBehaviour&>(behaviour).scriptID; },
    [](const Object& behaviour, const uint8_t*& start, size_t& size)
    {
        // Reports the instance as a start address and a byte size. With no instance it returns
        // false, and the start is null although the size is still filled in.
        const auto& instance = static_cast<const ScriptedBehaviour&>(behaviour).instance;
        start = reinterpret_cast<const uint8_t*>(instance.get());
        size = sizeof(ScriptedBehaviour::Instance);
        return instance != nullptr;
    }};

// Builds a binding from readable text. An empty path becomes 0, which Bind takes as the root
// object. The script reference is not set here, so script bindings need it assigned afterwards.
GenericBinding Binding(int32_t classID, uint8_t customType, const char* path, uint32_t attribute)
{
    GenericBinding binding;
    binding.classID = static_cast<uint16_t>(classID);
    binding.customType = customType;
    binding.path = path[0] == '\0' ? 0u : Hash(path);
    binding.attribute = attribute;
    return binding;
}

class AnimationBindingRegistryTest : public testing::Test
{
protected:
    // Builds Root with children A and S. A carries the skinned renderer, the script behaviour and
    // the engine component, while S carries only the sprite renderer, so a binding aimed at the
    // wrong child finds no component.
    AnimationBindingRegistryTest()
        : root(scene.CreateGameObject("Root")), a(scene.CreateGameObject("A", root)),
          s(scene.CreateGameObject("S", root))
    {
        // The resource tables and the device come before the shader, mesh and renderers. The
        // destructor takes them down last, in reverse order.
        CreateBuiltinResourceTables();
        SetGfxDevice(&device);
        shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        // _Color is the only declared property, and its default red of 1 is what the red binding
        // later reads back.
        shader->SetScript(
            "Shader \"Animated\" {\nProperties {\n    _Color (\"Color\", Color) = (1, 0.5, 0.25, 1)\n"
            "}\nSubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } }\n}");
        mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        scene.Adopt(*mesh);
        // The order matters: Smile becomes channel 0 and Blink channel 1, and a test expects the
        // Blink binding to hold 1. The stored hash must come from the same Hash as the binding's
        // attribute.
        for (const char* name : {"Smile", "Blink"})
        {
            MeshBlendShapeChannel channel;
            channel.name.AssignCString(name, kMemDefault);
            channel.nameHash = Hash(name);
            mesh->GetBlendShapeData().channels.push_back(channel);
        }
        skinned = &static_cast<SkinnedMeshRenderer&>(scene.AddComponent(a, ClassID::SkinnedMeshRenderer));
        skinned->SetMesh(mesh->GetInstanceID());
        skinned->SetMaterialCount(2);
        for (int32_t slot = 0; slot < 2; ++slot)
        {
            materials[slot] = Material::CreateMaterial(shader, 0);
            skinned->SetMaterial(materials[slot]->GetInstanceID(), slot);
        }
        // _Rim is set only on the second material and _Glossiness only in the property block, so
        // reading each one back shows which source answered.
        materials[1]->SetFloat(Name("_Rim"), 0.75f);
        skinned->GetOrCreateCustomProperties().ReplaceOrAddFloat(Name("_Glossiness"), 0.5f);
        sprite = &static_cast<SpriteRenderer&>(scene.AddComponent(s, ClassID::SpriteRenderer));
        script = static_cast<ScriptAsset*>(
            CreateObjectOfClass(ClassID::MonoScript, 0, kMemDefault, kCreateObjectDefault));
        behaviour = &scene.AddComponent<ScriptedBehaviour>(a, ClassID::MonoBehaviour);
        // Script bindings must carry this same instance ID in their script reference, otherwise
        // they resolve to nothing.
        behaviour->scriptID = script->GetInstanceID();
        fields = &scene.AddComponent<AnimatedFields>(a, AnimatedFields::kClassID);
    }
    // The body runs before any member is destroyed, so the scene and its renderers still exist
    // while their materials and shader are deleted, and the device is unset before the device
    // member itself goes.
    ~AnimationBindingRegistryTest() override
    {
        // The registry outlives the fixture, so its field tables are dropped here instead of being
        // carried into the next test.
        GetAnimationBindingRegistry().ClearFieldTables();
        DeleteObject(script);
        for (Material* material : materials)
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
    // The material attribute of a name, as the renderer binding generates it.
    static uint32_t MaterialAttribute(const char* name)
    {
        // Asks the material binding itself to encode the name, so the tests need not repeat its
        // layout. EXPECT is used because gtest's ASSERT macros cannot be used in a function that
        // returns a value; on failure the attribute is whatever the binding was left with.
        GenericBinding generic;
        EXPECT_TRUE(GetAnimationBindingRegistry().GetBinding(22)->GenerateBinding(name, false, generic));
        return generic.attribute;
    }

    // Clears the result first, so a failed bind shows up as an empty BoundValue. Path 0 selects
    // Root and the hash of "S" selects S; every other path falls through to A, including a
    // misspelt one.
    int32_t Bind(const GenericBinding& binding, BoundValue& bound)
    {
        bound = BoundValue();
        Transform* target = binding.path == 0
                                ? root.GetTransform()
                                : (binding.path == Hash("S") ? s.GetTransform() : a.GetTransform());
        return GetAnimationBindingRegistry().BindGeneric(binding, *target, bound);
    }

    // Must stay the first member: members initialise in declaration order, and root, a and s are
    // references obtained by calling into the scene.
    SceneBuilder scene;
    GameObject& root;
    GameObject& a;
    GameObject& s;
    NullGfxDevice device;
    Shader* shader = nullptr;
    Mesh* mesh = nullptr;
    Material* materials[2] = {};
    SkinnedMeshRenderer* skinned = nullptr;
    SpriteRenderer* sprite = nullptr;
    ScriptAsset* script = nullptr;
    ScriptedBehaviour* behaviour = nullptr;
    AnimatedFields* fields = nullptr;
    // Initialised before the constructor body and destroyed after the destructor body, so the
    // hooks are in place for the whole life of the behaviour.
    ScopedHookOverride<CurveBindingScriptHooks> scriptHooks{kScriptHooks};
};

TEST_F(AnimationBindingRegistryTest, EachKindOfBindingResolvesAsTabled)
{
    // Pins the helper to a literal, since the other expectations use only its own output.
    EXPECT_EQ(Hash("m_IsActive"), 0x7c5a22f6u);
    struct Row
    {
        GenericBinding binding;
        // What Bind returns: -1 when nothing resolves, 100001 for the on/off values, 100002 for
        // floats, or a class ID for an object reference such as a material or sprite.
        int32_t type;
        // Compared with targetType. It stays 0 for a binding that failed, and also for the
        // Animator row, which gets a type but no target object.
        int32_t kind;
        const Object* target;
    };
    // Near misses sit beside the rows that resolve. The active flag binds on A but not on the
    // root, and only under the name m_IsActive; offset.y binds as a float, but offset as a whole
    // does not.
    const Row rows[] = {
        {Binding(ClassID::Animator, 8, "A", 5), 100002, 0, nullptr},
        {Binding(ClassID::GameObject, 0, "", Hash("m_IsActive")), -1, 0, nullptr},
        {Binding(ClassID::GameObject, 0, "A", Hash("m_Active")), -1, 0, nullptr},
        {Binding(ClassID::GameObject, 0, "A", Hash("m_IsActive")), 100001, 7, &a},
        {Binding(ClassID::SkinnedMeshRenderer, 20, "A", Hash("Blink")), 100002, 20, skinned},
        {Binding(ClassID::SkinnedMeshRenderer, 20, "A", Hash("Wink")), -1, 0, nullptr},
        {Binding(ClassID::Renderer, 21, "A", 2), ClassID::Material, 21, skinned},
        {Binding(ClassID::Renderer, 22, "A", MaterialAttribute("material._Color.r")), 100002, 22, skinned},
        {Binding(ClassID::SpriteRenderer, 23, "S", 0), ClassID::Sprite, 23, sprite},
        {Binding(ClassID::SpriteRenderer, 23, "A", 0), -1, 0, nullptr},
        // The custom type and the class come apart in data: the sprite binding refuses the
        // skinned renderer that class 25 finds.
        {Binding(ClassID::Renderer, 23, "A", 0), -1, 0, nullptr},
        {Binding(AnimatedFields::kClassID, 0, "A", Hash("offset.y")), 100002, 5, fields},
        {Binding(AnimatedFields::kClassID, 0, "A", Hash("flag")), 100001, 6, fields},
        {Binding(AnimatedFields::kClassID, 0, "A", Hash("offset")), -1, 0, nullptr},
        {Binding(AnimatedFields::kClassID, 0, "S", Hash("flag")), -1, 0, nullptr},
        {Binding(236, 0, "A", Hash("flag")), -1, 0, nullptr},
        {Binding(ClassID::Renderer, 25, "A", 0), -1, 0, nullptr},
    };
    for (const Row& row : rows)
    {
        // The cast makes the one-byte custom type print as a number and not as a character.
        // std::hex comes last, so only the attribute is in hexadecimal.
        SCOPED_TRACE(testing::Message() << row.binding.classID << "/" << int(row.binding.customType) << " "
                                        << std::hex << row.binding.attribute);
        BoundValue bound;
        EXPECT_EQ(Bind(row.binding, bound), row.type);
        EXPECT_EQ(bound.targetType, row.kind);
        EXPECT_EQ(bound.targetObject, row.target);
        EXPECT_EQ(bound.targetInstanceID, row.target != nullptr ? row.target->GetInstanceID() : 0);
        // In these rows, kinds from 20 up are custom bindings, and the kind is also the key they
        // are registered under. Kinds 5, 6 and 7 must leave the pointer null.
        EXPECT_EQ(bound.customBinding,
                  row.kind >= 20 ? GetAnimationBindingRegistry().GetBinding(row.kind) : nullptr);
    }
}

TEST_F(AnimationBindingRegistryTest, CustomBindingsStoreTheirOwnValues)
{
    BoundValue blink;
    ASSERT_EQ(Bind(Binding(ClassID::SkinnedMeshRenderer, 20, "A", Hash("Blink")), blink), 100002);
    EXPECT_EQ(blink.targetPtr, 1u);

    // Material slot 2 of two: nothing is written and nothing read.
    BoundValue slot;
    // Binding succeeds although the renderer has only slots 0 and 1; the out-of-range slot is
    // dealt with when a value is written or read.
    ASSERT_EQ(Bind(Binding(ClassID::Renderer, 21, "A", 2), slot), ClassID::Material);
    EXPECT_EQ(slot.targetPtr, 2u);
    slot.customBinding->SetPPtrValue(slot, materials[0]->GetInstanceID());
    EXPECT_EQ(skinned->GetMaterialCount(), 2);
    EXPECT_EQ(skinned->GetMaterial(1), materials[1]->GetInstanceID());
    EXPECT_EQ(slot.customBinding->GetPPtrValue(slot), 0);

    // The colour type in bits 30-31, component 0, the property's ID in place of the hash.
    BoundValue red;
    ASSERT_EQ(Bind(Binding(ClassID::Renderer, 22, "A", MaterialAttribute("material._Color.r")), red), 100002);
    // Type 1 in bits 30-31 and component 0 below it make the top four bits 0100, so the shift
    // gives 4.
    EXPECT_EQ(red.targetPtr >> 28, 1u << 2);
    EXPECT_EQ(static_cast<int32_t>(red.targetPtr & 0x0FFFFFFFu), Name("_Color").index);

    BoundValue unknown;
    ASSERT_EQ(
        Bind(Binding(ClassID::Renderer, 22, "A", MaterialAttribute("material._NoSuchProperty")), unknown),
        100002);
    // A name that is no known property still binds as a float, with all 28 low bits set in place
    // of a property ID.
    EXPECT_EQ(unknown.targetPtr & 0x0FFFFFFFu, 0x0FFFFFFFu);

    // The block answers first, then the materials in order.
    BoundValue gloss;
    BoundValue rim;
    ASSERT_EQ(Bind(Binding(ClassID::Renderer, 22, "A", MaterialAttribute("material._Glossiness")), gloss),
              100002);
    ASSERT_EQ(Bind(Binding(ClassID::Renderer, 22, "A", MaterialAttribute("material._Rim")), rim), 100002);
    // 0.5 can come only from the block and 0.75 only from the second material, so the lookup has
    // to pass over sources that lack the property. Red falls back to the shader's default.
    EXPECT_EQ(gloss.customBinding->GetFloatValue(gloss), 0.5f);
    EXPECT_EQ(rim.customBinding->GetFloatValue(rim), 0.75f);
    EXPECT_EQ(red.customBinding->GetFloatValue(red), 1.0f);
}

TEST_F(AnimationBindingRegistryTest, ScriptFieldsBindOnlyFloatsAndMarkedBytesInsideTheInstance)
{
    struct Row
    {
        const char* field;
        int32_t type;
        const void* address;
    };
    const Row rows[] = {
        {"speed", 100002, &behaviour->instance->speed},
        {"count", -1, nullptr},
        {"mode", -1, nullptr},
        {"hidden", -1, nullptr},
        {"m_Enabled", -1, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.field);
        GenericBinding binding = Binding(ClassID::MonoBehaviour, 0, "A", Hash(row.field));
        binding.script = PPtr<Object>(script->GetInstanceID());
        BoundValue bound;
        EXPECT_EQ(Bind(binding, bound), row.type);
        // For a plain field targetPtr is the raw address of the value, so it must equal the
        // member's own address, or null when the bind failed.
        EXPECT_EQ(reinterpret_cast<const void*>(bound.targetPtr), row.address);
        EXPECT_EQ(bound.targetObject, row.address != nullptr ? behaviour : nullptr);
    }
    // A reference that names no script binds nothing.
    GenericBinding other = Binding(ClassID::MonoBehaviour, 0, "A", Hash("speed"));
    // The ID belongs to a live game object and the field name is one that binds, so the script
    // reference alone causes the refusal.
    other.script = PPtr<Object>(a.GetInstanceID());
    BoundValue bound;
    EXPECT_EQ(Bind(other, bound), -1);
}

TEST_F(AnimationBindingRegistryTest, FieldTablesAreBuiltOncePerClassAndSearchedByUnsignedHash)
{
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    // Starts from empty tables. The build count is then taken as a baseline, because the check
    // below looks at the difference and not the total.
    registry.ClearFieldTables();
    const int32_t builds = registry.GetFieldTableBuildCount();
    AnimatedFields::s_Described = 0;
    ScriptedBehaviour::s_Described = 0;
    GenericBinding scriptField = Binding(ClassID::MonoBehaviour, 0, "A", Hash("speed"));
    scriptField.script = PPtr<Object>(script->GetInstanceID());
    // Hashes below and above 0x80000000.
    const struct
    {
        const char* field;
        const void* address;
    } engineFields[] = {{"speed", &fields->speed},
                        {"alpha", &fields->alpha},
                        {"offset.z", &fields->offset.z},
                        {"offset.x", &fields->offset.x},
                        {"flag", &fields->flag}};
    // The first pass may build tables and the second has to reuse them. Each pass binds five
    // engine fields and one script field, so twelve binds should cost two builds, one per class.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto& field : engineFields)
        {
            BoundValue bound;
            EXPECT_NE(Bind(Binding(AnimatedFields::kClassID, 0, "A", Hash(field.field)), bound), -1)
                << field.field;
            EXPECT_EQ(reinterpret_cast<const void*>(bound.targetPtr), field.address) << field.field;
        }
        BoundValue bound;
        EXPECT_EQ(Bind(scriptField, bound), 100002);
    }
    EXPECT_EQ(registry.GetFieldTableBuildCount() - builds, 2);
    EXPECT_EQ(AnimatedFields::s_Described, 1);
    EXPECT_EQ(ScriptedBehaviour::s_Described, 1);
}
void InstallBindingRegistryTestClasses()
{
    InstallClassImplementation(AnimatedFields::kClassID, LabelConstructedClass<AnimatedFields>());
    InstallClassImplementation(ClassID::MonoScript, LabelConstructedClass<ScriptAsset>());
    InstallClassImplementation(ClassID::MonoBehaviour, LabelConstructedClass<ScriptedBehaviour>());
}

// The meshes with their textures and materials, and the player settings for the colour space.
constexpr const EngineSubsystem* kRegistryTestRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                        &kShaderAssetsSubsystem, &kMeshesSubsystem};

// Runs once around the whole test program, so the runtime and the installed classes are shared by
// all fixtures.
class RegistryTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kRegistryTestRows, &InstallBindingRegistryTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new RegistryTestEnvironment);
} // namespace
