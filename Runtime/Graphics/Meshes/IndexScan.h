#pragma once

// Scans of index arrays that every sub-mesh edit runs, in SSE2 (AVX2 where the processor has
// it): the smallest and largest index, whether all lie below a vertex count, and the
// narrowing of 32-bit script indices to the 16 bits a mesh stores; and whether indices name
// every vertex of their range.

#include <cstdint>

// count must not be 0.
void GetIndexBounds(const uint16_t* indices, uint32_t count, uint16_t& lowest, uint16_t& highest);
// Whether every index, as an unsigned value of its width, is below limit.
bool AllIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit);
bool AllIndicesBelow(const uint16_t* indices, uint32_t count, uint32_t limit);
// Keeps the low 16 bits of each index and answers the smallest and largest of them, as
// GetIndexBounds would over the destination (0xffff and 0 when count is 0).
void NarrowIndices(const uint32_t* indices, uint32_t count, uint16_t* destination, uint16_t& lowest,
                   uint16_t& highest);
// The checked edit's one pass: whether every index is below limit (at most 0x10000), and when
// so, the indices narrowed into destination with their smallest and largest (as
// NarrowIndices). When not, destination holds no meaningful values.
bool NarrowIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit, uint16_t* destination,
                        uint16_t& lowest, uint16_t& highest);
// The checked pass for indices a sub-mesh may hold already: as NarrowIndicesBelow, writing
// nothing, and when every index passed, whether the narrowed indices equal the count held at
// previous (false without previous).
bool CheckIndicesBelow(const uint32_t* indices, uint32_t count, uint32_t limit, const uint16_t* previous,
                       uint16_t& lowest, uint16_t& highest, bool& same);
// Whether every value from lowest to highest is among the indices, which all lie in that
// range (lowest and highest as GetIndexBounds answers them); count must not be 0.
bool IndicesCoverRange(const uint16_t* indices, uint32_t count, uint16_t lowest, uint16_t highest);
