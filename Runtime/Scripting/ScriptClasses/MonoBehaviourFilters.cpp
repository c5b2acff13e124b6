// The filters a script behaviour becomes while it is added to the managers: an image filter
// of its game object's camera for "OnRenderImage", and an audio filter of the audio module
// for "OnAudioFilterRead".

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

// Connects a behaviour's image and audio callbacks to the engine objects that drive them.
// AttachImageAndAudioFilters registers ImageFilterCallback with the camera on the same game object
// and has GetAudioFilterDSP create the audio filter, which is then kept in m_AudioFilter. When an
// image is filtered, the callback casts the component back to the behaviour and passes both
// textures to its script method. If the render hook or the audio module is absent, that half is
// skipped.
Component* MonoBehaviour::GetImageFilterCamera() const
{
    if (Method(kScriptOnRenderImage) == nullptr)
        return nullptr;
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->QueryComponentExactClassID(ClassID::Camera) : nullptr;
}

void MonoBehaviour::AttachImageAndAudioFilters()
{
    if (Component* camera = GetImageFilterCamera())
    {
        if (auto add = HookSlot<ScriptRenderHooks>::Get().addImageFilter)
        {
            const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
            ScriptingMethodPtr onRenderImage = Method(kScriptOnRenderImage);
            // The attribute classes may be missing from the loaded scripting classes; the flag is
            // then false and the attribute is not looked up.
            const bool toLDR = common.imageEffectTransformsToLDR != nullptr &&
                               ScriptingMethodHasAttribute(onRenderImage, common.imageEffectTransformsToLDR);
            const bool opaque = common.imageEffectOpaque != nullptr &&
                                ScriptingMethodHasAttribute(onRenderImage, common.imageEffectOpaque);
            add(*camera, *this, &MonoBehaviour::ImageFilterCallback, toLDR, opaque);
        }
    }
    // A behaviour with "OnAudioFilterRead" has its filter while it is added; its game
    // object's source or listener hangs the unit in component order.
    if (Method(kScriptOnAudioFilterRead) != nullptr)
        GetAudioFilterDSP();
    // Reached by behaviours without an audio filter too; the bypass call then finds no DSP and
    // does nothing.
    SetAudioFilterBypass(false);
}

void MonoBehaviour::ImageFilterCallback(Component* component, RenderTexture* source,
                                        RenderTexture* destination)
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr)
        return;
    // An image can arrive before Start has run, so Start is run first to keep the script's
    // expected order.
    if (!behaviour.m_StartCalled)
    {
        behaviour.RunStart();
        // Start may destroy the behaviour. The test goes through the managed instance, since the
        // native object may no longer be there to ask.
        if (ScriptingObjectGetCachedPtr(instance) == nullptr)
            return;
    }
    ScriptingMethodPtr onRenderImage = behaviour.Method(kScriptOnRenderImage);
    if (onRenderImage == nullptr)
        return;
    ScriptingInvocation invocation(onRenderImage);
    invocation.object = instance;
    invocation.logContextInstanceID = behaviour.GetInstanceID();
    invocation.AddObject(Scripting::GetManagedWrapper(source));
    invocation.AddObject(Scripting::GetManagedWrapper(destination));
    invocation.InvokeDiscardingException();
}

AudioDSP* MonoBehaviour::GetAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioFilter == nullptr)
    {
        // These conditions guard creation only: a filter that already exists is still used when
        // the game object is inactive.
        if (Method(kScriptOnAudioFilterRead) == nullptr || !IsGameObjectActive())
            return nullptr;
        m_AudioFilter = audio->CreateCustomFilter(*this);
        if (m_AudioFilter == nullptr)
            return nullptr;
        // Binding happens once, right after creation; later calls go straight to the DSP of the
        // stored filter.
        audio->BindCustomFilter(*m_AudioFilter, *this, reinterpret_cast<ScriptingObject*>(GetInstance()),
                                Method(kScriptOnAudioFilterRead));
    }
    return audio->GetOrCreateCustomFilterDSP(*m_AudioFilter);
}

// Unlike GetAudioFilterDSP this creates nothing, so changing the bypass cannot bring a filter into
// being.
AudioDSP* MonoBehaviour::GetExistingAudioFilterDSP() const
{
    IAudio* audio = GetIAudio();
    return audio != nullptr && m_AudioFilter != nullptr ? audio->GetCustomFilterDSP(*m_AudioFilter) : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    if (AudioDSP* dsp = GetExistingAudioFilterDSP())
        audio->SetDSPBypass(*dsp, bypass);
}
