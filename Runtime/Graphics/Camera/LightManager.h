#pragma once

// The lights that are enabled on active game objects, in the order they were enabled: an
// intrusive list through the lights' own nodes, so adding and removing never allocates.
// Made at first use and destroyed at exit, when every remaining light is unlinked. Every
// camera culls its lights from it (LightCulling.h); scripts and terrain ask it for the
// lights of one type on one layer. Main thread, no lock.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class Light;

class LightManager
{
public:
    using Lights = IntrusiveList<Light>;

    // Unlinks the light from wherever it is, then appends it.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    const Lights& GetAllLights() const { return m_Lights; }

    // Appends, in list order, the lights of the type whose culling mask has bit `layer`; a
    // layer outside 0..31 matches none.
    void GetLights(int32_t type, int32_t layer, dynamic_array<Light*>& lights) const;

private:
    Lights m_Lights;
};

LightManager& GetLightManager();
