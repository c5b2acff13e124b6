/*
 * Tests how the record of common managed classes and methods is filled, cleared and reported on
 * when entries are missing, and the required lookups by assembly, namespace and name. Each test
 * loads the fixture assemblies first and opens a LogCapture only afterwards, so the texts it
 * compares come from the step under test and not from the start-up.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Views the record as a plain array of pointers, so that a test can walk it by index. This holds
// only while every member is one pointer wide and kCommonScriptingClassesSlotCount matches their
// number.
const void* const* Slots(const CommonScriptingClasses& record)
{
    return reinterpret_cast<const void* const*>(&record);
}
} // namespace

TEST(CommonScriptingClasses, TheEngineAssemblyFillsEveryRequiredSlotSilently)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    LogCapture capture;
    CommonScriptingClasses record;
    // Clearing first means that the null checks on the optional slots below do not depend on what
    // the local record held before.
    ClearCommonScriptingClasses(record);
    FillCommonScriptingClasses(record, manager);
    // The streamed part is evaluated only when the expectation fails, so Texts()[0] is not read
    // from an empty list.
    EXPECT_TRUE(capture.Empty()) << capture.Texts()[0];

    EXPECT_EQ(record.monoBehaviour, EngineClass("MonoBehaviour"));
    EXPECT_EQ(record.event, record.guiEvent);
    EXPECT_EQ(record.systemEnum, mono_get_enum_class());
    EXPECT_EQ(record.floatSingle, mono_get_single_class());
    EXPECT_EQ(record.floatSingleArray, mono_array_class_get(mono_get_single_class(), 1));
    EXPECT_EQ(record.engineObject, EngineClass("Object"));
    EXPECT_EQ(record.hideInInspector, EngineClass("HideInInspector"));
    // ASSERT rather than EXPECT, since the next line dereferences the slot. The same goes for the
    // other method slots below.
    ASSERT_NE(record.iEnumeratorMoveNext, nullptr);
    EXPECT_STREQ(mono_method_get_name(record.iEnumeratorMoveNext->monoMethod), "MoveNext");
    ASSERT_NE(record.setProjectFolder, nullptr);
    EXPECT_FALSE(record.setProjectFolder->isInstance);
    EXPECT_EQ(record.raycastHit, EngineClass("RaycastHit"));
    EXPECT_EQ(record.collider, EngineClass("Collider"));
    EXPECT_EQ(record.collision, EngineClass("Collision"));
    EXPECT_EQ(record.contactPoint, EngineClass("ContactPoint"));
    EXPECT_EQ(record.controllerColliderHit, EngineClass("ControllerColliderHit"));
    // The social platform's Game Center classes, by their own namespace.
    for (ScriptingClassPtr klass : {record.gameCenterPlatform, record.gcScoreData, record.gcAchievementData,
                                    record.gcAchievementDescriptionData, record.gcUserProfileData})
    {
        ASSERT_NE(klass, nullptr);
        EXPECT_STREQ(mono_class_get_namespace(klass), "VexelEngine.SocialPlatforms.GameCenter");
    }
    EXPECT_STREQ(mono_class_get_name(record.gameCenterPlatform), "GameCenterPlatform");
    ASSERT_NE(record.fireBannerWasClicked, nullptr);
    EXPECT_STREQ(mono_method_get_name(record.fireBannerWasClicked->monoMethod), "FireBannerWasClicked");
    // Optional entries the engine assembly does not have stay empty.
    EXPECT_EQ(record.reserved100, nullptr);
    EXPECT_EQ(record.reserved101, nullptr);

    // The record is full at this point, so the loop shows that clearing resets every slot,
    // including those not named above.
    ClearCommonScriptingClasses(record);
    for (size_t i = 0; i < kCommonScriptingClassesSlotCount; ++i)
        EXPECT_EQ(Slots(record)[i], nullptr) << i;
}

TEST(CommonScriptingClasses, MissingEntriesAreReportedOncePerFillInSlotOrder)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    // Without assemblies only the core library answers.
    manager.SetAssemblyNames({});
    LogCapture capture;
    // A second PostLoad on the same manager fills its common classes again, now with no engine
    // assembly to search, and so produces the messages.
    manager.PostLoad(0);
    const std::vector<std::string> texts = capture.Texts();
    // Guards the indexing below. The first text is not compared here, only counted in the loop.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Unable to find type [VexelEngine.dll]VexelEngine.MonoBehaviour");
    EXPECT_EQ(texts[2], "Unable to find type [VexelEngine.dll]VexelEngine.Component");
    // Slots 50 and 94 both ask for the event class.
    const std::string eventMissing = "Unable to find type [VexelEngine.dll]VexelEngine.Event";
    // Every text is counted against the whole list: one occurrence each, and two for the event
    // class because two slots look it up. A repeated report of any other entry would fail here.
    for (const std::string& text : texts)
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), text == eventMissing ? 2 : 1) << text;
    const std::vector<std::string> expected = {
        "Unable to find method InvokeFontTextureRebuildCallback_Internal in "
        "[VexelEngine.dll]VexelEngine.Font",
        "Mono Class HideInInspector couldn't be found! This might lead to random crashes later on!",
        "Unable to find method SetProjectFolder in [VexelEngine.dll]VexelEngine.StackTraceUtility",
    };
    // These are looked for anywhere in the list, since only their presence matters. They cover a
    // missing method and the separate wording for HideInInspector.
    for (const std::string& text : expected)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("mscorlib"), std::string::npos) << text;
    // MoveNext comes from the core library, which is still loaded, so its slot is filled while the
    // engine's classes are null.
    EXPECT_NE(manager.GetCommonClasses().iEnumeratorMoveNext, nullptr);
    EXPECT_EQ(manager.GetCommonClasses().monoBehaviour, nullptr);
}

TEST(CommonScriptingClasses, RequiredMethodsAreFoundInBaseClasses)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    LogCapture capture;
    ScriptingMethodPtr method =
        GetRequiredScriptingMethod(manager, "GameScripts.dll", "VexelTests", "Derived", "BaseOnly");
    ASSERT_NE(method, nullptr);
    // The lookup names Derived, but the method returned belongs to Base: the search climbs the
    // parents and logs nothing on the way.
    EXPECT_EQ(mono_method_get_class(method->monoMethod), TestClass("Base"));
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(GetRequiredScriptingMethod(manager, "GameScripts.dll", "VexelTests", "Derived", "Absent"),
              nullptr);
    EXPECT_EQ(GetRequiredScriptingType(manager, "GameScripts.dll", "VexelTests", "Absent"), nullptr);
    // Each failed lookup returns null and logs one text, in call order. The successful lookup
    // above added none, so the list holds exactly two.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Unable to find method Absent in [GameScripts.dll]VexelTests.Derived",
                                        "Unable to find type [GameScripts.dll]VexelTests.Absent"}));
}
