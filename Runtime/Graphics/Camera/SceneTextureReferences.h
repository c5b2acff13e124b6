#pragma once

// The classes the scene's settings and the skybox reference but that are built elsewhere
// name themselves here for their references' type trees until their own headers do.

#include "Runtime/Serialize/PPtr.h"

class Material;
class Texture2D;

template <> struct PPtrClassName<Texture2D>
{
    static const char* Get() { return "Texture2D"; }
};

template <> struct PPtrClassName<Material>
{
    static const char* Get() { return "Material"; }
};
