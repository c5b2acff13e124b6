// The pinned float arrays the audio script calls fill (a clip's samples, a filter's block):
// made once the runtime runs, grown when a call needs more, shown at the length of each call.

#include "Runtime/Audio/AudioManager.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
void SetVisibleLength(ScriptingArrayPtr array, size_t length)
{
    *reinterpret_cast<uintptr_t*>(reinterpret_cast<char*>(array) + g_ScriptingLayout.arrayLengthOffset) =
        uintptr_t(length);
}

// A new float array of the length, pinned; false (nothing kept) when it cannot be made.
bool NewPinnedFloatArray(size_t length, ScriptingArrayPtr* array, ScriptingGCHandle* handle)
{
    MonoManager* manager = FindMonoManager();
    ScriptingClassPtr single = manager ? manager->GetCommonClasses().floatSingle : nullptr;
    if (!single)
        return false;
    ScriptingArrayPtr made = NewScriptingArray(single, length);
    if (!made)
        return false;
    *handle = NewScriptingGCHandlePinned(reinterpret_cast<ScriptingObjectPtr>(made));
    *array = made;
    return true;
}

// Gives the collector back the array's real size, then lets it go.
void UnpinArray(ScriptingArrayPtr array, ScriptingGCHandle handle, size_t capacity)
{
    SetVisibleLength(array, capacity);
    FreeScriptingGCHandle(handle);
}
} // namespace

bool AudioManager::CreateScratchArrays()
{
    if (m_ClipScratch.array && m_FilterScratch.array)
        return true;
    if (!IsScriptingRuntimeRunning())
        return false;
    unsigned int dspLength = 0;
    GetDSPBufferSize(&dspLength, nullptr);
    int outputChannels = 2;
    int inputChannels = 2;
    if (m_System)
        m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    const size_t filterLength = size_t(dspLength) * size_t(std::max({outputChannels, inputChannels, 1}));
    ScratchArray clip;
    ScratchArray filter;
    if (!NewPinnedFloatArray(kClipScratchLength, &clip.array, &clip.handle))
    {
        ErrorString("Could not create the audio script scratch arrays");
        return false;
    }
    if (!NewPinnedFloatArray(filterLength, &filter.array, &filter.handle))
    {
        UnpinArray(clip.array, clip.handle, kClipScratchLength);
        ErrorString("Could not create the audio script scratch arrays");
        return false;
    }
    clip.capacity = kClipScratchLength;
    filter.capacity = filterLength;
    m_ClipScratch = clip;
    m_FilterScratch = filter;
    return true;
}

ScriptingArrayPtr AudioManager::RequestScratch(ScratchArray& scratch, size_t length)
{
    if (!CreateScratchArrays())
        return nullptr;
    if (length > scratch.capacity)
    {
        // Never show more elements than exist: a larger array takes the old one's place.
        ScratchArray grown;
        if (!NewPinnedFloatArray(length, &grown.array, &grown.handle))
        {
            ErrorString(Format("Could not grow an audio script scratch array to %zu elements", length));
            return nullptr;
        }
        grown.capacity = length;
        UnpinArray(scratch.array, scratch.handle, scratch.capacity);
        scratch = grown;
    }
    SetVisibleLength(scratch.array, length);
    return scratch.array;
}

ScriptingArrayPtr AudioManager::GetClipScratchArray(size_t length)
{
    return RequestScratch(m_ClipScratch, length);
}

ScriptingArrayPtr AudioManager::GetFilterScratchArray(size_t length)
{
    return RequestScratch(m_FilterScratch, length);
}

void AudioManager::DeleteScratchArrays()
{
    // After the runtime has stopped its handles are gone with it: only forget the arrays.
    const bool running = IsScriptingRuntimeRunning();
    for (ScratchArray* scratch : {&m_ClipScratch, &m_FilterScratch})
    {
        if (scratch->array && running)
            UnpinArray(scratch->array, scratch->handle, scratch->capacity);
        *scratch = ScratchArray{};
    }
}
