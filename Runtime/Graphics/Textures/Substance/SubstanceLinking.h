#pragma once

// Linking the graphs of procedural materials into kit handles. A batch pushes each
// material's package into one linker (a second material of an already pushed graph pushes
// a second copy, whose colliding UIDs the linker renames), sets every output's format and
// channel arrangement, fixes the inputs a material keeps constant, selects the wanted
// outputs, links, and makes one kit handle that every linked material of the batch shares.
// Runs on the worker under the system's link lock, or for one material whose fixed inputs
// changed, under the inputs lock and the link lock.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

class ProceduralMaterial;

// Each linked material gets a SubstanceLinkedHandle and its inputs' kit indices; one that
// fails gets kProceduralUnusable. The renaming callback reaches the material being pushed
// through the linker context's user data, so concurrent batches never mix their materials.
void PackSubstances(const std::vector<ProceduralMaterial*>& batch);

// The output formats of one material's textures; 0 or the linker's error code.
uint32_t ShuffleOutputs(const SubstanceKitFunctions& kit, SubstanceLinkerHandle* linker,
                        ProceduralMaterial& material, std::vector<uint32_t>& selected);

// The linker's output format code for an engine texture format: 10 -> 1, 12 -> 17, 32 and
// 33 -> 7, 34 -> 11, any other 0.
uint32_t SubstanceOutputFormatForTextureFormat(int32_t textureFormat);

// The channel arrangement of an output: by lightmap format (3 and 4 have their own), else
// red, green and blue from its own channels and alpha from the alpha source's output when it
// has one (channel 0 when grayscale, else 3). ARGB32 textures hold alpha in entry 0.
SubstanceChannelsRecord BuildSubstanceChannels(uint32_t outputUID, uint32_t alphaSourceUID,
                                               int32_t textureFormat, int32_t lightmapFormat,
                                               bool hasAlphaSource, bool alphaIsGrayscale);
