#pragma once

// What the object model asks of the persistent manager, which sits above it: loading an
// object that is not in memory, detaching an object from its file and translating file
// references. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the persistent
// manager (Runtime/Serialize/), which installs it when it is created and removes it when it
// is destroyed. An empty entry: the object model answers as if no file knew the object
// (null, false, nothing detached, a zero reference).

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"

class Object;

struct PersistentManagerHooks
{
    // Main thread: reads the object with a positive instance ID from its file, or null.
    Object* (*loadObject)(int32_t instanceID) = nullptr;
    // Loading thread: the same for a reference dereferenced during a threaded read.
    Object* (*loadObjectOnLoadingThread)(int32_t instanceID) = nullptr;
    // Whether the object can be loaded from its file.
    bool (*isObjectAvailable)(int32_t instanceID) = nullptr;
    // Makes a persistent object a run-time one; destroyInFile also marks it destroyed in
    // its file's object table.
    void (*detachObjectFromFile)(int32_t instanceID, bool destroyInFile) = nullptr;
    FileIDAndPathID (*instanceIDToLocalFileID)(int32_t instanceID) = nullptr;
    int32_t (*localFileIDToInstanceID)(const FileIDAndPathID& reference) = nullptr;
};
