#pragma once

// Stands in for the persistent manager's translation of references while a test runs:
// instance ID 2n is (file ID 1, path ID n) and back.

#include "Runtime/Core/Objects/PersistentManagerHooks.h"

class ReferenceHooks
{
public:
    ReferenceHooks()
    {
        PersistentManagerHooks hooks;
        hooks.instanceIDToLocalFileID = [](int32_t instanceID) { return FileIDAndPathID{1, instanceID / 2}; };
        hooks.localFileIDToInstanceID = [](const FileIDAndPathID& reference)
        { return reference.fileID == 1 ? reference.pathID * 2 : 0; };
        InstallPersistentManagerHooks(hooks);
    }
    ~ReferenceHooks() { InstallPersistentManagerHooks(PersistentManagerHooks()); }
    ReferenceHooks(const ReferenceHooks&) = delete;
    ReferenceHooks& operator=(const ReferenceHooks&) = delete;
};
