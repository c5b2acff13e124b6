#pragma once

// Calls that other threads hand to the main thread. The managed runtime's finalizer thread
// lets go this way of what only the main thread may touch: the shell's views and touch-view
// sets, the platform objects' reference counts. The shell runs the queue at every display
// tick, whether or not the engine is paused.

#include <cstddef>

// Any thread. On the main thread the call runs at once; on another it waits for the main
// thread's next RunQueuedMainThreadCalls.
void CallOnMainThread(void (*call)(void* argument), void* argument);
// Main thread: runs the calls queued so far, in the order queued. A call queued while they
// run waits for the next run.
void RunQueuedMainThreadCalls();
// Any thread: the calls waiting to run.
size_t GetQueuedMainThreadCallCount();
