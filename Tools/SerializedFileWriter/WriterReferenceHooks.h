#pragma once

// Stands in for the persistent manager's translation of references while fixture files are
// written: instance ID 1000 f + p stands for the reference (file ID f, path ID p).

#include "Runtime/Core/Objects/PersistentManagerHooks.h"

class WriterReferenceHooks
{
public:
    WriterReferenceHooks()
    {
        PersistentManagerHooks hooks;
        hooks.instanceIDToLocalFileID = [](int32_t instanceID) {
            return FileIDAndPathID{instanceID / 1000, instanceID % 1000};
        };
        InstallPersistentManagerHooks(hooks);
    }
    ~WriterReferenceHooks() { InstallPersistentManagerHooks(PersistentManagerHooks()); }
    WriterReferenceHooks(const WriterReferenceHooks&) = delete;
    WriterReferenceHooks& operator=(const WriterReferenceHooks&) = delete;
};
