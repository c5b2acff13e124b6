#pragma once

// The shape every optional module shares until its own behaviour is written: the stored
// "enabled" record and nothing else. A module class derives from it and adds its
// operations, whose bodies leave the particles as they are.

#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct ParticleArrays;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

#define VEXEL_PARTICLE_MODULE_RECORD(ClassName)                                                              \
    static const char* GetTypeString()                                                                       \
    {                                                                                                        \
        return #ClassName;                                                                                   \
    }                                                                                                        \
    template <class TransferFunction> void Transfer(TransferFunction& transfer)                              \
    {                                                                                                        \
        ParticleSystemModule::Transfer(transfer);                                                            \
    }
