#pragma once

// Stands in for the persistent manager's translation of references while fixture files are
// written: instance ID 1000 f + p stands for the reference (file ID f, path ID p). Test
// support (an override of the hook table, Runtime/Core/Testing/ScopedHookOverride.h): the
// table installed before comes back when it ends.

#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

class WriterReferenceHooks : public ScopedHookOverride<PersistentManagerHooks>
{
public:
    WriterReferenceHooks()
        : ScopedHookOverride(PersistentManagerHooks{.instanceIDToLocalFileID = [](int32_t instanceID) {
              return FileIDAndPathID{instanceID / 1000, instanceID % 1000};
          }})
    {
    }
};
