#pragma once

// Stands in for the persistent manager's translation of references while a test runs:
// instance ID 2n is (file ID 1, path ID n) and back.

#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

class ReferenceHooks : public ScopedHookOverride<PersistentManagerHooks>
{
public:
    ReferenceHooks()
        : ScopedHookOverride(
              PersistentManagerHooks{.instanceIDToLocalFileID =
                                         [](int32_t instanceID) {
                                             return FileIDAndPathID{1, instanceID / 2};
                                         },
                                     .localFileIDToInstanceID = [](const FileIDAndPathID& reference)
                                     { return reference.fileID == 1 ? reference.pathID * 2 : 0; }})
    {
    }
};
