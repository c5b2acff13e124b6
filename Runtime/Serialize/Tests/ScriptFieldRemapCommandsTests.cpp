/*
 * Shows the references in script fields to a functor that answers each instance ID with the ID
 * plus 1000, then checks what the object holds afterwards. Remap builds the command list, hands
 * the functor to the transfer and runs the commands on one holder. With write-back the answer
 * replaces the stored ID; without it a reference is looked up again under its old ID. The
 * functor's record and the callbacks add up over all Remap calls of a test.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/ScriptFieldRemapCommands.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"

using namespace fake_script;

namespace
{
// Records what it is shown; answers the ID plus 1000.
class RecordingRemapFunctor : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        // Both vectors grow together, so an ID and its flags share the same index.
        ids.push_back(instanceID);
        flags.push_back(metaFlags);
        // The offset keeps answers apart from the small IDs the tests use: 4 becomes 1004.
        return instanceID + 1000;
    }
    std::vector<int32_t> ids;
    std::vector<TransferMetaFlags> flags;
};

// Mixes fields that can hold references with fields that can't, so the tests can tell which ones
// are visited.
struct RemapHolder
{
    ObjectHeader header;
    int32_t count;
    String* name;
    Boxed<GUIStyle>* style;
    EngineObject* target;
    Array* targets;
    Boxed<AnimationCurve>* curve;
    Boxed<Gradient>* gradient;
    Boxed<RectOffset>* offset;
};

class ScriptFieldRemapCommands : public testing::Test
{
protected:
    ScriptFieldRemapCommands()
    {
        // These flags must come back with each ID that the functor is shown.
        script.SetFieldMetaFlags(kMetaSimpleEditor);
        script.Field("count", offsetof(RemapHolder, count), kScriptingTypeInt32)
            .Field("name", offsetof(RemapHolder, name), kScriptingTypeString)
            .Field("style", offsetof(RemapHolder, style), kScriptingTypeClass, &common.guiStyle)
            .Field("target", offsetof(RemapHolder, target), kScriptingTypeClass, &common.texture)
            .Field("targets", offsetof(RemapHolder, targets), kScriptingTypeClass, &common.texture,
                   kScriptFieldArray)
            .Field("curve", offsetof(RemapHolder, curve), kScriptingTypeClass, &common.animationCurve)
            .Field("gradient", offsetof(RemapHolder, gradient), kScriptingTypeClass, &common.gradient)
            .Field("offset", offsetof(RemapHolder, offset), kScriptingTypeClass, &common.rectOffset);
    }
    // The holder may be changed even without write-back, because references are looked up again.
    void Remap(RemapHolder& holder, bool writeBack)
    {
        RemapCommandList commands(runtime, true);
        BuildScriptTransferCommands(script, commands);
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        RunScriptTransferCommands(commands, &holder, transfer);
        // Flags set for a field must be taken back after it, or they would leak into whatever the
        // transfer handles next.
        EXPECT_EQ(kNoMetaFlags, transfer.GetMetaFlags());
    }

    Runtime runtime;
    CommonClasses common;
    Heap heap;
    RecordingRemapFunctor functor;
    Class script{"Script", kScriptClassOther, false};
};
} // namespace

TEST_F(ScriptFieldRemapCommands, OnlyFieldsThatCanHoldReferencesGetCommands)
{
    RemapCommandList commands(runtime, true);
    BuildScriptTransferCommands(script, commands);
    std::vector<std::string> names;
    for (const RemapCommand& command : commands)
        names.push_back(command.field.name);
    // A style is kept for its backgrounds and font. Numbers, strings, curves, gradients and
    // offsets hold no references and get no command, so running the list costs nothing for them.
    EXPECT_EQ((std::vector<std::string>{"style", "target", "targets"}), names);

    Class plain{"Plain", kScriptClassOther, false};
    plain.Field("count", 16, kScriptingTypeInt32).Field("name", 24, kScriptingTypeString);
    RemapCommandList none(runtime, true);
    BuildScriptTransferCommands(plain, none);
    // A class without such fields gives an empty list, which a caller can test for.
    EXPECT_TRUE(none.empty());
}

TEST_F(ScriptFieldRemapCommands, AStyleShowsItsStateBackgroundsThenItsFont)
{
    GUIStyle style;
    // The order here is the order in which the IDs must be shown, normal states before their "on"
    // forms.
    GUIStyleState* const states[] = {&style.normal,   &style.hover,   &style.active,   &style.focused,
                                     &style.onNormal, &style.onHover, &style.onActive, &style.onFocused};
    for (int i = 0; i < 8; ++i)
        states[i]->background = 2 * (i + 1);
    // The backgrounds take 2 to 16, from 2 * (0 + 1) to 2 * (7 + 1), so 18 for the font continues
    // the row and any swap shows up in the IDs.
    style.font = 18;
    RemapHolder holder{};
    holder.style = heap.NewBoxed(style);
    Remap(holder, true);
    // The null target and the null array are shown as 0 and nothing.
    EXPECT_EQ((std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 0}), functor.ids);
    for (TransferMetaFlags flags : functor.flags)
        EXPECT_EQ(kMetaSimpleEditor, flags);
    // Write-back stores the answers in the boxed style itself: 2 becomes 1002, 16 becomes 1016 and
    // 18 becomes 1018.
    EXPECT_EQ(1002, holder.style->value.normal.background);
    EXPECT_EQ(1016, holder.style->value.onFocused.background);
    EXPECT_EQ(1018, holder.style->value.font);
}

TEST_F(ScriptFieldRemapCommands, ReferencesAreRewrittenWithTheWrapperOfTheirID)
{
    EngineObject* live = heap.NewEngineObject(4);
    runtime.objects[4] = live;
    // The answer for ID 4 has to be registered too, or the write-back case would find no object
    // under 1004.
    runtime.objects[1004] = heap.NewEngineObject(1004);
    struct Case
    {
        const char* what;
        bool writeBack;
        int32_t instanceID;
        EngineObject* expected;
    };
    const std::vector<Case> cases = {
        // Without write-back the same ID is looked up again: a destroyed object reads null.
        {"live, no write-back", false, 4, live},
        {"destroyed, no write-back", false, 5, nullptr},
        {"write-back", true, 4, runtime.objects[1004]},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RemapHolder holder{};
        // ID 5 gets an object but no entry in runtime.objects, which is what makes it count as
        // destroyed.
        holder.target = heap.NewEngineObject(c.instanceID);
        holder.targets = heap.NewArray<void*>({heap.NewEngineObject(c.instanceID), nullptr});
        Remap(holder, c.writeBack);
        EXPECT_EQ(c.expected, holder.target);
        // Array elements must follow the same rule as a single reference.
        EXPECT_EQ(c.expected, reinterpret_cast<EngineObject**>(holder.targets->bytes.data())[0]);
    }
}

TEST_F(ScriptFieldRemapCommands, WritingBackGivesANullReferenceArrayNoElements)
{
    RemapHolder holder{};
    // Without write-back a null array is left alone.
    Remap(holder, false);
    EXPECT_EQ(nullptr, holder.targets);
    // With write-back the same field gets an array of length 0, so the same call changes the
    // holder even though it has no references.
    Remap(holder, true);
    ASSERT_NE(nullptr, holder.targets);
    EXPECT_EQ(0, holder.targets->count);
}

TEST_F(ScriptFieldRemapCommands, CallbacksRunBeforeAlwaysAndAfterOnlyWithWriteBack)
{
    script.ReceiveCallbacks();
    RemapHolder holder{};
    Remap(holder, false);
    // Without write-back the object isn't changed by answers, so it is told only that it is about
    // to be serialized.
    ASSERT_EQ(1u, script.Callbacks().size());
    EXPECT_EQ(kScriptBeforeSerialize, script.Callbacks()[0].callback);
    Remap(holder, true);
    // The second run adds a before and an after callback to the one recorded already, 1 + 2 = 3,
    // with the after callback last.
    ASSERT_EQ(3u, script.Callbacks().size());
    EXPECT_EQ(kScriptAfterDeserialize, script.Callbacks()[2].callback);
}
