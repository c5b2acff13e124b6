#pragma once

// The shell's rendering contexts: the host's EGL contexts, made for a display connection, and
// the guard every rendering-surface routine runs in. The API a context was asked for is
// kept (Mesa answers any request with its newest version). Main thread.

#include <EGL/egl.h>

class AppHost;
class EglContext;

// The first API a context without a share context is asked for: 3 on iOS7 or later when the
// player settings allow API 3, else 2.
int FirstEaglContextApi(bool iOS7, bool api3Allowed);

// With a share context: a new context of its API in its share group, kept by the host.
// Without: the host's main context, asked for FirstEaglContextApi of this system and these
// settings, then for 2. Null when the platform made none.
EglContext* CreateEaglContext(AppHost& host, const EglContext* shareContext);

// Remembers the current context and makes the given one current only when it differs (null:
// keeps the current one); on exit puts the remembered one back only when it differs.
class EaglContextGuard
{
public:
    explicit EaglContextGuard(EglContext* context);
    ~EaglContextGuard();
    EaglContextGuard(const EaglContextGuard&) = delete;
    EaglContextGuard& operator=(const EaglContextGuard&) = delete;

private:
    EGLDisplay m_Display;
    EGLSurface m_Draw;
    EGLSurface m_Read;
    EGLContext m_Context;
};
