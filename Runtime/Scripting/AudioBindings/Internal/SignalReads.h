#pragma once

// The output and spectrum reads the listener (the whole mix) and a source (its main channel)
// share: exactly the managed array's length of values, from a kit channel or channel group.
// The kit's own errors are logged by the kit and otherwise ignored; a null array raises the
// null-reference exception before anything is read.

#include <algorithm>

#include "Runtime/Audio/Kit/KitTypes.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"

template <class Signal> void ReadOutputSamplesInto(Signal* signal, ScriptingArrayPtr samples, int channel)
{
    if (samples == nullptr)
        RaiseNullReferenceException("The sample array is null.");
    const size_t length = GetScriptingArrayLengthUnchecked(samples);
    if (length == 0)
        return;
    float* values = ScriptingArrayElementAddress<float>(samples, 0);
    if (signal == nullptr)
        std::fill_n(values, length, 0.0f);
    else
        signal->getWaveData(values, static_cast<int>(length), channel);
}

template <class Signal>
void ReadSpectrumInto(Signal* signal, ScriptingArrayPtr samples, int channel, int window)
{
    if (samples == nullptr)
        RaiseNullReferenceException("The spectrum array is null.");
    const size_t length = GetScriptingArrayLengthUnchecked(samples);
    if (length == 0)
        return;
    float* values = ScriptingArrayElementAddress<float>(samples, 0);
    // Only the listed windows become the kit's enumeration.
    if (signal == nullptr || window < vexel::kit::kWindowRect || window > vexel::kit::kWindowBlackmanHarris)
        std::fill_n(values, length, 0.0f);
    else
        signal->getSpectrum(values, static_cast<int>(length), channel,
                            static_cast<vexel::kit::DspWindow>(window));
}
