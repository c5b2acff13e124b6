#pragma once

// The scripts' advertisement banners and interstitials (AdvertisementPlayerHooks) on the
// application controller's game view: installed by the controller while it lives. Banners
// live until their managed object's destruction; the engine pauses during an
// advertisement's action. Main thread.

class AppController;

void InstallAdvertisementServices(AppController& controller);
void RemoveAdvertisementServices();
