#pragma once

// Handing a URL to the desktop to open in the user's application for it.

#include <string_view>

// http, https and mailto URLs (the scheme in any case); nothing else is handed on.
bool IsOpenableURL(std::string_view url);
// With a display (DISPLAY or WAYLAND_DISPLAY set) starts "xdg-open" with the URL as its one
// argument, never through a shell, and does not wait for it; without one, or for a URL that
// is not openable, logs why and does nothing. True when the opener was started. Main thread.
bool OpenURLWithPlatform(const char* url);
