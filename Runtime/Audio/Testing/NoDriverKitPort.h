#pragma once

// A kit port that offers no output driver: an audio manager started through it takes the kit's
// no-sound output, so a test host never opens the machine's sound libraries or their threads,
// whatever the machine has installed.

#include "Runtime/Audio/AudioKitPort.h"

class NoDriverKitPort final : public AudioKitPort
{
public:
    vexel::kit::Result NumDrivers(vexel::kit::System&, int* count) override
    {
        *count = 0;
        return vexel::kit::kOk;
    }
};
