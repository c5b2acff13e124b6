#pragma once

// Support for the libFuzzer targets that feed arbitrary bytes to C# readers in the embedded
// runtime: the runtime keeps its own fault signals, and one static feed method takes each
// input as text.

#include <cstddef>
#include <cstdint>

#include <mono/metadata/object.h>

// Appends the libFuzzer flags that leave SIGSEGV, SIGBUS and SIGFPE to the runtime, which
// turns faults of managed code (null references, stack probes) into exceptions through its own
// handlers. Call it from LLVMFuzzerInitialize: libFuzzer reads its flags after that call.
void KeepManagedRuntimeSignals(int* argc, char*** argv);

// The static method "Feed" (one string argument) of the class; aborts naming it when missing.
MonoMethod* FindFuzzFeed(const char* nameSpace, const char* className);

// Calls the feed with the bytes as a UTF-8 string; an exception out of it aborts the run,
// printed after `what`.
void FeedOrAbort(MonoMethod* feed, const uint8_t* data, size_t size, const char* what);
