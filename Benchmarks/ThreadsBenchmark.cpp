// The cost of an uncontended lock and unlock: CountingLock (one atomic operation each way,
// never the semaphore) beside the recursive Mutex.

#include <benchmark/benchmark.h>

#include <type_traits>

#include "Runtime/Core/Threads/CountingLock.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
int32_t ReturnAtOnce(void*)
{
    return 0;
}

// The C library takes its mutexes without a locked instruction for as long as the process
// has only ever had one thread. The engine always has several, so one is started and
// joined first to measure what the engine pays.
void BecomeMultiThreaded()
{
    Thread thread;
    thread.Run(&ReturnAtOnce, nullptr);
    thread.WaitForExit();
}

template <typename Lock> void BM_UncontendedLockUnlock(benchmark::State& state)
{
    BecomeMultiThreaded();
    Lock lock;
    for (auto _ : state)
    {
        lock.Lock();
        benchmark::ClobberMemory();
        lock.Unlock();
    }
    // Stays 0: the uncontended path never reaches the semaphore (no system call).
    if constexpr (std::is_same_v<Lock, CountingLock>)
        state.counters["semaphore_ops"] = lock.GetSemaphoreOperationCount();
}
BENCHMARK_TEMPLATE(BM_UncontendedLockUnlock, CountingLock);
BENCHMARK_TEMPLATE(BM_UncontendedLockUnlock, Mutex);
} // namespace
