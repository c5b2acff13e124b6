#pragma once

// The scripts' full-screen advertisement. Available from system 4.3 on tablets only; the
// platform interstitial here is a stand-in that loads only when a test injects a load, a
// failure or an action. Showing pauses the engine until the advertisement finishes or
// unloads. Main thread.

#include <functional>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"

// System 4.3 or later and the tablet profile.
bool ADInterstitialAvailable();

class VexelInterstitialAd
{
public:
    struct EngineControl
    {
        std::function<void()> pause;
        // Also turns the interface to the root controller's orientation.
        std::function<void()> resume;
    };

    // Null, after printing "ADInterstitialAd is not available.", where interstitials are
    // unavailable.
    static std::unique_ptr<VexelInterstitialAd> Create(bool autoReload, EngineControl engine);

    // Presents a loaded advertisement; pauses the engine.
    void Show();
    // A fresh platform interstitial in place of the current one.
    void ReloadAD();
    void UnloadAD() { m_Loaded = m_HasAd = false; }
    bool IsLoaded() const { return m_HasAd && m_Loaded; }
    bool HasAd() const { return m_HasAd; }
    int32_t GetReloadCount() const { return m_ReloadCount; }

    // What the platform would tell the delegate; tests inject them.
    void AdDidLoad();
    void AdDidFailToLoad(core::string_view description);
    // The advertisement went away or its action finished.
    void AdDidFinish();

private:
    VexelInterstitialAd(bool autoReload, EngineControl engine)
        : m_AutoReload(autoReload), m_Engine(std::move(engine))
    {
    }

    bool m_AutoReload;
    EngineControl m_Engine;
    bool m_HasAd = true;
    bool m_Loaded = false;
    bool m_Showing = false;
    int32_t m_ReloadCount = 0;
};
