#pragma once

// The engine's view of the screen: its size, full-screen state, orientation and the
// orientations the player may turn to, the cursor switches, and a pending resolution
// request that the frame applies at a safe point (ApplyRequestedResolution). This is the
// base with the default of each virtual operation; the platform's screen manager derives
// from it and replaces those that reach the platform. It also keeps the texture the
// platform presents a lower-resolution rendering with (LowerResBlitTexture.h).
//
// The cursor switches (shown, locked) are kept, so that pause and quit can change and read
// them, though nothing draws a cursor on a handheld display.
//
// One manager per process: CreateScreenManager makes the platform's (ScreenManagerHooks),
// or the base where the platform gives none, at engine start; DestroyScreenManager deletes it
// at the engine's shutdown. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class LowerResBlitTexture;

// Screen orientations: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
// right (5, automatic rotation, is the platform's request). Orientation bits of the allowed
// set: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.

class ScreenManager
{
public:
    struct Resolution
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t refreshRate = 0;
    };

    // What was asked for; -1 where nothing was. fullScreen: 0 windowed, 1 full screen.
    struct PendingRequest
    {
        int32_t width = -1;
        int32_t height = -1;
        int32_t fullScreen = -1;
        int32_t refreshRate = -1;
    };

    ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;
    // Destroys the blit texture when it still exists.
    virtual ~ScreenManager();

    // Stores the pending request.
    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // A request with a size is made at once and forgotten; then a full-screen request without
    // a size. True when either acted.
    virtual bool ApplyRequestedResolution();
    // The base cannot resize: false.
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // The sizes the screen offers; none in the base.
    virtual dynamic_array<Resolution> GetResolutions() const;
    // The current size at refresh rate 0.
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    virtual bool GetLockCursor() const { return m_LockCursor; }
    virtual void SetLockCursor(bool lock) { m_LockCursor = lock; }
    // Two reserved pairs without callers: the queries answer true, the setters do nothing.
    virtual bool ReservedQuery11() const { return true; }
    virtual void ReservedSetter12(bool) {}
    // Seconds without input before the screen dims; -1: never.
    virtual int32_t GetScreenTimeout() const { return -1; }
    virtual void SetScreenTimeout(int32_t) {}
    virtual bool ReservedQuery15() const { return true; }
    virtual void ReservedSetter16(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Stores it, then applies the cursor's visibility again.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const { return m_Width; }
    virtual int32_t GetHeight() const { return m_Height; }
    // Dots per inch; 0 where the screen does not say.
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_FullScreen; }
    // Whether frames go out as a stereo pair; no screen here shows one.
    virtual bool IsStereoscopic() const { return false; }
    // A reserved query without callers: false.
    virtual bool ReservedQuery24() const { return false; }
    virtual void RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    virtual int32_t GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_Orientation = orientation; }
    // Each side rounded to the nearest whole pixel; a negative side (or NaN) counts as 0.
    virtual void SetWidthAndHeight(float width, float height);
    // Sets or clears the orientation bits, then asks the platform to turn the interface to
    // the device's orientation if that is now allowed (InterfaceRotationHooks).
    virtual void SetAllowOrientation(int32_t orientationBits, bool allowed);

    // Stores the full-screen request alone; the next ApplyRequestedResolution applies it.
    void RequestSetFullscreen(bool fullScreen) { m_Request.fullScreen = fullScreen ? 1 : 0; }
    // Withdrawing the permission also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // Resizes to the current size at once when the state differs.
    void SetFullscreenNow(bool fullScreen);
    // The player settings' four autorotation permissions become the allowed orientations;
    // nothing without player settings.
    void SetAllowedOrientationsFromPlayerSettings();
    // The player settings' default orientation 0, 1, 2, 3 requests portrait, upside down,
    // landscape right, landscape left; any other index requests nothing.
    void RequestDefaultOrientation(int32_t index);
    // Made on the first call (hide flags 13), then the same one while it exists.
    LowerResBlitTexture* GetLowerResBlitTexture();

    const PendingRequest& GetPendingRequest() const { return m_Request; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    int32_t GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationAllowed(int32_t orientationBit) const
    {
        return (m_AllowedOrientations & orientationBit) != 0;
    }
    // The cameras target one display on this platform.
    int32_t GetDisplayCount() const { return 1; }

private:
    PendingRequest m_Request;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    bool m_ShowCursor = true;
    bool m_LockCursor = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AllowedOrientations = 0;
    // Portrait.
    int32_t m_Orientation = 1;
    int32_t m_RequestedOrientation = 0;
    // The blit texture's instance ID; 0 before it is made. The engine's clean-up destroys
    // every object before the manager goes.
    int32_t m_BlitTexture = 0;
};

// What the screen manager asks of the platform above it: its own screen manager. A hook
// table (Runtime/Core/Interfaces/HookSlot.h). Owner: the device's screen manager
// (Runtime/Platform/Device/ScreenManagerIPhone.h), installed by its subsystem row. An empty
// entry: the base class is the screen manager.
struct ScreenManagerHooks
{
    // A manager made with VEXEL_NEW under kMemDefault; CreateScreenManager owns it.
    ScreenManager* (*createPlatformScreenManager)() = nullptr;
};

// What changing the allowed orientations asks of the platform shell: turning the interface
// to the device's orientation when it is now allowed. A hook table. Owner: the shell's
// application controller (Classes/Vexel/AppController.cpp), while it lives. An empty entry:
// the interface turns only at the next device rotation.
struct InterfaceRotationHooks
{
    void (*attemptRotationToDeviceOrientation)() = nullptr;
};

void CreateScreenManager();
void DestroyScreenManager();
// Null before CreateScreenManager and after DestroyScreenManager.
ScreenManager* GetScreenManager();
