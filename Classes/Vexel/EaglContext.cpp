/*
 * Makes the host's contexts for display connections and provides a scoped switch between contexts.
 * The guard saves the EGL state before switching, so guards can be nested if they end in reverse
 * order.
 */
#include "Classes/Vexel/EaglContext.h"

#include "Classes/Host/AppHost.h"
#include "Classes/Host/EglContext.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"

int FirstEaglContextApi(bool iOS7, bool api3Allowed)
{
    return iOS7 && api3Allowed ? 3 : 2;
}

EglContext* CreateEaglContext(AppHost& host, const EglContext* shareContext)
{
    if (shareContext != nullptr)
        return host.CreateSharedContext(*shareContext);
    // The host asks for the API given and then for 2 (always allowed).
    const int api = FirstEaglContextApi(GetOSVersionFlags().iOS7, IsContextApiAllowed(3));
    return host.CreateMainContext(api) != 0 ? &host.GetContext() : nullptr;
}

EaglContextGuard::EaglContextGuard(EglContext* context)
    : m_Display(eglGetCurrentDisplay()), m_Draw(eglGetCurrentSurface(EGL_DRAW)),
      m_Read(eglGetCurrentSurface(EGL_READ)), m_Context(eglGetCurrentContext())
{
    if (context != nullptr && !context->IsCurrent())
        context->MakeCurrent();
}

EaglContextGuard::~EaglContextGuard()
{
    if (eglGetCurrentContext() == m_Context)
        return;
    // EGL reports no display while no context is current, so in the else case the saved display
    // cannot be used. The context made current since then supplies the display for the release.
    if (m_Context != EGL_NO_CONTEXT)
        eglMakeCurrent(m_Display, m_Draw, m_Read, m_Context);
    else
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
