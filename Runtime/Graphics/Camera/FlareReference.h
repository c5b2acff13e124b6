#pragma once

// Lights and the render settings reference a lens flare asset, whose class (with the flare
// manager) is not built yet; the reference's type tree names it here until its header does.

#include "Runtime/Serialize/PPtr.h"

class Flare;

template <> struct PPtrClassName<Flare>
{
    static const char* Get() { return "Flare"; }
};
