#pragma once

// The modules evaluated only when particles are drawn: colour, size and texture-sheet frame
// over lifetime and by speed. They never change the store. Their behaviour is still to come.

#include <cstdint>

#include "Runtime/Particles/ParticleModuleStub.h"

class ColorModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(ColorModule)
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(ColorBySpeedModule)
    void CheckConsistency() {}
};

class SizeModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(SizeModule)
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(SizeBySpeedModule)
    void CheckConsistency() {}
};

class UVModule : public ParticleSystemModule
{
public:
    VEXEL_PARTICLE_MODULE_RECORD(UVModule)
    void CheckConsistency() {}
    // Tiles across and down of the texture sheet.
    void GetNumTiles(int32_t& across, int32_t& down) const
    {
        across = 1;
        down = 1;
    }
};
