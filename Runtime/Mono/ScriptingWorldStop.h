#pragma once

// Running engine code while every other thread the managed runtime knows is suspended and
// the heap holds still. The runtime offers one such point to an embedder: the collector's
// event just before it restarts the world after a collection, where its heap walks are
// allowed. The function runs there, inside a forced full collection, on the calling thread
// (main thread). It must run no managed code, allocate no managed object and take no lock
// a suspended thread may hold: engine allocators and the C library's heap included (use
// WorldStoppedMemory.h), and the log sink too.

// False (logged) when the runtime does not run or the collection never reached the point.
bool RunWithScriptingWorldStopped(void (*function)(void* userData), void* userData);
