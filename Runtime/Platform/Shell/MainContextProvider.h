#pragma once

// The shell's main graphics context, as the engine's graphics start needs it: the shell makes
// the context and the device that draws with it. The shell installs its provider before the
// graphics start; tests install their own. Main thread.

class GfxDevice;

class MainContextProvider
{
public:
    virtual ~MainContextProvider() = default;

    // Makes the main screen's context current; its API (3 for OpenGL ES 3.0, 2 for 2.0), or
    // another value when no context could be made.
    virtual int CreateMainContext() = 0;
    // The devices for a context of each API; null when none can be made. The provider owns
    // them.
    virtual GfxDevice* CreateGfxDeviceGLES30() = 0;
    virtual GfxDevice* CreateGfxDeviceGLES20() = 0;
};

// Null removes it; the provider must outlive its use.
void SetMainContextProvider(MainContextProvider* provider);
// Null before the shell installed one.
MainContextProvider* GetMainContextProvider();
