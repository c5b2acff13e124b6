// A script behaviour's transfers carry its script's fields after its own: in its type tree,
// through writing and reading, into the instance the read makes, and through the remapper.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

using namespace scripttest;

namespace
{
template <class T> T FieldValue(ScriptingObjectPtr instance, const char* name)
{
    T value{};
    GetScriptingFieldByName(FixtureClass("Spawner"), instance, name, &value);
    return value;
}

// A behaviour of the Spawner script, filled by the script with the count and the label and
// naming itself as its partner.
MonoBehaviour& AddFilledSpawner(SceneBuilder& scene, int32_t count, const char* label)
{
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("Spawner"), CreateScript("Spawner"));
    void* arguments[] = {&count, NewScriptingString(label)};
    ScriptingObjectPtr exception = nullptr;
    InvokeScriptingMethod(FindScriptingClassMethod(FixtureClass("Spawner"), "Fill", 2),
                          behaviour.GetInstance(), arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    return behaviour;
}
} // namespace

TEST(ScriptBehaviourTransfer, ScriptFieldsFollowTheBaseFields)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& source = AddFilledSpawner(scene, 7, "abc");

    TypeTreeNode tree;
    GenerateTypeTree(source, tree, 0);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    const std::vector<std::string> expected = {"PPtr<GameObject> m_GameObject",
                                               "UInt8 m_Enabled",
                                               "PPtr<MonoScript> m_Script",
                                               "string m_Name",
                                               "int count",
                                               "string label",
                                               "PPtr<$Spawner> partner"};
    EXPECT_EQ(expected, fields);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    // The base fields (24 bytes with an empty name), 7, "abc" and the partner reference.
    EXPECT_EQ(24u + 4u + 8u + 8u, bytes.size());

    MonoBehaviour& copy = AddScript(scene, scene.CreateGameObject("B"), CreateScript("Recorder"));
    ReadObjectFromMemory(copy, bytes, 0);
    ScriptingObjectPtr instance = copy.GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(FixtureClass("Spawner"), ScriptingClassFromObject(instance));
    EXPECT_EQ(7, FieldValue<int32_t>(instance, "count"));
    EXPECT_EQ("abc",
              std::string(ScriptingStringToStd(FieldValue<ScriptingStringPtr>(instance, "label")).c_str()));
    // Outside a file the reference is the instance ID: the source behaviour's wrapper.
    EXPECT_EQ(source.GetInstance(), FieldValue<ScriptingObjectPtr>(instance, "partner"));
}

TEST(ScriptBehaviourTransfer, AReadOnTheLoadingThreadFindsReferencesThroughTheLockedLookup)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& source = AddFilledSpawner(scene, 5, "far");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    MonoBehaviour& copy = AddScript(scene, scene.CreateGameObject("B"), CreateScript("Recorder"));

    // As the loading thread reads: another thread, attached to the runtime, with the
    // loading-thread flag, while the main thread holds the instance-ID map's lock for a
    // moment so the lookup has to wait for it.
    MonoDomain* const domain = CurrentScriptingDomain();
    std::atomic<bool> started{false};
    std::thread reader(
        [&]
        {
            ASSERT_NE(nullptr, AttachScriptingThreadRef(domain));
            started = true;
            ReadObjectFromMemory(copy, bytes, kTransferLoadingThread);
            DetachScriptingThreadRef();
        });
    {
        InstanceIDMapLock lock;
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();

    ScriptingObjectPtr instance = copy.GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(5, FieldValue<int32_t>(instance, "count"));
    EXPECT_EQ(source.GetInstance(), FieldValue<ScriptingObjectPtr>(instance, "partner"));
}

TEST(ScriptBehaviourTransfer, TheRemapperShowsTheScriptFieldReferencesAfterTheScript)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& behaviour = AddFilledSpawner(scene, 1, "x");

    // Answers 0 for the behaviour itself, which the partner field holds; keeps the rest.
    struct ForgetSelf : GenerateIDFunctor
    {
        int32_t self = 0;
        std::vector<int32_t> shown;
        int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
        {
            shown.push_back(instanceID);
            return instanceID == self ? 0 : instanceID;
        }
    } functor;
    functor.self = behaviour.GetInstanceID();
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    behaviour.VirtualTransferRemapPPtrs(remap);
    ASSERT_FALSE(functor.shown.empty());
    EXPECT_EQ(behaviour.GetInstanceID(), functor.shown.back());
    EXPECT_EQ(nullptr, FieldValue<ScriptingObjectPtr>(behaviour.GetInstance(), "partner"));
}

TEST(ScriptBehaviourTransfer, ARemappedScriptMakesItsNewInstanceBeforeTheFieldsAreRemapped)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& behaviour = AddFilledSpawner(scene, 3, "old");
    ScriptingObjectPtr oldInstance = behaviour.GetInstance();
    const int32_t newScript = CreateScript("Spawner").GetInstanceID();

    // Points the script at another asset of the class; records the rest.
    struct SwapScript : GenerateIDFunctor
    {
        int32_t oldScript = 0;
        int32_t newScript = 0;
        std::vector<int32_t> shown;
        int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
        {
            shown.push_back(instanceID);
            return instanceID == oldScript ? newScript : instanceID;
        }
    } functor;
    functor.oldScript = behaviour.GetScriptInstanceID();
    functor.newScript = newScript;
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    behaviour.VirtualTransferRemapPPtrs(remap);

    EXPECT_EQ(newScript, behaviour.GetScriptInstanceID());
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(oldInstance, instance);
    // The field pass saw the new instance's fields: its partner is empty, so the old
    // instance's reference to the behaviour was never shown.
    EXPECT_EQ(0, FieldValue<int32_t>(instance, "count"));
    EXPECT_EQ(nullptr, FieldValue<ScriptingObjectPtr>(instance, "partner"));
    EXPECT_EQ(functor.shown.end(),
              std::find(functor.shown.begin(), functor.shown.end(), behaviour.GetInstanceID()));
}

TEST(ScriptBehaviourTransfer, NestedAndArrayFieldsShowTheirReferencesWithTheScriptFieldFlags)
{
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& spawner = AddFilledSpawner(scene, 1, "x");
    MonoBehaviour& squad = AddScript(scene, scene.CreateGameObject("Squad"), CreateScript("Squad"));
    void* arguments[] = {spawner.GetInstance()};
    ScriptingObjectPtr exception = nullptr;
    InvokeScriptingMethod(FindScriptingClassMethod(FixtureClass("Squad"), "Fill", 1), squad.GetInstance(),
                          arguments, &exception);
    ASSERT_EQ(nullptr, exception);

    struct Record : GenerateIDFunctor
    {
        std::vector<std::pair<int32_t, TransferMetaFlags>> shown;
        int32_t RemapID(int32_t instanceID, TransferMetaFlags flags) override
        {
            shown.emplace_back(instanceID, flags);
            return instanceID;
        }
    } functor;
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    squad.VirtualTransferRemapPPtrs(remap);

    // The script fields come last: the leader, the nested unit's partner and the two reserves,
    // each with the script-field flag; the base fields before them never carry it.
    const int32_t id = spawner.GetInstanceID();
    ASSERT_GE(functor.shown.size(), 4u);
    const std::vector<std::pair<int32_t, TransferMetaFlags>> tail(functor.shown.end() - 4,
                                                                  functor.shown.end());
    for (const auto& [shownID, flags] : tail)
    {
        EXPECT_EQ(id, shownID);
        EXPECT_EQ(kMetaSimpleEditor, flags & kMetaSimpleEditor);
    }
    for (auto it = functor.shown.begin(); it != functor.shown.end() - 4; ++it)
        EXPECT_EQ(0u, it->second & kMetaSimpleEditor);
    EXPECT_EQ(kNoMetaFlags, remap.GetMetaFlags());
}
