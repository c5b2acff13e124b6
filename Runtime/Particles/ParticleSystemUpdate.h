#pragma once

// The frame's particle work: the particle systems' update is started before LateUpdate and
// finished after the legacy emitters, so its jobs overlap the scripts. The player loop
// calls these; they forward to ParticleSystem::BeginUpdateAll and EndUpdateAll.

void ParticleSystemBeginUpdateAll();
void ParticleSystemEndUpdateAll();
// The legacy emitters' frame; empty until they exist.
void UpdateLegacyParticleEmitters();
