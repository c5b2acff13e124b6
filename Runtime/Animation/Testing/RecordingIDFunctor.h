#pragma once

// A reference-remap functor that records every instance ID it is shown, with its
// metaflags, and leaves each reference as it is.

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class RecordingIDFunctor : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID;
    }

    std::vector<int32_t> seen;
    std::vector<TransferMetaFlags> flags;
};
