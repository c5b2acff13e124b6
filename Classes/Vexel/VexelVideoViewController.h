#pragma once

// The controller of a full-screen movie while it covers the game: it answers the platform's
// rotation questions as the root controller does, turns the main view with the movie, and
// resumes the engine when the movie goes away. Main thread.

#include <cstdint>

class AppController;
class EngineFacade;

class VexelVideoViewController
{
public:
    VexelVideoViewController(AppController& controller, EngineFacade& engine)
        : m_Controller(controller), m_Engine(engine)
    {
    }

    int32_t SupportedInterfaceOrientations();
    bool ShouldAutorotate();
    bool ShouldAutorotateToInterfaceOrientation(int32_t interfaceOrientation);
    // The main view rotates to the engine orientation of the interface orientation.
    void WillRotateToInterfaceOrientation(int32_t interfaceOrientation);
    // The main view is laid out again and finishes its rotation.
    void DidRotateFromInterfaceOrientation(int32_t fromInterfaceOrientation);
    void ViewDidDisappear();

private:
    AppController& m_Controller;
    EngineFacade& m_Engine;
};
