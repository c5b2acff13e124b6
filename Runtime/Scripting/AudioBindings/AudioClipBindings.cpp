// VexelEngine.AudioClip: the clip's format and length, reading and writing its samples from
// float arrays (channels interleaved), and clips whose samples scripts generate: the kit asks
// the clip's sample reader and position setter through the managed clip's two invoke methods,
// on the kit's stream thread, attached to the runtime for each call. Every other call converts
// `this` first and runs on the main thread.

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/InstanceIDMapTryLock.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kClipOf = &ScriptingObjectToNativeOrRaise<AudioClip>;

// Whole sample frames an array of `length` floats holds; 0 for a clip without channels.
int FramesIn(size_t length, int channels)
{
    return channels > 0 ? static_cast<int>(length / static_cast<size_t>(channels)) : 0;
}

// The offset is the clip's to check: a short array reads nothing.
void ReadSamplesInto(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    const AudioClip& clip = *kClipOf(self);
    const int frames = FramesIn(GetScriptingArrayLength(data), clip.GetChannelCount());
    if (frames > 0)
        clip.GetData(ScriptingArrayElementAddress<float>(data, 0), frames, offsetSamples);
}

void WriteSamplesFrom(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    AudioClip& clip = *kClipOf(self);
    if (offsetSamples < 0 || static_cast<unsigned int>(offsetSamples) >= clip.GetSampleCount())
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
    const size_t length = GetScriptingArrayLength(data);
    if (length == 0)
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
    const int frames = FramesIn(length, clip.GetChannelCount());
    if (frames > 0)
        clip.SetData(ScriptingArrayElementAddress<float>(data, 0), frames, offsetSamples);
}

// What the kit thread needs to reach one generated clip's script: the domain the clip was made
// in and the two invoke methods of its wrapper's class. The methods are looked up through the
// runtime and kept by value, never as handles of the main thread's method registry, which an
// assembly reload deletes. They belong to the wrapper they were looked up for, which a weak
// handle names: a reload lets every wrapper go and collects them, which empties the handle, so
// the methods are looked up again for the next wrapper.
struct GeneratedClipScript
{
    explicit GeneratedClipScript(MonoDomain* madeIn) : domain(madeIn) {}
    ~GeneratedClipScript()
    {
        // The clip lets this go on the main thread, after its sound (and the kit's reads).
        if (wrapper != 0 && IsScriptingRuntimeRunning())
            FreeScriptingGCHandle(wrapper);
    }

    MonoDomain* const domain;
    std::mutex mutex; // the kit thread's lookups; guards what follows
    ScriptingGCHandle wrapper = 0;
    ScriptingMethod reader;
    ScriptingMethod positionSetter;
};

GeneratedClipScript* ScriptOf(const AudioClip& clip)
{
    return static_cast<GeneratedClipScript*>(clip.GetPcmCallbacks().state.get());
}

ScriptingMethod InstanceMethodOf(ScriptingClassPtr klass, const char* name, int parameters)
{
    ScriptingMethod method;
    method.monoMethod = FindScriptingClassMethod(klass, name, parameters);
    method.isInstance = true;
    return method;
}

// Attached to the runtime for one script call from the kit thread (nothing to do on a thread
// that is attached already, such as the main thread mixing in pull mode).
class KitThreadAttachment
{
public:
    explicit KitThreadAttachment(MonoDomain* domain)
    {
        if (!IsScriptingThreadAttached() && domain != nullptr)
            m_Counted = AttachScriptingThreadRef(domain) != nullptr;
    }
    ~KitThreadAttachment()
    {
        if (m_Counted)
            DetachScriptingThreadRef();
    }
    bool Attached() const { return m_Counted || IsScriptingThreadAttached(); }

private:
    bool m_Counted = false;
};

// The clip's current wrapper, never a new one: the kit thread makes no managed objects. An
// assembly reload lets every wrapper go, together with the delegates the script had added to
// it, so until a script takes the clip again there is nobody to call. The mixer calls in
// holding its own lock, while the main thread deletes objects holding the map's lock and
// then waits for the mixer: the map is only tried, and a block that finds it taken reads
// nothing from the script.
ScriptingObjectPtr CurrentWrapperOf(const AudioClip& clip)
{
    if (!TryLockInstanceIDMap())
        return nullptr;
    const auto wrapper = reinterpret_cast<ScriptingObjectPtr>(clip.GetCachedScriptingObject());
    UnlockInstanceIDMap();
    return wrapper;
}

enum class ClipScript
{
    Reader,
    PositionSetter
};

// Runs one invoke method on the clip's wrapper; false when the script could not be reached or
// threw (the exception is logged with the clip as context).
template <class AddArguments> bool InvokeClipScript(AudioClip& clip, ClipScript which, AddArguments add)
{
    GeneratedClipScript* script = ScriptOf(clip);
    if (script == nullptr)
        return false;
    KitThreadAttachment attachment(script->domain);
    if (!attachment.Attached())
        return false;
    ScriptingObjectPtr wrapper = CurrentWrapperOf(clip);
    if (wrapper == nullptr)
        return false;
    ScriptingMethod method;
    {
        std::lock_guard<std::mutex> lock(script->mutex);
        if (script->wrapper == 0 || ScriptingGCHandleGetTarget(script->wrapper) != wrapper)
        {
            if (script->wrapper != 0)
                FreeScriptingGCHandle(script->wrapper);
            script->wrapper = NewScriptingGCHandleWeak(wrapper);
            ScriptingClassPtr klass = ScriptingClassFromObject(wrapper);
            script->reader = InstanceMethodOf(klass, "InvokePCMReaderCallback_Internal", 1);
            script->positionSetter = InstanceMethodOf(klass, "InvokePCMSetPositionCallback_Internal", 1);
        }
        method = which == ClipScript::Reader ? script->reader : script->positionSetter;
    }
    if (method.monoMethod == nullptr)
        return false;
    ScriptingInvocation invocation(&method);
    invocation.object = wrapper;
    invocation.logContextInstanceID = clip.GetInstanceID();
    add(invocation);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

// The reader fills the manager's reusable clip array, whose visible length is the count; what
// it wrote is copied unless it threw.
void ReadThroughScript(AudioClip& clip, float* samples, int count)
{
    AudioManager* manager = GetAudioManagerPtr();
    GeneratedClipScript* script = ScriptOf(clip);
    if (manager == nullptr || script == nullptr)
        return;
    KitThreadAttachment attachment(script->domain);
    if (!attachment.Attached())
        return;
    ScriptingArrayPtr array = manager->GetClipScratchArray(size_t(count));
    if (array == nullptr)
        return;
    float* values = ScriptingArrayElementAddress<float>(array, 0);
    std::fill_n(values, count, 0.0f);
    const bool read = InvokeClipScript(clip, ClipScript::Reader,
                                       [&](ScriptingInvocation& invocation) { invocation.AddArray(array); });
    if (read)
        std::memcpy(samples, values, size_t(count) * sizeof(float));
}

void SeekThroughScript(AudioClip& clip, int frame)
{
    InvokeClipScript(clip, ClipScript::PositionSetter,
                     [&](ScriptingInvocation& invocation) { invocation.AddInt(frame); });
}

ScriptingObjectPtr ConstructClipForScript()
{
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    clip->Reset();
    return Scripting::GetManagedWrapper(clip);
}

void InitGeneratedClip(ScriptingObjectPtr self, ScriptingStringPtr name, int frames, int channels,
                       int frequency, MonoBoolean threeD, MonoBoolean stream)
{
    AudioClip& clip = *kClipOf(self);
    clip.SetName(ScriptingStringToStd(name).c_str());
    AudioClipPcmCallbacks callbacks;
    callbacks.read = &ReadThroughScript;
    callbacks.setPosition = &SeekThroughScript;
    callbacks.state = std::make_shared<GeneratedClipScript>(CurrentScriptingDomain());
    clip.CreateUserSound(frames, channels, frequency, threeD != 0, stream != 0, callbacks);
}

const ScriptingClassCalls kClip("VexelEngine.AudioClip");

const ScriptingInternalCall kAudioClipCalls[] = {
    kClip.Call("get_length", ScriptingGetter<kClipOf, &AudioClip::GetLength>),
    kClip.Call("get_samples", ScriptingGetter<kClipOf, &AudioClip::GetSampleCount>),
    kClip.Call("get_channels", ScriptingGetter<kClipOf, &AudioClip::GetChannelCount>),
    kClip.Call("get_frequency", ScriptingGetter<kClipOf, &AudioClip::GetFrequency>),
    kClip.Call("get_isReadyToPlay", ScriptingMemberCall<kClipOf, &AudioClip::ReadyToPlay>),
    kClip.Call("GetData", &ReadSamplesInto),
    kClip.Call("SetData", &WriteSamplesFrom),
    kClip.Call("Construct_Internal", &ConstructClipForScript),
    kClip.Call("Init_Internal", &InitGeneratedClip),
};
} // namespace

void AddAudioClipInternalCalls()
{
    AddScriptingInternalCalls(kAudioClipCalls);
}
