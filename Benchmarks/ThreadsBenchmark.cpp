// The cost of an uncontended lock and unlock: CountingLock (one atomic operation each way,
// never the semaphore) beside the recursive Mutex.

#include <benchmark/benchmark.h>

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

void BM_CountingLockUncontendedLockUnlock(benchmark::State& state)
{
    BecomeMultiThreaded();
    CountingLock lock;
    for (auto _ : state)
    {
        lock.Lock();
        benchmark::ClobberMemory();
        lock.Unlock();
    }
    // Stays 0: the uncontended path never reaches the semaphore (no system call).
    state.counters["semaphore_ops"] = lock.GetSemaphoreOperationCount();
}
BENCHMARK(BM_CountingLockUncontendedLockUnlock);

void BM_MutexUncontendedLockUnlock(benchmark::State& state)
{
    BecomeMultiThreaded();
    Mutex mutex;
    for (auto _ : state)
    {
        mutex.Lock();
        benchmark::ClobberMemory();
        mutex.Unlock();
    }
}
BENCHMARK(BM_MutexUncontendedLockUnlock);
} // namespace
