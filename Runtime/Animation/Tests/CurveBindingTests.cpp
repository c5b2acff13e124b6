/*
 * Checks how a curve's identity (path, class, attribute and script) is numbered in a table, bound
 * to a target in a scene and written through. Identity builds the hashed IDs; the table tests
 * insert them directly, while Bind hands them to the curve binder together with the root of a
 * small hierarchy. The test components describe their fields in Transfer, under the names the
 * curves use as attributes, and hook tables answer for materials, blend shapes and script
 * instances. The hash function and the hooks are shared state, so the tests replace them through
 * objects that last for one scope.
 */
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// The hash is computed here with whatever hash function is set at that moment, so a HashSeam has
// to exist before the call.
CurveID Identity(const char* path, int32_t classID, const char* attribute, const Object* script = nullptr)
{
    CurveID id(path, classID, attribute, script, 0);
    id.ComputeHash();
    return id;
}

// Swaps the hash function for the lifetime of the object. The end sets it to null and does not
// bring back an earlier one, so two of these should not be nested.
struct HashSeam
{
    explicit HashSeam(CurveIDHashFunction function) { SetCurveIDHashFunction(function); }
    ~HashSeam() { SetCurveIDHashFunction(nullptr); }
};

TEST(CurveIDTable, IdentitiesAreNumberedInFirstInsertionOrderAndSharedAcrossClips)
{
    // A second clip's copies of the texts: the identity compares text, not pointers.
    const std::string secondPath = "A";
    const std::string secondAttribute = "m_LocalPosition";
    // A made-up address: the table needs the script pointer only as a value that tells identities
    // apart, so no object has to exist behind it.
    const Object* script = reinterpret_cast<const Object*>(uintptr_t{0x1000});
    struct Row
    {
        CurveID id;
        int32_t index;
    };
    // Changing the class or the script alone makes a new identity, and a null script differs from
    // a set one. A repeat returns the number it was given first and uses up none, so the rows
    // after it go on without a gap.
    const Row rows[] = {
        {Identity("A", ClassID::Transform, "m_LocalPosition"), 0},
        {Identity("A", ClassID::Transform, "m_LocalRotation"), 1},
        {Identity(secondPath.c_str(), ClassID::Transform, secondAttribute.c_str()), 0},
        {Identity("A", ClassID::GameObject, "m_LocalPosition"), 2},
        {Identity("A", ClassID::MonoBehaviour, "speed", script), 3},
        {Identity("A", ClassID::MonoBehaviour, "speed", nullptr), 4},
        {Identity("A", ClassID::MonoBehaviour, "speed", script), 3},
    };
    CurveIDLookup table;
    InitCurveIDTable(table);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(InsertCurveID(table, rows[i].id), rows[i].index) << "row " << i;
    // Seven insertions, of which rows 2 and 6 repeat rows 0 and 4.
    EXPECT_EQ(table.size(), 5u);
}

TEST(CurveIDTable, IdentitiesHashingToTheReservedKeysAreStoredAsTwoAndStayDistinct)
{
    for (uint32_t reserved : {0u, 1u})
    {
        // Static because the hash function is a plain function pointer: the lambda may not
        // capture, but it can read a static. The assignment below is separate so that it runs on
        // each pass.
        static uint32_t s_Reserved;
        s_Reserved = reserved;
        HashSeam seam([](const char*, const char*) { return s_Reserved; });
        CurveIDLookup table;
        InitCurveIDTable(table);
        // With one hash for all three, only the comparison of the texts can keep "A" and "B" apart
        // and find "A" again.
        EXPECT_EQ(InsertCurveID(table, Identity("A", ClassID::Transform, "m_LocalPosition")), 0);
        EXPECT_EQ(InsertCurveID(table, Identity("B", ClassID::Transform, "m_LocalPosition")), 1);
        EXPECT_EQ(InsertCurveID(table, Identity("A", ClassID::Transform, "m_LocalPosition")), 0);
        for (const auto& entry : table)
            EXPECT_EQ(entry.first.hash, 2u) << "reserved " << reserved;
    }
}

class Sprite;
} // namespace

// Names the type behind PPtr<Sprite>, while Sprite itself is only declared. A specialisation has
// to stand in the namespace of its template, so the unnamed namespace closes before it and opens
// again after it.
template <> struct PPtrClassName<Sprite>
{
    static const char* Get() { return "Sprite"; }
};

namespace
{
// An engine component with one field of each type the binder knows or refuses.
class AnimatedFields : public Component
{
public:
    // An engine class ID used for the test class; InstallCurveBindingTestClasses attaches the
    // class to it.
    static constexpr int32_t kClassID = ClassID::Pipeline;
    explicit AnimatedFields(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(AnimatedFields)
    int32_t GetClassID() const override { return kClassID; }
    // Records each call, so that a test can count the notifications as well as see their mode.
    void PostLoad(int32_t mode) override { postLoads.push_back(mode); }

    float speed = 0.0f;
    bool flag = false;
    int32_t count = 0;
    uint8_t mode = 0;
    PPtr<Sprite> icon;
    std::vector<int32_t> postLoads;
};

// The strings are the attribute names the tests bind by, and the type of each field decides its
// kind: a float and a bool bind, while the plain int "count" is refused.
template <class TransferFunction> void AnimatedFields::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kTruthByte = 0x100;
    Component::Transfer(transfer);
    transfer.Transfer(speed, "speed");
    transfer.Transfer(flag, "flag");
    transfer.Align();
    transfer.Transfer(count, "count");
    // The flag makes the difference for this byte: with it, the tests expect the field to bind as
    // a bool.
    transfer.Transfer(mode, "mode", kTruthByte);
    transfer.Align();
    // The member itself is transferred, so the bound address is that of the field, unlike in
    // TestScriptBehaviour.
    transfer.Transfer(icon, "icon");
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatedFields)

// A skinned renderer as the binder sees it through the renderer hooks: shared materials, the
// renderer's own copies made on the first write, and its mesh's blend-shape channels.
class TestSkinnedRenderer : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::SkinnedMeshRenderer;
    explicit TestSkinnedRenderer(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(TestSkinnedRenderer)
    int32_t GetClassID() const override { return kClassID; }

    // Property -> value: component 0-3 of a colour or texture placement, 4 for a float.
    using TestMaterial = std::map<std::pair<int32_t, int32_t>, float>;
    // Two materials, so 0 and 1 are valid indices and 2 is the first that a write refuses.
    std::vector<TestMaterial> shared = std::vector<TestMaterial>(2);
    std::vector<TestMaterial> own;
    // A channel's place in this list is its index, "Smile" 0 and "Blink" 1, and the same index
    // selects its weight below, so both lists need the same length.
    std::vector<std::string> channels{"Smile", "Blink"};
    std::vector<float> weights = std::vector<float>(2, 0.0f);
};

template <class TransferFunction> void TestSkinnedRenderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(TestSkinnedRenderer)

// A script behaviour as the binder sees it: its fields live in a separate (pinned) instance,
// outside the behaviour object, and the reference field is transferred from a copy.
class TestScriptBehaviour : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::MonoBehaviour;
    explicit TestScriptBehaviour(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(TestScriptBehaviour)
    int32_t GetClassID() const override { return kClassID; }

    // speed has to stay ahead of flag: one test ends the instance's bytes where flag begins and
    // still expects speed to bind.
    struct Instance
    {
        float speed = 0.0f;
        bool flag = false;
        uint8_t mode = 0;
        int32_t count = 0;
        PPtr<Sprite> icon;
    };
    std::unique_ptr<Instance> instance = std::make_unique<Instance>();
    // The instance ID of the script it runs.
    int32_t scriptID = 0;
};

template <class TransferFunction> void TestScriptBehaviour::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kTruthByte = 0x100;
    Component::Transfer(transfer);
    transfer.Transfer(instance->speed, "speed");
    transfer.Transfer(instance->flag, "flag");
    transfer.Transfer(instance->mode, "mode", kTruthByte);
    transfer.Align();
    transfer.Transfer(instance->count, "count");
    // The transfer sees the address of this local, which is gone when the function returns. That
    // is why the tests expect the field to bind its kind with a null address.
    PPtr<Sprite> icon = instance->icon;
    transfer.Transfer(icon, "icon");
}

IMPLEMENT_OBJECT_SERIALIZE(TestScriptBehaviour)

const char* const kTestProperties[] = {"_Color", "_MainTex", "_Glossiness"};

// Filled by position: property name to ID, material write, channel name to index, weight write.
// The lookups answer -1 for an unknown name, and the writes return false and change nothing for an
// index out of range. The casts rely on the object being a TestSkinnedRenderer.
const CurveBindingRendererHooks kTestRendererHooks = {
    [](const char* name) -> int32_t
    {
        // Gives _Color 100, _MainTex 101 and _Glossiness 102, the IDs that the expected rows spell
        // out. The bound of 3 is the length of kTestProperties.
        for (int32_t i = 0; i < 3; ++i)
            if (std::string(name) == kTestProperties[i])
                return 100 + i;
        return -1;
    },
    [](Object& object, uintptr_t index, uint32_t kind, int32_t property, int32_t component, float value)
    {
        auto& renderer = static_cast<TestSkinnedRenderer&>(object);
        // Tested before the copy below, so a refused write does not create the renderer's own
        // materials. The index is unsigned, so one test covers both ends.
        if (index >= renderer.shared.size())
            return false;
        // Copies the whole list at once, which makes the index checked against shared valid for
        // own too.
        if (renderer.own.empty())
            renderer.own = renderer.shared;
        // A float is stored under component 4, out of the way of components 0 to 3 of a colour or
        // placement.
        renderer.own[index][{property, kind == kBindMaterialFloat ? 4 : component}] = value;
        return true;
    },
    [](Object& object, const char* channel) -> int32_t
    {
        const auto& channels = static_cast<TestSkinnedRenderer&>(object).channels;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i] == channel)
                return static_cast<int32_t>(i);
        return -1;
    },
    [](Object& object, int32_t index, float weight)
    {
        auto& weights = static_cast<TestSkinnedRenderer&>(object).weights;
        if (index < 0 || static_cast<size_t>(index) >= weights.size())
            return false;
        weights[static_cast<size_t>(index)] = weight;
        return true;
    },
};
} // namespace

// Registers the three classes under their IDs. This belongs before the first CurveBindingTest is
// constructed, because the fixture adds its components by those IDs.
void InstallCurveBindingTestClasses()
{
    InstallClassImplementation(AnimatedFields::kClassID, LabelConstructedClass<AnimatedFields>());
    InstallClassImplementation(TestSkinnedRenderer::kClassID, LabelConstructedClass<TestSkinnedRenderer>());
    InstallClassImplementation(TestScriptBehaviour::kClassID, LabelConstructedClass<TestScriptBehaviour>());
}

namespace
{
// Root with child "A" (animated fields) and grandchild "A/B".
class CurveBindingTest : public testing::Test
{
protected:
    CurveBindingTest()
        : root(scene.CreateGameObject("Root")), a(scene.CreateGameObject("A", root)),
          b(scene.CreateGameObject("B", a)),
          fields(scene.AddComponent<AnimatedFields>(a, AnimatedFields::kClassID)),
          renderer(scene.AddComponent<TestSkinnedRenderer>(a, TestSkinnedRenderer::kClassID))
    {
    }

    // The path is followed from the root: "" is the root itself, "A" its child. The root is given
    // neither test component, which is how the tests get a target that exists but lacks the class.
    BoundCurve Bind(int32_t classID, const char* path, const char* attribute, const Object* script = nullptr)
    {
        BoundCurve bound;
        GetCurveBinder().BindCurve(Identity(path, classID, attribute, script), bound, *root.GetTransform());
        return bound;
    }

    // Members are initialised in the order they are declared, not in that of the initialiser list.
    // The references below come out of the scene, so it has to stay first; it is also destroyed
    // last.
    SceneBuilder scene;
    GameObject& root;
    GameObject& a;
    GameObject& b;
    AnimatedFields& fields;
    TestSkinnedRenderer& renderer;
    ScopedHookOverride<CurveBindingRendererHooks> rendererHooks{kTestRendererHooks};
};

TEST_F(CurveBindingTest, TargetsResolveToTheirKindAndAddress)
{
    Transform& transform = *a.GetTransform();
    struct Row
    {
        int32_t classID;
        const char* path;
        const char* attribute;
        uint32_t kind;
        const void* address;
    };
    // A whole vector has a kind of its own, while one component is a plain float inside that
    // vector. The unbound rows fail for different reasons: a position has no w, "count" is an int,
    // the root has no AnimatedFields, and there is no child called "missing". "A/B/.." climbs back
    // from B to A, so it gives A's scale.
    const Row rows[] = {
        {ClassID::GameObject, "A", "m_IsActive", kBindGameObjectActive, &a},
        {ClassID::Transform, "A", "m_LocalPosition", kBindTransformPosition, &transform.GetLocalPosition()},
        {ClassID::Transform, "A", "m_LocalRotation", kBindTransformRotation, &transform.GetLocalRotation()},
        {ClassID::Transform, "A", "m_LocalScale", kBindTransformScale, &transform.GetLocalScale()},
        {ClassID::Transform, "A", "m_LocalPosition.x", kBindFloat, &transform.GetLocalPosition().x},
        {ClassID::Transform, "A", "m_LocalPosition.w", kUnbound, nullptr},
        {AnimatedFields::kClassID, "A", "speed", kBindFloat, &fields.speed},
        {AnimatedFields::kClassID, "A", "flag", kBindFloatToBool, &fields.flag},
        {AnimatedFields::kClassID, "A", "mode", kBindFloatToBool, &fields.mode},
        {AnimatedFields::kClassID, "A", "count", kUnbound, nullptr},
        {AnimatedFields::kClassID, "A", "icon", kBindSpritePPtr, &fields.icon},
        {AnimatedFields::kClassID, "", "speed", kUnbound, nullptr},
        {ClassID::Transform, "missing/B", "m_LocalPosition", kUnbound, nullptr},
        {ClassID::Transform, "A/B/..", "m_LocalScale", kBindTransformScale, &transform.GetLocalScale()},
    };
    for (const Row& row : rows)
    {
        const BoundCurve bound = Bind(row.classID, row.path, row.attribute);
        SCOPED_TRACE(std::string(row.path) + " " + row.attribute);
        EXPECT_EQ(bound.targetType, row.kind);
        EXPECT_EQ(reinterpret_cast<const void*>(bound.targetPtr), row.address);
        if (row.kind != kUnbound)
            EXPECT_NE(bound.targetInstanceID, 0);
        else
            EXPECT_EQ(bound.targetObject, nullptr);
    }
}

TEST_F(CurveBindingTest, BindCurvesFillsEveryIndexKeepsStateMasksAndListsOnlyTheTopmostTransforms)
{
    const char* const attributes[] = {"m_LocalPosition", "m_LocalRotation", "m_LocalScale"};
    const int32_t masks[] = {kPositionChanged, kRotationChanged, kScaleChanged};
    for (int i = 0; i < 3; ++i)
    {
        CurveIDLookup table;
        InitCurveIDTable(table);
        // The grandchild goes in before its parent, so B's transform is met first and still has to
        // be left out of the list once A is there.
        InsertCurveID(table, Identity("A/B", ClassID::Transform, attributes[i]));
        InsertCurveID(table, Identity("missing", ClassID::Transform, "m_LocalPosition"));
        InsertCurveID(table, Identity("A", ClassID::Transform, attributes[i]));
        BoundCurves bound(kMemAnimation);
        // Sized to the table beforehand: entry i receives the curve numbered i.
        bound.resize_initialized(3);
        // A mark on the entry whose curve will not bind, to show that binding leaves the state
        // mask alone even then.
        bound[1].stateMask = 0x5;
        BoundTransforms transforms;
        GetCurveBinder().BindCurves(table, *root.GetTransform(), bound, transforms);

        ASSERT_EQ(bound.size(), 3u);
        EXPECT_EQ(bound[0].targetObject, b.GetTransform());
        EXPECT_EQ(bound[1].targetType, kUnbound);
        EXPECT_EQ(bound[1].stateMask, 0x5u);
        EXPECT_EQ(bound[2].targetObject, a.GetTransform());
        // B lies below A, so A alone stands for both.
        ASSERT_EQ(transforms.affected.size(), 1u);
        EXPECT_EQ(transforms.affected[0], a.GetTransform());
        // The missing curve names a position, yet the rotation and scale rounds expect their own
        // bit only: a curve that stays unbound adds nothing to the mask.
        EXPECT_EQ(transforms.changeMask, masks[i]);
    }
}

TEST_F(CurveBindingTest, FloatWritesFollowTheKind)
{
    struct Row
    {
        int32_t classID;
        const char* attribute;
        float value;
        bool written;
    };
    // The last column tells whether the write was accepted, not whether the target became true:
    // 0.0005 is accepted and switches the object off. One float cannot fill a reference or a whole
    // vector, so those rows return false.
    const Row rows[] = {
        {ClassID::GameObject, "m_IsActive", 0.0005f, true},
        {ClassID::GameObject, "m_IsActive", 0.002f, true},
        {AnimatedFields::kClassID, "flag", 0.0011f, true},
        {AnimatedFields::kClassID, "flag", 0.001f, true},
        {AnimatedFields::kClassID, "mode", -0.5f, true},
        {AnimatedFields::kClassID, "speed", 2.5f, true},
        {AnimatedFields::kClassID, "icon", 1.0f, false},
        {ClassID::Transform, "m_LocalPosition", 3.0f, false},
        {ClassID::Transform, "m_LocalPosition.y", 4.0f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.attribute) + " " + std::to_string(row.value));
        const BoundCurve bound = Bind(row.classID, "A", row.attribute);
        ASSERT_NE(bound.targetType, kUnbound);
        EXPECT_EQ(SetBoundCurveFloatValue(bound, row.value), row.written);
    }
    // The last write of each target is what stays.
    EXPECT_TRUE(a.IsSelfActive());
    // The last value written was 0.001, which counts as false; 0.0011, written below, counts as
    // true.
    EXPECT_FALSE(fields.flag);
    // The size of the value counts, not its sign: -0.5 is stored as 1.
    EXPECT_EQ(fields.mode, 1);
    EXPECT_EQ(fields.speed, 2.5f);
    EXPECT_EQ(fields.icon.GetInstanceID(), 0);
    // Only y has changed. The 3.0 aimed at the whole position left no trace.
    EXPECT_EQ(a.GetTransform()->GetLocalPosition(), Vector3f(0.0f, 4.0f, 0.0f));

    // One binding serves both writes, so an object that was switched off can be switched on again
    // without a new lookup.
    const BoundCurve active = Bind(ClassID::GameObject, "A", "m_IsActive");
    SetBoundCurveFloatValue(active, 0.0005f);
    EXPECT_FALSE(a.IsSelfActive());
    SetBoundCurveFloatValue(active, 0.002f);
    EXPECT_TRUE(a.IsSelfActive());
    SetBoundCurveFloatValue(Bind(AnimatedFields::kClassID, "A", "flag"), 0.0011f);
    EXPECT_TRUE(fields.flag);
}

TEST_F(CurveBindingTest, OnlyFieldKindsNotifyTheirObject)
{
    struct Row
    {
        int32_t classID;
        const char* attribute;
        bool notifies;
    };
    const Row rows[] = {
        {AnimatedFields::kClassID, "speed", true},
        {AnimatedFields::kClassID, "flag", true},
        {AnimatedFields::kClassID, "icon", false},
    };
    for (const Row& row : rows)
    {
        // The component is shared by the rows, so the calls of the previous row are dropped first.
        fields.postLoads.clear();
        NotifyBoundCurveChanged(Bind(row.classID, "A", row.attribute));
        EXPECT_EQ(fields.postLoads,
                  row.notifies ? std::vector<int32_t>{kPostLoadAnimatedFields} : std::vector<int32_t>{})
            << row.attribute;
    }
}
TEST_F(CurveBindingTest, RendererAttributesBindTheirMaterialPropertyOrChannel)
{
    // A marker for this table rather than an expected value: a row that carries it accepts any
    // index from 2 up, past the renderer's two materials.
    constexpr uintptr_t kBeyond = ~uintptr_t(0);
    struct Row
    {
        int32_t classID;
        const char* attribute;
        bool bound;
        uint32_t kind;
        int32_t property;
        int32_t component;
        uintptr_t material;
    };
    // r, g, b and a are components 0 to 3. A placement has its scale first, so scale.x is 0 and
    // offset.y is 3. Without a "[n]." prefix the material is 0. A number that is negative or too
    // large still binds, with an index out of range, whereas a prefix that is no number or lacks
    // its dot does not bind.
    const Row rows[] = {
        {ClassID::Material, "[1]._Color.a", true, kBindMaterialColor, 100, 3, 1},
        {ClassID::Material, "_Color.g", true, kBindMaterialColor, 100, 1, 0},
        {ClassID::Material, "_MainTex.offset.y", true, kBindMaterialScaleAndOffset, 101, 3, 0},
        {ClassID::Material, "_MainTex.scale.x", true, kBindMaterialScaleAndOffset, 101, 0, 0},
        {ClassID::Material, "_Glossiness", true, kBindMaterialFloat, 102, 0, 0},
        {ClassID::Material, "[-1]._Color.r", true, kBindMaterialColor, 100, 0, kBeyond},
        {ClassID::Material, "[99999999999999999999999]._Color.r", true, kBindMaterialColor, 100, 0, kBeyond},
        {ClassID::Material, "_Color.rr", false, 0, 0, 0, 0},
        {ClassID::Material, "_Missing", false, 0, 0, 0, 0},
        {ClassID::Material, "[x]._Color.r", false, 0, 0, 0, 0},
        {ClassID::Material, "[1]_Color.r", false, 0, 0, 0, 0},
        {ClassID::Material, "", false, 0, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.attribute);
        const BoundCurve bound = Bind(row.classID, "A", row.attribute);
        if (!row.bound)
        {
            EXPECT_EQ(bound.targetType, kUnbound);
            continue;
        }
        // targetType packs the kind, the property ID and the component into one number, so the
        // kind has to be masked out before it is compared.
        EXPECT_EQ(bound.targetType & kBindKindMask, row.kind);
        EXPECT_EQ(BoundMaterialPropertyID(bound.targetType), row.property);
        EXPECT_EQ(BoundMaterialComponent(bound.targetType), row.component);
        if (row.material != kBeyond)
            EXPECT_EQ(bound.targetPtr, row.material);
        else
            EXPECT_GE(bound.targetPtr, uintptr_t(2));
        // A material curve is bound to the renderer on the object at the path, and targetPtr then
        // carries the material's index instead of an address.
        EXPECT_EQ(bound.targetObject, &renderer);
    }

    // The channel index sits above the kind in steps of 16: Blink, index 1, gives 7 + 16 = 23, and
    // Smile, index 0, gives 7.
    EXPECT_EQ(Bind(ClassID::SkinnedMeshRenderer, "A", "blendShape.Blink").targetType, 7u + 16u * 1u);
    EXPECT_EQ(Bind(ClassID::SkinnedMeshRenderer, "A", "blendShape.Smile").targetType, 7u);
    EXPECT_EQ(Bind(ClassID::SkinnedMeshRenderer, "A", "blendShape.Frown").targetType, kUnbound);
    // "Blink" is an existing channel, but without the "blendShape." prefix it is not taken for
    // one.
    EXPECT_EQ(Bind(ClassID::SkinnedMeshRenderer, "A", "Blink").targetType, kUnbound);
    // No renderer on the root: nothing to bind to.
    EXPECT_EQ(Bind(ClassID::Material, "", "_Color.r").targetType, kUnbound);
}

TEST_F(CurveBindingTest, MaterialWritesGoToTheRenderersOwnCopyAndOutOfRangeIndicesWriteNothing)
{
    struct Row
    {
        const char* attribute;
        float value;
        bool written;
    };
    // The refused rows bind without trouble; the range is checked by the hook when the value is
    // written. Their value, 9.0, is absent from the expected result, so a stray write would show.
    const Row rows[] = {
        {"[1]._Color.a", 0.25f, true},     {"_Glossiness", 0.5f, true},
        {"_MainTex.offset.y", 2.0f, true}, {"[2]._Glossiness", 9.0f, false},
        {"[-1]._Color.r", 9.0f, false},    {"[99999999999]._Color.r", 9.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.attribute);
        EXPECT_EQ(SetBoundCurveFloatValue(Bind(ClassID::Material, "A", row.attribute), row.value),
                  row.written);
    }
    using Key = std::pair<int32_t, int32_t>;
    // Keys are property ID and component. Material 0 gets _Glossiness (102, 4) and
    // _MainTex.offset.y (101, 3); material 1 gets _Color.a (100, 3).
    const std::vector<TestSkinnedRenderer::TestMaterial> expected = {
        {{Key{102, 4}, 0.5f}, {Key{101, 3}, 2.0f}},
        {{Key{100, 3}, 0.25f}},
    };
    EXPECT_EQ(renderer.own, expected);
    // The shared materials are still the two empty maps they started as.
    EXPECT_EQ(renderer.shared, std::vector<TestSkinnedRenderer::TestMaterial>(2));

    EXPECT_TRUE(SetBoundCurveFloatValue(Bind(ClassID::SkinnedMeshRenderer, "A", "blendShape.Blink"), 40.0f));
    EXPECT_EQ(renderer.weights, (std::vector<float>{0.0f, 40.0f}));
    // Renderer kinds are not fields: no PostLoad, and no object is touched by the notice.
    fields.postLoads.clear();
    NotifyBoundCurveChanged(Bind(ClassID::Material, "A", "_Glossiness"));
    EXPECT_TRUE(fields.postLoads.empty());
}

TEST_F(CurveBindingTest, WithoutTheRendererHooksRendererAttributesStayUnbound)
{
    // A table without functions laid over the one of the fixture. It is destroyed at the end of
    // the test, before the fixture's own override, so the two unwind in reverse order.
    ScopedHookOverride<CurveBindingRendererHooks> empty;
    EXPECT_EQ(Bind(ClassID::Material, "A", "_Glossiness").targetType, kUnbound);
    EXPECT_EQ(Bind(ClassID::SkinnedMeshRenderer, "A", "blendShape.Blink").targetType, kUnbound);
}
TEST_F(CurveBindingTest, ScriptFieldsBindIntoTheScriptInstance)
{
    auto& script = scene.AddComponent<TestScriptBehaviour>(a, TestScriptBehaviour::kClassID);
    // Hides the fixture member of the same name: in this test, fields means the script's instance,
    // not the AnimatedFields component.
    TestScriptBehaviour::Instance& fields = *script.instance;
    struct Row
    {
        const char* attribute;
        uint32_t kind;
        const void* address;
    };
    const Row rows[] = {
        {"speed", kBindFloat, &fields.speed},
        {"flag", kBindFloatToBool, &fields.flag},
        {"mode", kBindFloatToBool, &fields.mode},
        {"count", kUnbound, nullptr},
        // A reference field binds its kind, without an address into the transfer's copy.
        {"icon", kBindSpritePPtr, nullptr},
        {"missing", kUnbound, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.attribute);
        const BoundCurve bound = Bind(ClassID::MonoBehaviour, "A", row.attribute);
        EXPECT_EQ(bound.targetType, row.kind);
        EXPECT_EQ(reinterpret_cast<const void*>(bound.targetPtr), row.address);
    }

    EXPECT_TRUE(SetBoundCurveFloatValue(Bind(ClassID::MonoBehaviour, "A", "speed"), 3.5f));
    EXPECT_TRUE(SetBoundCurveFloatValue(Bind(ClassID::MonoBehaviour, "A", "flag"), 0.0011f));
    // Refused because of the kind, so the null address of this binding is not written through.
    EXPECT_FALSE(SetBoundCurveFloatValue(Bind(ClassID::MonoBehaviour, "A", "icon"), 1.0f));
    EXPECT_EQ(fields.speed, 3.5f);
    EXPECT_TRUE(fields.flag);
    EXPECT_EQ(fields.icon.GetInstanceID(), 0);
}

TEST_F(CurveBindingTest, AScriptCurveBindsTheBehaviourThatRunsItsScript)
{
    // Two behaviours with a field of the same name, running different scripts (any objects
    // stand in for the scripts: only their instance IDs are compared).
    GameObject& first = scene.CreateGameObject("FirstScript");
    GameObject& second = scene.CreateGameObject("SecondScript");
    GameObject& other = scene.CreateGameObject("OtherScript");
    // Both behaviours sit on the same object, so path, class and attribute match either one and
    // only the script can decide.
    auto& firstBehaviour = scene.AddComponent<TestScriptBehaviour>(a, TestScriptBehaviour::kClassID);
    auto& secondBehaviour = scene.AddComponent<TestScriptBehaviour>(a, TestScriptBehaviour::kClassID);
    firstBehaviour.scriptID = first.GetInstanceID();
    secondBehaviour.scriptID = second.GetInstanceID();
    // The first function reports which script a behaviour runs. The second, which gives the bounds
    // of the instance, is left null, as this test is about the choice of behaviour.
    ScopedHookOverride<CurveBindingScriptHooks> scripts{CurveBindingScriptHooks{
        [](const Object& behaviour) { return static_cast<const TestScriptBehaviour&>(behaviour).scriptID; },
        nullptr}};
    struct Row
    {
        const Object* script;
        const void* address;
    };
    // A script that neither behaviour runs binds nothing, and a missing script does not mean
    // "any": with both script IDs set, a null script matches neither.
    const Row rows[] = {
        {&first, &firstBehaviour.instance->speed},
        {&second, &secondBehaviour.instance->speed},
        {&other, nullptr},
        {nullptr, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.script != nullptr ? row.script->GetName() : "no script");
        const BoundCurve bound = Bind(ClassID::MonoBehaviour, "A", "speed", row.script);
        EXPECT_EQ(reinterpret_cast<const void*>(bound.targetPtr), row.address);
        EXPECT_EQ(bound.targetType, row.address != nullptr ? kBindFloat : kUnbound);
    }
    EXPECT_TRUE(SetBoundCurveFloatValue(Bind(ClassID::MonoBehaviour, "A", "speed", &second), 2.5f));
    // The other behaviour keeps its starting value, which shows that the write followed the script
    // and not the first match.
    EXPECT_EQ(firstBehaviour.instance->speed, 0.0f);
    EXPECT_EQ(secondBehaviour.instance->speed, 2.5f);
}

TEST_F(CurveBindingTest, AScriptFieldBindsOnlyInsideTheBehavioursInstance)
{
    // Its scriptID stays 0 and the curves below carry no script, so the behaviour is matched and
    // the bounds of the instance decide the result.
    auto& behaviour = scene.AddComponent<TestScriptBehaviour>(a, TestScriptBehaviour::kClassID);
    // Static because the hooks are lambdas without captures; the loop sets both values anew before
    // each pair of bindings.
    static TestScriptBehaviour::Instance* s_Instance = nullptr;
    static size_t s_Size = 0;
    s_Instance = behaviour.instance.get();
    ScopedHookOverride<CurveBindingScriptHooks> scripts{CurveBindingScriptHooks{
        [](const Object& target) { return static_cast<const TestScriptBehaviour&>(target).scriptID; },
        [](const Object&, const uint8_t*& start, size_t& size)
        {
            start = reinterpret_cast<const uint8_t*>(s_Instance);
            size = s_Size;
            return s_Instance != nullptr;
        }}};
    struct Row
    {
        size_t size;
        bool hasInstance;
        uint32_t speed;
        uint32_t flag;
    };
    // The second size is the offset of flag, that is, the number of bytes before it: speed lies
    // wholly inside and flag begins where the bytes end. In the last row the size is full but the
    // hook returns false, so neither field binds.
    const Row rows[] = {
        {sizeof(TestScriptBehaviour::Instance), true, kBindFloat, kBindFloatToBool},
        // Bytes that end before the flag: what lies outside does not bind.
        {offsetof(TestScriptBehaviour::Instance, flag), true, kBindFloat, kUnbound},
        {sizeof(TestScriptBehaviour::Instance), false, kUnbound, kUnbound},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.size);
        s_Size = row.size;
        s_Instance = row.hasInstance ? behaviour.instance.get() : nullptr;
        EXPECT_EQ(Bind(ClassID::MonoBehaviour, "A", "speed").targetType, row.speed);
        EXPECT_EQ(Bind(ClassID::MonoBehaviour, "A", "flag").targetType, row.flag);
    }
}
} // namespace
