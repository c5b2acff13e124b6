#pragma once

// Script events the shell raises at any time and the player loop delivers once per frame:
// each raised flag calls one static method of an engine script class without arguments,
// however often it was raised since the last frame. A class the engine assembly does not
// have is skipped, and so is every event before the scripting host exists. Main thread.

enum class DeferredScriptEvent
{
    // Display.FireDisplaysUpdated
    kDisplaysUpdated,
    // ADBannerView.FireBannerWasClicked
    kBannerClicked,
    // ADBannerView.FireBannerWasLoaded
    kBannerLoaded,
    // ADInterstitialAd.FireInterstitialWasLoaded
    kInterstitialLoaded,
};

void RaiseDeferredScriptEvent(DeferredScriptEvent event);
// Whether the event waits for the next frame.
bool IsDeferredScriptEventRaised(DeferredScriptEvent event);
// Clears every flag, calling the method of each raised one; an exception the method throws
// is logged and goes no further.
void FireDeferredScriptEvents();
