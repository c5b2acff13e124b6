#pragma once

// The common base of the audio source and the audio listener (class ID 180, abstract): a
// behaviour with nothing of its own, constructed enabled.

#include "Runtime/Core/Objects/Scene/Behaviour.h"

class AudioBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::AudioBehaviour;
    explicit AudioBehaviour(MemoryLabel label) : Behaviour(label) {}
    int32_t GetClassID() const override { return kClassID; }
};
