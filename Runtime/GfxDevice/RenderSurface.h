#pragma once

// One colour or depth surface: a render texture's colour, resolve or depth buffer, or one of
// the back buffer's two. The interface passes surfaces by pointer only; the devices derive
// their surface records from the base. A render texture owns the surfaces it asked for, the
// device the back buffer's.

#include <cstdint>

struct RenderSurfaceBase
{
    virtual ~RenderSurfaceBase() = default;

    // The size the surface was made at, which every device records: binding a render
    // texture's surfaces sets the viewport and limits the mip level from it.
    int32_t width = 0;
    int32_t height = 0;
};

// Null means no surface.
using RenderSurfaceHandle = RenderSurfaceBase*;
