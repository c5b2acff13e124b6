#pragma once

// The frame's particle work: the particle systems' update is started before LateUpdate and
// finished after the legacy emitters, so its jobs overlap the scripts. The bodies are empty
// until particles exist; the frame already calls them where it will.

void ParticleSystemBeginUpdateAll();
void ParticleSystemEndUpdateAll();
void UpdateLegacyParticleEmitters();
