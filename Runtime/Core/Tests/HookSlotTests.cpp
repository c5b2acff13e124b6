#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
// One table type per test: a slot is process-wide state, and each test leaves its slot empty.
template <int Tag> struct ProbeHooks
{
    int (*answer)() = nullptr;
};

template <int Tag> int AnswerOf()
{
    const ProbeHooks<Tag>& hooks = HookSlot<ProbeHooks<Tag>>::Get();
    return hooks.answer != nullptr ? hooks.answer() : 0;
}

constexpr ProbeHooks<1> kOwned1{.answer = [] { return 1; }};
constexpr ProbeHooks<2> kOwned2{.answer = [] { return 2; }};
constexpr ProbeHooks<2> kIntruder2{.answer = [] { return 22; }};
constexpr ProbeHooks<3> kOwned3{.answer = [] { return 3; }};

TEST(HookSlot, HoldsTheEmptyTableUntilTheOwnerInstallsAndAfterItRemoves)
{
    EXPECT_EQ(HookSlot<ProbeHooks<1>>::Get().answer, nullptr);
    EXPECT_EQ(AnswerOf<1>(), 0);
    HookSlot<ProbeHooks<1>>::Install(kOwned1);
    EXPECT_EQ(&HookSlot<ProbeHooks<1>>::Get(), &kOwned1);
    EXPECT_EQ(AnswerOf<1>(), 1);
    HookSlot<ProbeHooks<1>>::Remove(kOwned1);
    EXPECT_EQ(AnswerOf<1>(), 0);
    // An owner that stops and starts again installs again.
    HookSlot<ProbeHooks<1>>::Install(kOwned1);
    EXPECT_EQ(AnswerOf<1>(), 1);
    HookSlot<ProbeHooks<1>>::Remove(kOwned1);
}

TEST(HookSlot, ASecondWriterIsRefusedAndTheOwnersTableStays)
{
    HookSlot<ProbeHooks<2>>::Install(kOwned2);
    LogCapture log;
    HookSlot<ProbeHooks<2>>::Install(kIntruder2);
    HookSlot<ProbeHooks<2>>::Remove(kIntruder2);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "A hook table has one owner: it is installed already and this install is ignored",
                  "A hook table is removed only by the owner that installed it"}));
    EXPECT_EQ(log.Messages()[0].logType, LogType_Assert);
    EXPECT_EQ(AnswerOf<2>(), 2);
    HookSlot<ProbeHooks<2>>::Remove(kOwned2);
    EXPECT_EQ(AnswerOf<2>(), 0);
}

TEST(HookSlot, OverridesReplaceTheTableAndPutBackWhatWasThere)
{
    HookSlot<ProbeHooks<3>>::Install(kOwned3);
    {
        ScopedHookOverride override(ProbeHooks<3>{.answer = [] { return 30; }});
        EXPECT_EQ(AnswerOf<3>(), 30);
        {
            ScopedHookOverride<ProbeHooks<3>> empty;
            EXPECT_EQ(AnswerOf<3>(), 0);
            empty.Entries().answer = [] { return 31; };
            EXPECT_EQ(AnswerOf<3>(), 31);
        }
        EXPECT_EQ(AnswerOf<3>(), 30);
    }
    EXPECT_EQ(AnswerOf<3>(), 3);
    HookSlot<ProbeHooks<3>>::Remove(kOwned3);
}
} // namespace
