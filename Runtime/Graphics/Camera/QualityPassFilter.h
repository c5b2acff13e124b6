#pragma once

// The active quality level's veto on shader passes: a pass lists the quality options it
// needs in a 32-bit word, of which only bit 0 (soft vegetation) can be granted. Main thread.

#include <cstdint>

// The active quality level's soft-vegetation byte; 0 without quality settings.
uint8_t GetQualitySoftVegetation();

// True when the active quality level grants every option the pass requires: with soft
// vegetation on only bit 0 may be set, with it off none; bits above 15 are never tested.
bool CheckPassOptionsAllowedByQuality(uint32_t requiredOptions);
