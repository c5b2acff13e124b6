#pragma once

// The classes the scene's settings, the skybox and the lights reference but that are built
// elsewhere (or declare no type name of their own) name themselves here for their
// references' type trees until their own headers do.

#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/PPtr.h"

class Flare;
class Material;
class Texture;

template <> struct PPtrClassName<Material>
{
    static const char* Get() { return "Material"; }
};

template <> struct PPtrClassName<Texture>
{
    static const char* Get() { return "Texture"; }
};

template <> struct PPtrClassName<Flare>
{
    static const char* Get() { return "Flare"; }
};
