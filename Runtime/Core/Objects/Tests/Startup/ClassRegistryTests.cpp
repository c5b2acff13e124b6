/*
 * Checks the class registry, module start-up and class callbacks against expected values written
 * out by hand. The tests register nothing themselves at first: they read tables and a start-up
 * record filled once, before the first test, by the global test environment, so they depend on
 * that environment having run. Lookups, derivation queries and object creation go through the same
 * global registry, and object creation also moves the runtime instance ID counter and the instance
 * ID map. Tests that create objects delete them again, because other tests count what the map
 * holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Objects/Tests/Startup/StartupEnvironment.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// Copies the engine array into a std::vector so that gtest can compare it with an expected vector
// and print both on failure. The copy stays valid after the temp-allocated source array is gone.
std::vector<int32_t> ToVector(const dynamic_array<int32_t>& values)
{
    return std::vector<int32_t>(values.begin(), values.end());
}

// Listed in manager context slot order, not in numeric order: slot 0 holds 129, slot 1 holds 13.
// The first 17 derive from GlobalGameManager (6) and the last 5 from LevelGameManager (3). Tests
// that need numeric order sort a copy.
const std::vector<int32_t> kManagerClassIDs = {129, 13,  78,  11,  94,  116, 30, 5,   98,  55,  141,
                                               47,  147, 149, 155, 126, 19,  29, 104, 127, 157, 196};

TEST(ClassRegistry, Holds157ClassesUpToClassID235)
{
    int32_t count = 0;
    // Stays -1 if no record is found. The scan is ascending, so the last hit is the highest ID and
    // no comparison is needed.
    int32_t highest = -1;
    for (int32_t classID = 0; classID < kClassIDCount; ++classID)
    {
        if (FindClassRecord(classID) != nullptr)
        {
            ++count;
            highest = classID;
        }
    }
    EXPECT_EQ(157, count);
    EXPECT_EQ(235, highest);
}

TEST(ClassRegistry, EveryRecordHangsOnRegisteredBasesDownToObject)
{
    // Starts at 1 because class 0, Object, is the root and has no base, which would fail the
    // assertion below.
    for (int32_t classID = 1; classID < kClassIDCount; ++classID)
    {
        const ClassRecord* record = FindClassRecord(classID);
        if (record == nullptr)
            continue;
        EXPECT_EQ(classID, record->classID);
        // Stops the test, since a second root would make the walk below end at the wrong class.
        ASSERT_NE(nullptr, record->base) << classID;
        const ClassRecord* root = record;
        // Climbs the base pointers to the root. WheelJoint2D, for example, goes 235, 229, 230, 8,
        // 2, 18, 0.
        while (root->base != nullptr)
        {
            // Compares pointers, not IDs: a base has to be the very record the table returns for
            // its ID, not an equal copy.
            EXPECT_EQ(root->base, FindClassRecord(root->base->classID));
            root = root->base;
        }
        EXPECT_EQ(ClassID::Object, root->classID) << classID;
        // The round trip through the name also proves names unique, since two classes sharing one
        // name could not both get their own ID back.
        EXPECT_EQ(classID, StringToClassID(record->name)) << record->name;
        // A registered class counts as derived from itself; for unregistered IDs this does not
        // hold, as the case {7, 7} in the derivation test shows.
        EXPECT_TRUE(IsDerivedFromClassID(classID, classID)) << classID;
    }
}

TEST(ClassRegistry, EveryRecordHasItsNameBaseAndAbstractFlag)
{
    // Bases are given as IDs rather than pointers so that the table can be written as constants,
    // with -1 standing for a null base.
    struct Expected
    {
        int32_t classID;
        const char* name;
        int32_t baseClassID;
        bool isAbstract;
    };
    // Every engine class: ID, registered name, base (-1: none) and abstract flag.
    const Expected expectations[] = {
        {0, "Object", -1, true},
        {1, "GameObject", 18, false},
        {2, "Component", 18, false},
        {3, "LevelGameManager", 9, true},
        {4, "Transform", 2, false},
        {5, "TimeManager", 6, false},
        {6, "GlobalGameManager", 9, true},
        {8, "Behaviour", 2, true},
        {9, "GameManager", 0, true},
        {11, "AudioManager", 6, false},
        {12, "ParticleAnimator", 2, false},
        {13, "InputManager", 6, false},
        {15, "EllipsoidParticleEmitter", 88, false},
        {17, "Pipeline", 2, false},
        {18, "EditorExtension", 0, false},
        {19, "Physics2DSettings", 6, false},
        {20, "Camera", 8, false},
        {21, "Material", 130, false},
        {23, "MeshRenderer", 25, false},
        {25, "Renderer", 2, true},
        {26, "ParticleRenderer", 25, false},
        {27, "Texture", 130, true},
        {28, "Texture2D", 27, false},
        {29, "SceneSettings", 3, false},
        {30, "GraphicsSettings", 6, false},
        {33, "MeshFilter", 2, false},
        {41, "OcclusionPortal", 2, false},
        {43, "Mesh", 130, false},
        {45, "Skybox", 8, false},
        {47, "QualitySettings", 6, false},
        {48, "Shader", 49, false},
        {49, "TextAsset", 130, false},
        {50, "Rigidbody2D", 2, false},
        {53, "Collider2D", 8, true},
        {54, "Rigidbody", 2, false},
        {55, "PhysicsManager", 6, false},
        {56, "Collider", 2, true},
        {57, "Joint", 2, true},
        {58, "CircleCollider2D", 53, false},
        {59, "HingeJoint", 57, false},
        {60, "PolygonCollider2D", 69, false},
        {61, "BoxCollider2D", 53, false},
        {62, "PhysicsMaterial2D", 130, false},
        {64, "MeshCollider", 56, false},
        {65, "BoxCollider", 56, false},
        {68, "EdgeCollider2D", 53, false},
        {69, "PolygonColliderBase2D", 53, true},
        {72, "ComputeShader", 130, false},
        {74, "AnimationClip", 207, false},
        {75, "ConstantForce", 8, false},
        {76, "WorldParticleCollider", 2, false},
        {78, "TagManager", 6, false},
        {81, "AudioListener", 180, false},
        {82, "AudioSource", 180, false},
        {83, "AudioClip", 130, false},
        {84, "RenderTexture", 27, false},
        {87, "MeshParticleEmitter", 88, false},
        {88, "ParticleEmitter", 2, true},
        {89, "Cubemap", 28, false},
        {90, "Avatar", 130, false},
        {91, "AnimatorController", 93, false},
        {92, "GUILayer", 8, false},
        {93, "RuntimeAnimatorController", 130, true},
        {94, "ScriptMapper", 6, false},
        {95, "Animator", 8, false},
        {96, "TrailRenderer", 25, false},
        {98, "DelayedCallManager", 6, false},
        {102, "TextMesh", 2, false},
        {104, "RenderSettings", 3, false},
        {108, "Light", 8, false},
        {109, "CGProgram", 49, false},
        {111, "Animation", 8, false},
        {114, "MonoBehaviour", 8, false},
        {115, "MonoScript", 49, false},
        {116, "MonoManager", 6, false},
        {117, "Texture3D", 27, false},
        {119, "Projector", 8, false},
        {120, "LineRenderer", 25, false},
        {121, "Flare", 130, false},
        {122, "Halo", 8, false},
        {123, "LensFlare", 8, false},
        {124, "FlareLayer", 8, false},
        {125, "HaloLayer", 8, false},
        {126, "NavMeshLayers", 6, false},
        {127, "HaloManager", 3, false},
        {128, "Font", 130, false},
        {129, "PlayerSettings", 6, false},
        {130, "NamedObject", 18, true},
        {131, "GUITexture", 133, false},
        {132, "GUIText", 133, false},
        {133, "GUIElement", 8, true},
        {134, "PhysicMaterial", 130, false},
        {135, "SphereCollider", 56, false},
        {136, "CapsuleCollider", 56, false},
        {137, "SkinnedMeshRenderer", 25, false},
        {138, "FixedJoint", 57, false},
        {140, "RaycastCollider", 56, false},
        {141, "BuildSettings", 6, false},
        {142, "AssetBundle", 130, false},
        {143, "CharacterController", 56, false},
        {144, "CharacterJoint", 57, false},
        {145, "SpringJoint", 57, false},
        {146, "WheelCollider", 56, false},
        {147, "ResourceManager", 6, false},
        {148, "NetworkView", 8, false},
        {149, "NetworkManager", 6, false},
        {150, "PreloadData", 130, false},
        {153, "ConfigurableJoint", 57, false},
        {154, "TerrainCollider", 56, false},
        {155, "MasterServerInterface", 6, false},
        {156, "TerrainData", 130, false},
        {157, "LightmapSettings", 3, false},
        {158, "WebCamTexture", 27, false},
        {160, "InteractiveCloth", 183, false},
        {161, "ClothRenderer", 25, false},
        {163, "SkinnedCloth", 183, false},
        {164, "AudioReverbFilter", 181, false},
        {165, "AudioHighPassFilter", 181, false},
        {166, "AudioChorusFilter", 181, false},
        {167, "AudioReverbZone", 8, false},
        {168, "AudioEchoFilter", 181, false},
        {169, "AudioLowPassFilter", 181, false},
        {170, "AudioDistortionFilter", 181, false},
        {171, "SparseTexture", 27, false},
        {180, "AudioBehaviour", 8, true},
        {181, "AudioFilter", 8, true},
        {182, "WindZone", 8, false},
        {183, "Cloth", 8, true},
        {184, "SubstanceArchive", 130, false},
        {185, "ProceduralMaterial", 21, false},
        {186, "ProceduralTexture", 27, false},
        {191, "OffMeshLink", 8, false},
        {192, "OcclusionArea", 2, false},
        {193, "Tree", 2, false},
        {194, "NavMesh", 130, false},
        {195, "NavMeshAgent", 8, false},
        {196, "NavMeshSettings", 3, false},
        {197, "LightProbes", 130, false},
        {198, "ParticleSystem", 2, false},
        {199, "ParticleSystemRenderer", 25, false},
        {205, "LODGroup", 2, false},
        {207, "Motion", 130, true},
        {208, "NavMeshObstacle", 8, false},
        {212, "SpriteRenderer", 25, false},
        {213, "Sprite", 130, false},
        {220, "LightProbeGroup", 8, false},
        {221, "AnimatorOverrideController", 93, false},
        {222, "UIRenderer", 2, false},
        {223, "Canvas", 8, false},
        {224, "RectTransform", 2, false},
        {229, "AnchoredJoint2D", 230, true},
        {230, "Joint2D", 8, true},
        {231, "SpringJoint2D", 229, false},
        {232, "DistanceJoint2D", 229, false},
        {233, "HingeJoint2D", 229, false},
        {234, "SliderJoint2D", 229, false},
        {235, "WheelJoint2D", 229, false},
    };
    // The list is ascending without repeats, and each listed ID must be found below. With the same
    // total as the registry's own count of 157, no registered class can be absent from the list. A
    // new class therefore needs a row here and new totals.
    ASSERT_EQ(157u, std::size(expectations));
    for (const Expected& expected : expectations)
    {
        const ClassRecord* record = FindClassRecord(expected.classID);
        // An assertion rather than an expectation, because the checks below dereference the
        // record.
        ASSERT_NE(nullptr, record) << expected.classID;
        EXPECT_STREQ(expected.name, record->name);
        // Maps a null base to -1 to match the table: Object compares as -1, while GameObject
        // compares as 18.
        EXPECT_EQ(expected.baseClassID, record->base != nullptr ? record->base->classID : -1)
            << expected.name;
        EXPECT_EQ(expected.isAbstract, record->isAbstract) << expected.name;
    }
    // The recorded size is that of the C++ type, also for classes flagged abstract. The cast gives
    // both sides of the comparison the same signed type.
    EXPECT_EQ(static_cast<int32_t>(sizeof(Object)), FindClassRecord(ClassID::Object)->size);
    EXPECT_EQ(static_cast<int32_t>(sizeof(GlobalGameManager)),
              FindClassRecord(ClassID::GlobalGameManager)->size);
}

TEST(ClassRegistry, DerivationIsOneBitAndRefusesIDsOutsideTheTable)
{
    struct Case
    {
        int32_t derived;
        int32_t base;
        bool expected;
    };
    // Covers direct and distant bases (60 reaches 53 through 69), the reversed direction, and
    // siblings (3 and 6 share base 9 but neither derives from the other). ID 7 is inside the table
    // but unregistered, so it derives from nothing, not even itself. The rest lie outside the
    // table on either side: 236 is the first ID past the end, and the last row is the smallest
    // 32-bit value, written as a subtraction because 2147483648 does not fit an int before it is
    // negated.
    const Case cases[] = {
        {4, 2, true},
        {4, 0, true},
        {2, 4, false},
        {78, 6, true},
        {78, 9, true},
        {3, 6, false},
        {7, 7, false},
        {7, 0, false},
        {235, 8, true},
        {60, 53, true},
        {-1, 0, false},
        {0, -1, false},
        {236, 0, false},
        {0, 236, false},
        {4095, 2, false},
        {1 << 20, 0, false},
        {-2147483647 - 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsDerivedFromClassID(c.derived, c.base)) << c.derived << " from " << c.base;
}

TEST(ClassRegistry, NamesAndSuperClasses)
{
    // Name lookup is exact: a different case or a namespace prefix gives -1 instead of the class.
    EXPECT_EQ(4, StringToClassID("Transform"));
    EXPECT_EQ(-1, StringToClassID("transform"));
    EXPECT_EQ(-1, StringToClassID("Vexel::Transform"));
    EXPECT_EQ(-1, StringToClassID(""));
    EXPECT_EQ(1, ClassNameToClassID(core::string("GameObject")));
    EXPECT_STREQ("", ClassIDToString(7));
    EXPECT_STREQ("", ClassIDToString(-3));
    EXPECT_STREQ("TagManager", ClassIDToString(78));
    EXPECT_EQ(18, GetSuperClassID(130));
    // The root and an unregistered ID both give 0, which is also the true answer for a class
    // directly under Object, such as 9. A caller cannot tell these apart from the result alone.
    EXPECT_EQ(0, GetSuperClassID(0));
    EXPECT_EQ(0, GetSuperClassID(7));
    EXPECT_EQ(229, GetSuperClassID(235));
}

TEST(ClassRegistry, TheNonAbstractGameManagersAreTheManagerContextClasses)
{
    dynamic_array<int32_t> concrete(kMemTempAlloc);
    // With the last argument true, abstract classes are left out. The result is compared without
    // sorting it, so the function has to deliver its IDs in ascending order.
    FindAllDerivedClasses(ClassID::GameManager, concrete, true);
    // A sorted copy, because the constant itself must keep slot order for the by-name test.
    std::vector<int32_t> expected = kManagerClassIDs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ToVector(concrete));

    dynamic_array<int32_t> all(kMemTempAlloc);
    FindAllDerivedClasses(ClassID::GameManager, all, false);
    // With abstract classes included, the result gains 3, 6 and 9. Since 9 is GameManager, the
    // queried base itself is part of the answer, making 25 IDs in place of 22.
    expected.insert(expected.end(), {3, 6, 9});
    // The three IDs were appended at the end, so the list has to be sorted again before it can
    // match.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ToVector(all));
}

TEST(ClassRegistry, ManagerContextClassIDsResolveByName)
{
    // The slots were filled by name during start-up, so a renamed manager class or a reordered
    // slot shows up here. The expected list must have at least kManagerCount entries, as the index
    // is not range-checked.
    for (int32_t index = 0; index < kManagerCount; ++index)
        EXPECT_EQ(kManagerClassIDs[index], GetManagerContext().classIDs[index])
            << GetManagerContextClassName(index);
}

TEST(ClassRegistry, CreateObjectOfClassGivesIDsAsTheModeSays)
{
    // Read before anything is created; the expected runtime IDs below are offsets from it, so
    // nothing else may take a runtime ID during this test.
    const int32_t counter = GetRuntimeInstanceIDCounter();
    // An instance ID of 0 asks for a new one. Runtime IDs go down in steps of 2: from a counter of
    // -10 this object gets -12.
    Object* created = CreateObjectOfClass(kCreatableClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(counter - 2, created->GetInstanceID());
    EXPECT_EQ(kCreatableClassID, created->GetClassIDFromFlags());
    EXPECT_STREQ("TextAsset", created->GetClassName());
    EXPECT_EQ(created, FindObjectInInstanceIDMap(created->GetInstanceID()));

    // A non-zero ID is used as given and does not move the counter. It has to be free in the map
    // when the test runs.
    Object* known = CreateObjectOfClass(kCreatableClassID, 30000, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(known, FindObjectInInstanceIDMap(30000));
    EXPECT_EQ(kCreatableClassID, known->GetClassIDFromFlags());

    // In this mode the object gets its ID and class flags but is not entered in the map, so the
    // lookup below finds nothing.
    Object* threaded =
        CreateObjectOfClass(kCreatableClassID, 30002, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(30002, threaded->GetInstanceID());
    EXPECT_EQ(kCreatableClassID, threaded->GetClassIDFromFlags());
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(30002));

    // The NoLock mode leaves locking to the caller, so the map is locked around both creations and
    // released before the lookups.
    LockInstanceIDMap();
    Object* underLock = CreateObjectOfClass(kCreatableClassID, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    Object* knownUnderLock =
        CreateObjectOfClass(kCreatableClassID, 30004, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockInstanceIDMap();
    // Only the second runtime ID taken here, hence 4 below the start: the three explicit IDs used
    // up none. From -10, the first object has -12 and this one -14.
    EXPECT_EQ(counter - 4, underLock->GetInstanceID());
    EXPECT_EQ(underLock, FindObjectInInstanceIDMap(underLock->GetInstanceID()));
    EXPECT_EQ(knownUnderLock, FindObjectInInstanceIDMap(30004));

    DeleteObject(created);
    DeleteObject(known);
    // This object was never put in the map, so it is destroyed and freed directly instead of going
    // through DeleteObject like the others.
    DestroyAndFreeObject(threaded);
    DeleteObject(underLock);
    DeleteObject(knownUnderLock);
}

TEST(ClassRegistry, ClassesWithoutAnObjectToMakeGiveNullAndUseNoID)
{
    const int32_t counter = GetRuntimeInstanceIDCounter();
    // Abstract, not implemented yet, unregistered, outside the table.
    for (int32_t classID : std::initializer_list<int32_t>{ClassID::GameManager, ClassID::Object,
                                                          ClassID::Transform, 7, -5, 236, 4000})
        EXPECT_EQ(nullptr, CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault)) << classID;
    // An explicit ID does not get around the refusal, and it must not leave an entry in the map,
    // which the last check looks up.
    EXPECT_EQ(nullptr,
              CreateObjectOfClass(ClassID::GameManager, 30010, kMemBaseObject, kCreateObjectDefault));
    // The refusal has to come before an ID is handed out; otherwise the counter would have dropped
    // by 2 for a failed request.
    EXPECT_EQ(counter, GetRuntimeInstanceIDCounter());
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(30010));
}

TEST(ClassRegistry, ARecordIsNeverReplaced)
{
    LogCapture capture;
    // The first record wins and the repeated call is silent, unlike repeated callback
    // registration, which logs and replaces. Name, base and abstract flag all differ from the real
    // record so that an overwrite would show.
    RegisterClassRecord(ClassID::Transform, ClassID::Object, "Replacement", 8, nullptr, true);
    EXPECT_TRUE(capture.Empty());
    EXPECT_STREQ("Transform", ClassIDToString(ClassID::Transform));
    // The rejected name must not reach the name lookup either, or it would resolve to Transform.
    EXPECT_EQ(-1, StringToClassID("Replacement"));
    EXPECT_FALSE(FindClassRecord(ClassID::Transform)->isAbstract);
}

int g_ReplacementCleanups = 0;

// A free function, because the registration outlasts the test that makes it and the pointer has to
// stay valid until the environment's shutdown.
void ReplacementCleanup()
{
    ++g_ReplacementCleanups;
}

TEST(ClassRegistry, RegisteringCallbacksTwiceLogsAndReplacesThem)
{
    LogCapture capture;
    // Transform already went through callback registration during start-up, so this first call in
    // the test is itself a repeat and logs.
    RegisterClassCallbacks(ClassID::Transform, nullptr, nullptr, nullptr, &ReplacementCleanup);
    EXPECT_EQ(std::vector<std::string>{"ClassID: 4 is already registered. ClassID's have to be unique"},
              capture.Texts());
    EXPECT_EQ(LogType_Error, capture.Messages()[0].logType);
    // The replacement is in force: a second registration finds it and logs again.
    RegisterClassCallbacks(ClassID::Transform, nullptr, nullptr, nullptr, &ReplacementCleanup);
    // The capture still holds the first message, so the count is 2 and not 1.
    EXPECT_EQ(2, capture.Count("ClassID: 4 is already registered. ClassID's have to be unique"));
}

TEST(ClassRegistry, CallbacksRunInAscendingClassIDOrder)
{
    // The IDs are 8, 20, 95, 108, 114 and 128. The environment installs these callbacks in another
    // order, Camera first and Animator last, so the result shows that the class ID decides. The
    // extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<int>{ClassID::Behaviour, ClassID::Camera, ClassID::Animator, ClassID::Light,
                                ClassID::MonoBehaviour, ClassID::Font}),
              GetStartupRecord().initOrder);
    // Post-init callbacks run in a separate pass and are recorded separately: 25, then 104.
    EXPECT_EQ((std::vector<int>{ClassID::Renderer, ClassID::RenderSettings}),
              GetStartupRecord().postInitOrder);
}

TEST(EngineModules, AllModulesStartBeforeAnyRegistersItsClassesInModuleOrder)
{
    // Each module's start-up function adds the record that later registers its classes, so the
    // start-up entries have to be complete before the first class entry. Registration mixed into
    // start-up would give "classes 0" before "start-up 1".
    EXPECT_EQ((std::vector<std::string>{"start-up 0", "start-up 1", "start-up 2", "start-up 3", "start-up 4",
                                        "start-up 5", "start-up 6", "classes 0", "classes 1", "classes 2",
                                        "classes 3", "classes 4", "classes 5", "classes 6"}),
              GetStartupRecord().moduleEvents);
    EXPECT_EQ(7, GetModuleRecordCount());
}

TEST(StartUp, LogsOnlyTheMismatchedHandler)
{
    // Compares the whole captured log, so it also proves that class registration and manager name
    // lookup logged nothing. The one message comes from Camera, whose trigger handler is
    // registered for parameter type 53 while the message carries 56. Light registers for the same
    // message with type 0 and causes no entry.
    EXPECT_EQ(
        std::vector<std::string>{"The message: OnTriggerEnter in the class with classID: 20 uses a parameter "
                                 "type that is different from the message's parameter type: 53 != 56."},
        GetStartupRecord().log);
}
} // namespace
