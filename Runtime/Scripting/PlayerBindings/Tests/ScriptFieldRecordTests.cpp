// Script fields of the record classes (Gradient, AnimationCurve, RectOffset, GUIStyle) move
// through the native records their objects own. One test per process.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldRuntime.h"
#include "Runtime/Mono/ScriptTransferCache.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Serialize/Testing/ScriptFieldStreams.h"

namespace
{
constexpr const EngineSubsystem* kRecordTestRows[] = {&kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem};

ScriptingClassPtr RecordFieldsClass()
{
    return GetMonoManager().FindClass("BindingTests", "RecordFields");
}

template <class T> T& FieldRecord(ScriptingObjectPtr instance, const char* fieldName)
{
    ScriptingObjectPtr record = nullptr;
    GetScriptingFieldByName(RecordFieldsClass(), instance, fieldName, &record);
    return *NativeRecordField<T>(record);
}
} // namespace

TEST(ScriptFieldRecords, RecordsRoundTripAndNullFieldsReceiveObjects)
{
    void (*const bindings[])() = {&AddPlayerScriptBindings, &AddIMGUIScriptBindings};
    ASSERT_TRUE(StartScriptHost({.rows = kRecordTestRows,
                                 .frameManagers = false,
                                 .bindings = bindings,
                                 .dataFolder = VEXEL_BINDING_TEST_DATA}));
    ScriptFieldClassSet classes(GetMonoManager().GetCommonClasses());
    ReadCommandList read(GetScriptFieldRuntime());
    WriteCommandList write(GetScriptFieldRuntime());
    BuildScriptTransferCommands(classes.Get(RecordFieldsClass()), read);
    BuildScriptTransferCommands(classes.Get(RecordFieldsClass()), write);

    ScriptingObjectPtr written = CallStaticMethod(RecordFieldsClass(), "RecordFields", "Make", nullptr);
    FieldRecord<RectOffset>(written, "offset") = RectOffset{1, 2, 3, 4};
    FieldRecord<GUIStyle>(written, "style").name = "button";
    FieldRecord<AnimationCurve>(written, "curve").GetKeys().push_back(Keyframe(0.5f, 2.0f));

    const dynamic_array<uint8_t> bytes = WriteScriptFields(write, written);
    ScriptingObjectPtr copy = NewScriptingObject(RecordFieldsClass());
    CallDefaultConstructor(copy);
    EXPECT_EQ(bytes.size(), ReadScriptFields(read, copy, bytes));

    EXPECT_EQ(3, FieldRecord<RectOffset>(copy, "offset").top);
    EXPECT_EQ("button", FieldRecord<GUIStyle>(copy, "style").name);
    ASSERT_EQ(1u, FieldRecord<AnimationCurve>(copy, "curve").GetKeys().size());
    void* describeWritten[] = {written};
    void* describeCopy[] = {copy};
    const std::string expected =
        ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallStaticMethod(
                                 RecordFieldsClass(), "RecordFields", "Describe", describeWritten)))
            .c_str();
    // The null element of the offset array is an object after reading.
    const std::string described =
        ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallStaticMethod(
                                 RecordFieldsClass(), "RecordFields", "Describe", describeCopy)))
            .c_str();
    EXPECT_EQ(expected.substr(0, expected.size() - 5) + "True", described);
}
