#pragma once

// The screen manager: the display's current resolution, the pending resolution and
// orientation requests, and the cursor flags that pause and quit change. On a handheld
// display the cursor flags are only kept; nothing draws a cursor. The platform layer
// reports the display's size with SetCurrentResolution. A platform's own screen manager
// derives from it and overrides the virtual operations. One global, installed at engine start
// and destroyed at its shutdown. Main thread.

#include <cstdint>

class ScreenManager
{
public:
    struct Resolution
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t refreshRate = 0;
    };

    // What a script asked for; -1 where nothing was asked.
    struct PendingRequest
    {
        int32_t width = -1;
        int32_t height = -1;
        int32_t fullScreen = -1;
        int32_t refreshRate = -1;
    };

    virtual ~ScreenManager() = default;

    // Stores the pending request.
    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // Makes the size current at once; true when it was applied.
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // Applies a pending resolution or full-screen request; true when something changed.
    bool ApplyRequestedResolution();
    const PendingRequest& GetPendingRequest() const { return m_Request; }

    // The platform layer's report of the display.
    void SetCurrentResolution(int32_t width, int32_t height, int32_t refreshRate);
    virtual Resolution GetCurrentResolution() const { return m_Current; }
    virtual int32_t GetWidth() const { return m_Current.width; }
    virtual int32_t GetHeight() const { return m_Current.height; }
    bool IsFullScreen() const { return m_FullScreen; }
    // Dots per inch; 0 when the display does not say.
    virtual float GetDPI() const { return 0.0f; }
    // Whether frames go out as a stereo pair; no display here shows one.
    virtual bool IsStereoscopic() const { return false; }
    // The displays the cameras can target; this platform drives one.
    virtual int32_t GetDisplayCount() const { return 1; }

    // Seconds without input before the display dims; -1: never.
    virtual int32_t GetSleepTimeout() const { return m_SleepTimeout; }
    virtual void SetSleepTimeout(int32_t seconds) { m_SleepTimeout = seconds; }

    // Screen orientation codes: 1 portrait, 2 portrait upside down, 3 landscape left,
    // 4 landscape right, 5 auto-rotation.
    virtual void RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The orientation the content is shown in.
    virtual int32_t GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_Orientation = orientation; }
    // Orientation bits: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape
    // right.
    void SetAllowOrientation(int32_t orientationBit, bool allowed);
    bool IsOrientationAllowed(int32_t orientationBit) const
    {
        return (m_AllowedOrientations & orientationBit) != 0;
    }

    void SetShowCursor(bool show) { m_ShowCursor = show; }
    bool GetShowCursor() const { return m_ShowCursor; }
    void SetLockCursor(bool lock) { m_LockCursor = lock; }
    bool GetLockCursor() const { return m_LockCursor; }
    // Stores the flag and applies the show-cursor state again.
    void SetCursorInsideScreen(bool inside);
    bool GetCursorInsideScreen() const { return m_CursorInside; }
    // Without permission the cursor is unlocked.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

private:
    Resolution m_Current;
    PendingRequest m_Request;
    bool m_FullScreen = true;
    int32_t m_SleepTimeout = -1;
    int32_t m_RequestedOrientation = 0;
    int32_t m_Orientation = 1;
    int32_t m_AllowedOrientations = 1 | 2 | 4 | 8;
    bool m_ShowCursor = true;
    bool m_LockCursor = false;
    bool m_CursorInside = true;
    bool m_AllowCursorLock = true;
};

// Takes ownership of the platform's screen manager, made with VEXEL_NEW under kMemDefault.
void InitializeScreenManager(ScreenManager* screenManager);
void ReleaseScreenManager();
// Null outside the engine's lifetime.
ScreenManager* TryGetScreenManager();
// The engine's screen manager; only while the engine runs.
ScreenManager& GetScreenManager();
