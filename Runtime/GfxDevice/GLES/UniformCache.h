#pragma once

// The values a program's uniforms hold, so unchanged values are not sent again: one 16-byte
// slot per uniform location, filled with 0xFF bytes when allocated, so the first value set
// at a location is sent (unless all its bytes are 0xFF). A location at or past the slot
// count is sent every time. Shared by the GLSL programs and the generated fixed-function
// programs. Main thread, with the context current.

#include <GLES2/gl2.h>

#include <cstdint>

class GpuProgramParameters;

class UniformCache
{
public:
    UniformCache() = default;
    ~UniformCache();
    UniformCache(const UniformCache&) = delete;
    UniformCache& operator=(const UniformCache&) = delete;

    // Frees the slots held before.
    void Allocate(int32_t slotCount);
    void Free();
    int32_t GetSlotCount() const { return m_SlotCount; }

    // Sends `dimension` (1-4) floats or ints at `location` unless the slot holds them
    // already; -1 sends nothing.
    void SetUniformByDimension(bool isInteger, GLint location, const void* values, int dimension);

private:
    uint8_t* m_Slots = nullptr;
    int32_t m_SlotCount = 0;
};

// Slots for the highest of the parameters' vector locations and the two fog locations.
void AllocateUniformCache(UniformCache& cache, const GpuProgramParameters& params, GLint fogParamsLocation,
                          GLint fogColorLocation);

// Sends the vector and matrix parameters of the main list, taking their values one after
// another from `values` (the buffer PrepareValues wrote: 16 bytes a vector, a 4-byte count
// and 16 floats a matrix), vectors through the cache; matrices are always sent (a 3-row one
// as the upper-left 3 x 3). The constant buffers' values that follow go into the current
// device state's uniform blocks (DeviceStateGLES.h; skipped without them), each block found
// at its binding point, after every block of the set was unbound: so exactly the blocks of
// the program applied last are bound at the next upload. Parameter i
// goes to locations[i] when `locations` is given, else to its own index. Answers the address
// after the values read, where the texture records start.
const uint8_t* SetBuiltinUniforms(UniformCache& cache, const GpuProgramParameters& params,
                                  const uint8_t* values, const GLint* locations);

// Binds `program` through the device state's record of the bound program: nothing when it
// is bound already, unless rebindProgramOnEveryUse asks for an unbind and a bind.
void UseProgram(GLuint program);
