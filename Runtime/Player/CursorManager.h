#pragma once

// The registry of the mouse cursor that the project and the scripts ask for: the default
// cursor from the player settings and the current cursor set by scripts, with a cache of
// cursor records by texture handle. Nothing on this platform reads the cursors back:
// setting one only updates the registry. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class Object;

struct CursorRecord
{
    int32_t textureInstanceID = 0;
    float hotspotX = 0.0f;
    float hotspotY = 0.0f;
};

class CursorManager
{
public:
    // Keyed by the texture's GPU handle (GraphicsStateHooks::getTextureID; the instance ID
    // while no graphics layer answers).
    using Cache = core::map<uint32_t, CursorRecord>;

    // A null texture changes nothing; otherwise both the default and the current cursor
    // become (texture, x, y).
    void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY);
    // A null texture falls back to the default cursor. A texture in the cache whose hotspot
    // differs from the requested one by less than 1e-6 in both coordinates reuses its
    // record; another hotspot replaces it. The cursor mode is accepted and ignored.
    void SetCursor(Object* texture, float hotspotX, float hotspotY, int32_t cursorMode);

    const CursorRecord& GetDefaultCursor() const { return m_Default; }
    const CursorRecord& GetCurrentCursor() const { return m_Current; }
    const Cache& GetCache() const { return m_Cache; }

private:
    CursorRecord m_Default;
    CursorRecord m_Current;
    Cache m_Cache;
};

// The registry, created with every field 0 on first use.
CursorManager& GetCursorManager();
// Destroys the registry and its cache; the next GetCursorManager makes a new one. Called by
// engine shutdown.
void CleanupCursorManager();
