#pragma once

// One colour or depth surface: a render texture's colour, resolve or depth buffer, or one of
// the back buffer's two. The interface passes surfaces by pointer only; the devices derive
// their surface records from the base. A render texture owns the surfaces it asked for, the
// device the back buffer's.

struct RenderSurfaceBase
{
    virtual ~RenderSurfaceBase() = default;
};

// Null means no surface.
using RenderSurfaceHandle = RenderSurfaceBase*;
