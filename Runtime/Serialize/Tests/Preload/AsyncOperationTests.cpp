/*
 * Exercises the lifetime, completion callback and progress rules of asynchronous operations.
 * PlainOperation reports its own destruction through a flag, which makes the effect of the last
 * Release visible, while FakeOperation stands in where stored priority or a real Perform is
 * needed. Operations start with one reference owned by the creator, so the tests end with a
 * Release rather than a delete. The last two tests use real threads to check ordering and
 * atomicity.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Runtime/Serialize/Tests/Preload/FakeOperation.h"

namespace
{
// A plain operation, as the platform's authorization requests are.
class PlainOperation : public AsyncOperation
{
public:
    explicit PlainOperation(bool* deleted) : m_Deleted(deleted) {}
    ~PlainOperation() override { *m_Deleted = true; }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.5f; }

private:
    // Points at a local of the test, which must outlive the operation because the destructor
    // writes through it.
    bool* m_Deleted;
};

struct CallbackRecord
{
    std::vector<std::string> calls;
};

// Writes the object's ID into the entry, so a test can tell that the callback got the very object
// it was registered with.
void RecordCallback(Object* object, void* userData)
{
    static_cast<CallbackRecord*>(userData)->calls.push_back("callback " +
                                                            std::to_string(object->GetInstanceID()));
}

void RecordCleanup(void* userData)
{
    static_cast<CallbackRecord*>(userData)->calls.push_back("cleanup");
}

TEST(AsyncOperation, ReferenceCountDeletesAtZero)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->AddRef();
    operation->Release();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    EXPECT_TRUE(deleted);
}

TEST(AsyncOperation, PlainOperationIgnoresPriorityAndActivation)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    // The setters have no effect on an operation that does not override them: 7 is dropped and the
    // priority stays 0, and activation stays allowed.
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
}

TEST(AsyncOperation, CompletionCallbackRunsOnceWithItsLiveObject)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    TestObject* object = TestObject::Create();
    CallbackRecord record;
    operation->SetCompletionCallback(&RecordCallback, object, &record, &RecordCleanup);
    operation->InvokeCompletionCallback();
    // The first call uses up the registration, so this one must add nothing; a second \"cleanup\"
    // could mean user data released twice.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.calls,
              (std::vector<std::string>{"callback " + std::to_string(object->GetInstanceID()), "cleanup"}));
    EXPECT_FALSE(operation->HasCompletionCallback());
    DeleteObject(object);
    operation->Release();
}

TEST(AsyncOperation, CallbackOfDestroyedObjectRunsOnlyItsCleanupOnce)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    TestObject* object = TestObject::Create();
    CallbackRecord record;
    operation->SetCompletionCallback(&RecordCallback, object, &record, &RecordCleanup);
    // The object dies before completion. The callback must then be skipped, but the cleanup still
    // has to run because it is what releases the user data.
    DeleteObject(object);
    operation->InvokeCompletionCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.calls, (std::vector<std::string>{"cleanup"}));
    operation->Release();
}

TEST(AsyncOperation, CancelRunsOnlyTheCleanup)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    TestObject* object = TestObject::Create();
    CallbackRecord record;
    operation->SetCompletionCallback(&RecordCallback, object, &record, &RecordCleanup);
    operation->CancelCompletionCallback();
    // After a cancel, neither an invoke nor another cancel finds anything left to run, so the
    // cleanup count stays at one.
    operation->InvokeCompletionCallback();
    operation->CancelCompletionCallback();
    EXPECT_EQ(record.calls, (std::vector<std::string>{"cleanup"}));
    DeleteObject(object);
    operation->Release();
}

TEST(AsyncOperation, PreloadOperationStartsQueuedAndStoresPriority)
{
    OperationTrace trace;
    auto* operation = new FakeOperation(trace, "a");
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 0.0f);
    EXPECT_EQ(operation->GetPriority(), 0);
    operation->SetPriority(5);
    EXPECT_EQ(operation->GetPriority(), 5);
    operation->Release();
}

// Whoever sees done also sees the final progress: checked under the thread sanitizer and
// by the value itself.
TEST(AsyncOperation, ProgressIsPublishedBeforeDone)
{
    OperationTrace trace;
    // One run could pass by luck of timing, so the race is repeated with a fresh operation each
    // round.
    for (int round = 0; round < 50; ++round)
    {
        auto* operation = new FakeOperation(trace, "a");
        std::thread performer([operation] { operation->Perform(); });
        while (!operation->IsDone())
            std::this_thread::yield();
        // Perform sets 0.9 before it marks the operation done. Reading 0.9 here would mean that
        // done became visible ahead of the final progress.
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        // The performer may still be inside Perform when done is first seen, so the join has to
        // come before the Release that deletes the operation.
        performer.join();
        operation->Release();
    }
}

// The count is changed from several threads at once without a lock.
TEST(AsyncOperation, ReferenceCountIsAtomic)
{
    bool deleted = false;
    auto* operation = new PlainOperation(&deleted);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [operation]
            {
                // Each AddRef is paired with a Release and the creator's reference is held
                // throughout, so the count cannot reach zero inside the loops. Over 40000 pairs, a
                // lost update would leave a final count other than 1 or delete the operation
                // early.
                for (int i = 0; i < 10000; ++i)
                {
                    operation->AddRef();
                    operation->Release();
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_FALSE(deleted);
    operation->Release();
    EXPECT_TRUE(deleted);
}
} // namespace
