/*
 * Tracks one interstitial through loading, showing and replacement, and pauses the engine while it
 * is shown.
 */
#include "Classes/UI/VexelInterstitialAd.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/OSVersionFlags.h"

bool ADInterstitialAvailable()
{
    return GetOSVersionFlags().iOS43 && GetDeviceDescription().isTablet;
}

std::unique_ptr<VexelInterstitialAd> VexelInterstitialAd::Create(bool autoReload, EngineControl engine)
{
    if (!ADInterstitialAvailable())
    {
        LogPrintf("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<VexelInterstitialAd>(new VexelInterstitialAd(autoReload, std::move(engine)));
}

void VexelInterstitialAd::Show()
{
    // A second call while showing is ignored, so the one pause is matched by the one resume in
    // AdDidFinish.
    if (!IsLoaded() || m_Showing)
        return;
    m_Showing = true;
    if (m_Engine.pause)
        m_Engine.pause();
}

void VexelInterstitialAd::ReloadAD()
{
    UnloadAD();
    m_HasAd = true;
    ++m_ReloadCount;
}

void VexelInterstitialAd::AdDidLoad()
{
    // A load reported after UnloadAD has no advertisement to belong to and raises no event.
    if (!m_HasAd)
        return;
    m_Loaded = true;
    RaiseDeferredScriptEvent(DeferredScriptEvent::kInterstitialLoaded);
}

void VexelInterstitialAd::AdDidFailToLoad(core::string_view description)
{
    LogPrintf("ADInterstitialAd error: %s\n", core::string(description).c_str());
    // A failure asks for a fresh advertisement whatever m_AutoReload says; that flag counts only
    // in AdDidFinish.
    ReloadAD();
}

void VexelInterstitialAd::AdDidFinish()
{
    // Only a shown advertisement paused the engine.
    if (m_Showing && m_Engine.resume)
        m_Engine.resume();
    m_Showing = false;
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}
