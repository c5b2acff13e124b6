#include <chrono>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWorldStop.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"
#include "Runtime/Mono/VexelLiveness.h"
#include "Runtime/Mono/WorldStoppedMemory.h"

using namespace monotest;

namespace
{
// A managed object held in place for the test: the forced collection that stops the world
// must not move a root the test hands to the walk.
class Pinned
{
public:
    explicit Pinned(ScriptingObjectPtr object)
        : m_Handle(NewScriptingGCHandlePinned(object)), m_Object(object)
    {
    }
    ~Pinned() { FreeScriptingGCHandle(m_Handle); }
    ScriptingObjectPtr get() const { return m_Object; }

private:
    ScriptingGCHandle m_Handle;
    ScriptingObjectPtr m_Object;
};

// What the walk reported, batch by batch. Filled inside the stopped world, so in memory of
// the walk's kind.
struct Reports
{
    WorldStoppedArray<uintptr_t> words{256};
    WorldStoppedArray<int32_t> batchSizes{16};
    // The batch count when each pass ended.
    WorldStoppedArray<int32_t> passEnds{16};

    std::vector<uintptr_t> Words() const { return {words.begin(), words.end()}; }
    std::vector<int32_t> BatchSizes() const { return {batchSizes.begin(), batchSizes.end()}; }
};

void Record(const uintptr_t* words, int32_t count, void* userData)
{
    Reports& reports = *static_cast<Reports*>(userData);
    reports.batchSizes.push_back(count);
    for (int32_t i = 0; i < count; ++i)
        reports.words.push_back(words[i]);
}

// One pass: the statics, or a root.
struct Pass
{
    bool statics;
    ScriptingObjectPtr root;
};

struct Walk
{
    std::vector<Pass> passes;
    Reports* reports;
};

int g_WalksRun = 0;

void RunPasses(VexelLivenessState* state, void* data)
{
    ++g_WalksRun;
    Walk& walk = *static_cast<Walk*>(data);
    for (const Pass& pass : walk.passes)
    {
        if (pass.statics)
            vexel_liveness_from_statics(state);
        else
            vexel_liveness_from_root(pass.root, state);
        walk.reports->passEnds.push_back(static_cast<int32_t>(walk.reports->batchSizes.size()));
    }
}

// Creates a state, runs the passes with the world stopped and destroys the state.
Reports WalkPasses(ScriptingClassPtr filter, std::vector<Pass> passes)
{
    Reports reports;
    Walk walk{std::move(passes), &reports};
    VexelLivenessState* state = vexel_liveness_create(filter, 0, &Record, &reports);
    EXPECT_TRUE(vexel_liveness_stop_world(state, &RunPasses, &walk));
    vexel_liveness_destroy(state);
    return reports;
}

Reports WalkFromRoot(ScriptingClassPtr filter, ScriptingObjectPtr root)
{
    return WalkPasses(filter, {{false, root}});
}

uintptr_t Word(ScriptingObjectPtr object)
{
    return reinterpret_cast<uintptr_t>(object);
}

MonoObject* FieldObject(ScriptingObjectPtr object, const char* name)
{
    MonoObject* value = nullptr;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

std::multiset<uintptr_t> AsMultiset(const std::vector<uintptr_t>& words)
{
    return {words.begin(), words.end()};
}

MonoObject* Element(ScriptingObjectPtr array, int index)
{
    return mono_array_get(reinterpret_cast<MonoArray*>(array), MonoObject*, index);
}

std::multiset<uintptr_t> ElementWords(ScriptingObjectPtr array)
{
    std::multiset<uintptr_t> words;
    for (uintptr_t i = 0; i < mono_array_length(reinterpret_cast<MonoArray*>(array)); ++i)
        words.insert(Word(Element(array, static_cast<int>(i))));
    return words;
}
} // namespace

// Objects other than the pinned roots may move in the collection that stops the world, so
// the tests read the addresses they expect after the walk.
TEST(LivenessWalk, ACycleEndsAndReportsEachTargetOnce)
{
    StartRuntimeAndLoadAssemblies();
    const Pinned root(CallStatic("LiveGraphs", "Cycles"));

    // LiveSubTarget derives from the filter class.
    const std::multiset<uintptr_t> filtered =
        AsMultiset(WalkFromRoot(TestClass("LiveTarget"), root.get()).Words());
    MonoObject* other = FieldObject(root.get(), "first");
    const std::multiset<uintptr_t> targets{Word(FieldObject(other, "second")),
                                           Word(FieldObject(root.get(), "second"))};
    EXPECT_EQ(filtered, targets);

    // Without a filter: every visited object, the other node included, and the root as a
    // visited object of its own cycle.
    const std::multiset<uintptr_t> all = AsMultiset(WalkFromRoot(nullptr, root.get()).Words());
    other = FieldObject(root.get(), "first");
    EXPECT_EQ(all, (std::multiset<uintptr_t>{Word(FieldObject(other, "second")),
                                             Word(FieldObject(root.get(), "second")), Word(other),
                                             Word(root.get())}));
}

TEST(LivenessWalk, StringsAreNotFollowedAndTaggedClassesAreReportedWhateverTheFilter)
{
    StartRuntimeAndLoadAssemblies();
    const Pinned root(CallStatic("LiveGraphs", "Mixed"));
    const auto node = [&] { return Word(FieldObject(root.get(), "first")); };
    const auto tagged = [&] { return Word(FieldObject(root.get(), "second")); };

    std::multiset<uintptr_t> reported = AsMultiset(WalkFromRoot(nullptr, root.get()).Words());
    EXPECT_EQ(reported, (std::multiset<uintptr_t>{node(), tagged()}));
    vexel_class_set_report_tagged(TestClass("LiveTagged"));
    reported = AsMultiset(WalkFromRoot(TestClass("LiveTarget"), root.get()).Words());
    EXPECT_EQ(reported, std::multiset<uintptr_t>{tagged() | 1});
    reported = AsMultiset(WalkFromRoot(nullptr, root.get()).Words());
    EXPECT_EQ(reported, (std::multiset<uintptr_t>{node(), tagged() | 1}));
}

TEST(LivenessWalk, ReportsInBatchesOfSixtyFour)
{
    StartRuntimeAndLoadAssemblies();
    struct Case
    {
        int count;
        std::vector<int32_t> batches;
    };
    for (const Case& c : {Case{64, {64}}, Case{65, {64, 1}}, Case{0, {}}})
    {
        SCOPED_TRACE(c.count);
        int count = c.count;
        void* arguments[] = {&count};
        const Pinned targets(CallStatic("LiveGraphs", "Targets", arguments));
        const Reports reports = WalkFromRoot(TestClass("LiveTarget"), targets.get());
        EXPECT_EQ(reports.BatchSizes(), c.batches);
        EXPECT_EQ(AsMultiset(reports.Words()), ElementWords(targets.get()));
    }
}

TEST(LivenessWalk, ScansEveryElementOfAnArrayOfValues)
{
    StartRuntimeAndLoadAssemblies();
    int count = 1000;
    void* arguments[] = {&count};
    const Pinned pairs(CallStatic("LiveGraphs", "Pairs", arguments));
    const Reports reports = WalkFromRoot(TestClass("LiveTarget"), pairs.get());
    EXPECT_EQ(std::set<uintptr_t>(reports.words.begin(), reports.words.end()).size(), 1000u);
    EXPECT_EQ(reports.words.size(), 1000u);
}

TEST(LivenessWalk, WhatTheStaticsPassFoundARootPassDoesNotReportAgain)
{
    StartRuntimeAndLoadAssemblies();
    const Pinned root(CallStatic("LiveGraphs", "Cycles"));
    // A static holds one target (and through its link the other); a value-type static holds
    // a target of its own.
    void* held[] = {FieldObject(FieldObject(root.get(), "first"), "second")};
    CallStatic("LiveGraphs", "Hold", held);
    int one = 1;
    void* countArgument[] = {&one};
    const Pinned loose(CallStatic("LiveGraphs", "Targets", countArgument));
    void* pairArgument[] = {Element(loose.get(), 0)};
    CallStatic("LiveGraphs", "HoldInPair", pairArgument);

    const Reports reports = WalkPasses(TestClass("LiveTarget"), {{true, nullptr}, {false, root.get()}});
    ASSERT_EQ(reports.passEnds.size(), 2u);
    // The statics pass reported everything; the root pass found nothing new.
    EXPECT_EQ(reports.passEnds[0], reports.passEnds[1]);
    EXPECT_EQ(
        AsMultiset(reports.Words()),
        (std::multiset<uintptr_t>{Word(FieldObject(FieldObject(root.get(), "first"), "second")),
                                  Word(FieldObject(root.get(), "second")), Word(Element(loose.get(), 0))}));
}

TEST(LivenessWalk, SkipsTheStaticsOfTheCoreLibrary)
{
    StartRuntimeAndLoadAssemblies();
    int one = 1;
    void* countArgument[] = {&one};
    const Pinned loose(CallStatic("LiveGraphs", "Targets", countArgument));
    void* target[] = {Element(loose.get(), 0)};
    ASSERT_NE(CallStatic("LiveGraphs", "HoldInCoreLibrary", target), nullptr);
    EXPECT_TRUE(WalkPasses(TestClass("LiveTarget"), {{true, nullptr}}).Words().empty());
}

// The walk writes nothing into the heap: afterwards objects keep their class words, a new
// walk finds everything again, and later collections run without it.
TEST(LivenessWalk, LeavesNoMarksAndTheCollectorAsItWas)
{
    StartRuntimeAndLoadAssemblies();
    int count = 200;
    void* arguments[] = {&count};
    const Pinned targets(CallStatic("LiveGraphs", "Targets", arguments));
    MonoVTable* const classWord = Element(targets.get(), 0)->vtable;

    for (int walk = 0; walk < 2; ++walk)
    {
        SCOPED_TRACE(walk);
        const std::multiset<uintptr_t> reported =
            AsMultiset(WalkFromRoot(TestClass("LiveTarget"), targets.get()).Words());
        EXPECT_EQ(reported, ElementWords(targets.get()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(Element(targets.get(), i)->vtable, classWord);
    }

    // Nothing runs at a later collection's stop, and the heap still serves.
    const int collections = mono_gc_collection_count(mono_gc_max_generation());
    const int walks = g_WalksRun;
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_GT(mono_gc_collection_count(mono_gc_max_generation()), collections);
    EXPECT_EQ(g_WalksRun, walks);
    count = 10000;
    const Pinned more(CallStatic("LiveGraphs", "Targets", arguments));
    EXPECT_EQ(WalkFromRoot(TestClass("LiveTarget"), more.get()).Words().size(), 10000u);

    // A state stops the world once.
    Reports reports;
    Walk walk{{}, &reports};
    VexelLivenessState* state = vexel_liveness_create(nullptr, 0, &Record, &reports);
    EXPECT_TRUE(vexel_liveness_stop_world(state, &RunPasses, &walk));
    LogCapture log;
    EXPECT_FALSE(vexel_liveness_stop_world(state, &RunPasses, &walk));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"A liveness walk's state stops the world only once"});
    vexel_liveness_destroy(state);
}

// A managed thread that counts as fast as it can makes no progress while the walk runs.
TEST(LivenessWalk, EveryOtherManagedThreadIsSuspendedWhileTheWalkRuns)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer hands a signal to a thread only when the thread enters its runtime; "
                    "the spinning thread runs compiled managed code that never does, so the collector's "
                    "suspend request is never answered";
#endif
    StartRuntimeAndLoadAssemblies();
    CallStatic("LiveGraphs", "StartSpinning");
    MonoClass* graphs = TestClass("LiveGraphs");
    MonoObject* spins = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), graphs),
                                mono_class_get_field_from_name(graphs, "spins"), &spins);
    const Pinned counter(spins);
    struct Observation
    {
        const volatile int64_t* count;
        int64_t before;
        int64_t after;
    } observation{reinterpret_cast<const volatile int64_t*>(
                      mono_array_addr_with_size(reinterpret_cast<MonoArray*>(counter.get()), 8, 0)),
                  0, 0};
    ASSERT_TRUE(RunWithScriptingWorldStopped(
        [](void* data)
        {
            Observation& seen = *static_cast<Observation*>(data);
            seen.before = *seen.count;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            while (std::chrono::steady_clock::now() < until)
            {
            }
            seen.after = *seen.count;
        },
        &observation));
    EXPECT_GT(observation.before, 0);
    EXPECT_EQ(observation.after, observation.before);
    // Running again, it counts on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (*observation.count == observation.after && std::chrono::steady_clock::now() < until)
    {
    }
    EXPECT_GT(*observation.count, observation.after);
    CallStatic("LiveGraphs", "StopSpinning");
}

TEST(LivenessWalk, ClassAccessorsReadTheTypeAttributes)
{
    StartRuntimeAndLoadAssemblies();
    EXPECT_TRUE(vexel_class_is_abstract(mono_get_enum_class()));
    EXPECT_FALSE(vexel_class_is_abstract(TestClass("LiveTarget")));
    // A static class is abstract and sealed.
    EXPECT_TRUE(vexel_class_is_abstract(TestClass("LiveGraphs")));
    MonoClass* enumerable = mono_class_from_name(mono_get_corlib(), "System.Collections", "IEnumerable");
    EXPECT_TRUE(vexel_class_is_interface_or_generic_parameter(enumerable));
    EXPECT_FALSE(vexel_class_is_interface_or_generic_parameter(TestClass("LiveTarget")));
}
