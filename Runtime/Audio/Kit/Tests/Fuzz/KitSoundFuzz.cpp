// Arbitrary bytes as a sound in memory, as a sample and as a stream, with a type hint taken
// from the first byte: the WAV reader and the compressed decoders answer a code, and a sound
// that was made plays through the mixer without reading outside the input.

#include "Runtime/Audio/Kit/System.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vexel::kit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static System* system = []
    {
        System* s = nullptr;
        System::Create(&s);
        s->setOutput(kOutputNoSound);
        s->setDSPBufferSize(256, 4);
        s->init(4, kInitPullMode, nullptr);
        return s;
    }();
    if (size == 0)
    {
        return 0;
    }
    // A copy of exactly the input's size, so any read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    for (Mode mode : {kModeOpenMemory, kModeOpenMemory | kModeCreateStream})
    {
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        info.suggestedsoundtype = SoundType(bytes[0] % 26);
        Sound* sound = nullptr;
        const Result result = system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                                  mode | kModeLoopOff, &info, &sound);
        if ((result == kOk) != (sound != nullptr))
        {
            std::abort();
        }
        if (sound)
        {
            Channel* channel = nullptr;
            system->playSound(-1, sound, false, &channel);
            system->mixBlocks(4, nullptr, nullptr);
            sound->release();
        }
    }
    return 0;
}
