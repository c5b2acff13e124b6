// The value-type layout check: managed structs that internal calls pass as raw memory
// against the native structs, and the engine assembly refused when one differs.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
struct NativeMode
{
    int32_t width;
    int32_t height;
    int32_t refreshRate;
};

// With 8-byte pointers, handle is aligned to offset 8 after four bytes of padding, so the record
// takes 16 bytes, the size the mismatch message below quotes.
struct NativeHandleRecord
{
    int32_t id;
    void* handle;
};

const ScriptingValueField kModeFields[] = {
    {"m_Width", offsetof(NativeMode, width)},
    {"m_Height", offsetof(NativeMode, height)},
    {"m_RefreshRate", offsetof(NativeMode, refreshRate)},
};

const ScriptingValueField kHandleFields[] = {
    {"m_ID", offsetof(NativeHandleRecord, id)},
    {"m_Handle", offsetof(NativeHandleRecord, handle)},
};

// Offset 0 is a valid position, so only the name can fail; a field that isn't found is expected to
// give the same message as a misplaced one.
const ScriptingValueField kAbsentField[] = {{"m_Missing", 0}};
} // namespace

TEST(ValueLayouts, EachLayoutIsComparedBySizeAndFieldOffsets)
{
    StartRuntimeAndLoadAssemblies();
    // Any class of the test assembly would do here; the cases look their types up by name in its
    // image.
    MonoImage* scripts = mono_class_get_image(TestClass("Calls"));
    struct Case
    {
        ScriptingValueLayout layout;
        std::vector<std::string> errors;
    };
    // SwappedMode expects a single message, for the first field in table order that differs. Calls
    // does exist, as the lookup above shows, yet must be reported like Absent because it is no
    // value type.
    const Case cases[] = {
        {{"VexelTests", "HandleRecord", sizeof(NativeHandleRecord), kHandleFields, 2}, {}},
        {{"VexelTests", "SwappedMode", sizeof(NativeMode), kModeFields, 3},
         {"The engine assembly's VexelTests.SwappedMode field m_Width is not at offset 0"}},
        {{"VexelTests", "HandleRecord", 24, kHandleFields, 2},
         {"The engine assembly's VexelTests.HandleRecord is 16 bytes; the engine reads 24"}},
        {{"VexelTests", "HandleRecord", sizeof(NativeHandleRecord), kAbsentField, 1},
         {"The engine assembly's VexelTests.HandleRecord field m_Missing is not at offset 0"}},
        {{"VexelTests", "Absent", 4, kAbsentField, 1},
         {"The engine assembly lacks the value type VexelTests.Absent"}},
        {{"VexelTests", "Calls", 4, kAbsentField, 1},
         {"The engine assembly lacks the value type VexelTests.Calls"}},
    };
    for (const Case& c : cases)
    {
        // A fresh capture per case keeps one case's messages out of the next comparison.
        LogCapture capture;
        EXPECT_EQ(CheckScriptingValueLayout(scripts, c.layout), c.errors.empty()) << c.layout.name;
        EXPECT_EQ(capture.Texts(), c.errors);
    }
}

TEST(ValueLayouts, AnEngineAssemblyWhoseLayoutDiffersIsRefused)
{
    // The engine's display mode with its width and height the other way round.
    static const ScriptingValueField kSwapped[] = {
        {"m_Height", offsetof(NativeMode, width)},
        {"m_Width", offsetof(NativeMode, height)},
    };
    // The size is the full 12 bytes of NativeMode, so only the field offsets can differ. m_Height
    // is listed first and claimed at 0, which makes it the field named in the error.
    static const ScriptingValueLayout kLayouts[] = {
        {"VexelEngine", "Resolution", sizeof(NativeMode), kSwapped, 2}};
    AddScriptingValueLayouts(kLayouts);
    StartRuntime();
    MonoManager* manager = CreateManager();
    manager->SetAssemblyNames(PlayerAssemblyNames());
    LogCapture capture;
    manager->PostLoad(0);
    // Stops the test here when nothing was logged, since the next check reads element 0.
    ASSERT_FALSE(capture.Texts().empty());
    EXPECT_EQ(capture.Texts()[0],
              "The engine assembly's VexelEngine.Resolution field m_Height is not at offset 0");
    EXPECT_EQ(manager->GetImage(0), nullptr);
    // A later index is empty too: the refusal isn't limited to the first image.
    EXPECT_EQ(manager->GetImage(2), nullptr);
}
