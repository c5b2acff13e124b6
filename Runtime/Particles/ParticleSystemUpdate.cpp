#include "Runtime/Particles/ParticleSystemUpdate.h"

void ParticleSystemBeginUpdateAll() {}

void ParticleSystemEndUpdateAll() {}

void UpdateLegacyParticleEmitters() {}
