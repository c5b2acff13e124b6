#pragma once

// The immediate-mode GUI's per-frame work: input events go to the behaviours' GUI
// callbacks before the scripts' Update, the repaint event after the cameras. Created at the
// engine's start, destroyed at its shutdown. The bodies are empty until the GUI exists; the
// frame already calls them where it will. Main thread.

#include <cstdint>

class IMGUIManager
{
public:
    // Sends the frame's queued input events to the GUI callbacks.
    void ProcessEvents() { m_GUIUsedMouse = false; }
    // Sends the repaint event to every behaviour with a GUI callback.
    void Repaint() {}
    // Whether a GUI callback used the mouse during the last ProcessEvents.
    bool GetGUIUsedMouse() const { return m_GUIUsedMouse; }
    // Whether the GUI shows a modal window; none exists until the GUI has windows.
    bool HasModalWindow() const { return false; }
    // The font of GUI text that names none: the built-in "Arial.ttf", by the instance ID
    // the built-in resource table reserved for it (0 when there is none).
    void SetDefaultFont(int32_t fontInstanceID) { m_DefaultFontInstanceID = fontInstanceID; }
    int32_t GetDefaultFont() const { return m_DefaultFontInstanceID; }

private:
    bool m_GUIUsedMouse = false;
    int32_t m_DefaultFontInstanceID = 0;
};

void CreateIMGUIManager();
void DestroyIMGUIManager();
// Null outside the engine's lifetime.
IMGUIManager* GetIMGUIManager();

// Destroys the cached text generators not used for more than the given number of frames.
void CleanupUnusedTextGenerators(int frames);
