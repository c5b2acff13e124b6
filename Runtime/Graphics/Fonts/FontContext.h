#pragma once

// The process-wide state of the fonts, one context: the font engine's globals, the frame
// counter that stamps glyph records as used, and the nesting depth of the text refreshes
// that follow a glyph-texture rebuild. Main thread only; nothing is locked.

#include <cstdint>

struct FontEngineGlobals;

struct FontContext
{
    // Created by InitFontEngine, destroyed by CleanupFontEngine; null outside that span.
    FontEngineGlobals* engine = nullptr;
    // FontFrameCounter: advanced by the player loop at the very end of every frame; fonts
    // only read it.
    int32_t frameCounter = 0;
    // FontRebuildNotifyDepth: text refreshes under way after glyph-texture rebuilds.
    int32_t rebuildNotifyDepth = 0;
};

FontContext& GetFontContext();

inline int32_t GetFontFrameCounter()
{
    return GetFontContext().frameCounter;
}

// The player loop's last step of a frame.
inline void AdvanceFontFrameCounter()
{
    ++GetFontContext().frameCounter;
}
