/*
 * Sends each pending property override to the uniform or texture unit that the parameters give for
 * its name, then empties both arrays. A record holds a name, a shape and an offset into the shared
 * float array; for a texture, the bytes at that offset are a TextureID. Vectors pass through the
 * variant's UniformCache, whereas matrices go straight to GL. A record that matches no parameter,
 * or fails the shape or range check, is skipped without a message.
 */
#include "Runtime/GfxDevice/GLES/MaterialPropertiesGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
constexpr uint8_t kMatrixRows = 4;

// Whether `count` floats from the record's first value lie within `values`.
bool ValuesFit(const PropertyBlockRecord& record, size_t count, const dynamic_array<float>& values)
{
    // The offset is checked first, so the subtraction can't wrap: offset 6 in 8 values leaves room
    // for 2.
    return record.offset >= 0 && static_cast<size_t>(record.offset) <= values.size() &&
           count <= values.size() - static_cast<size_t>(record.offset);
}

void SendValue(const PropertyBlockRecord& record, const dynamic_array<float>& values,
               const GpuProgramParameters::ValueParameter& param, GLint location, UniformCache& cache)
{
    // GL reports -1 for a uniform that isn't active in the program, so there is nothing to send.
    if (location < 0 || record.rows != param.rowCount)
        return;
    const float* first = values.data() + record.offset;
    if (param.rowCount == kMatrixRows)
    {
        if (ValuesFit(record, kMatrixParamFloats, values))
            GL().glUniformMatrix4fv(location, 1, GL_FALSE, first);
        return;
    }
    if (param.rowCount != 1 || !ValuesFit(record, record.cols, values))
        return;
    // The override's own columns; the parameter's further ones are zero.
    float vector[4] = {};
    // At most 4 floats are copied, whatever cols says; cols 2 gives (x, y, 0, 0).
    std::memcpy(vector, first, sizeof(float) * std::min<size_t>(record.cols, 4));
    if (param.type == kGlslValueFloat)
    {
        cache.SetUniformByDimension(false, location, vector, param.columnCount);
        return;
    }
    int32_t integers[4];
    // Rounds to the nearest integer where a cast would truncate: 2.9998 becomes 3, not 2.
    for (int i = 0; i < 4; ++i)
        integers[i] = static_cast<int32_t>(std::lrint(vector[i]));
    cache.SetUniformByDimension(true, location, integers, param.columnCount);
}

void BindTexture(const PropertyBlockRecord& record, const dynamic_array<float>& values,
                 const GpuProgramParameters& params, GfxDevice& device)
{
    if (!ValuesFit(record, 1, values))
        return;
    for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams())
    {
        if (texture.name != record.nameID)
            continue;
        TextureID id;
        // Copied as bytes, because reading the slot as a float would convert the ID's bits into a
        // number.
        std::memcpy(&id, values.data() + record.offset, sizeof(id));
        device.SetTexture(kShaderFragment, texture.index, texture.samplerUnit, id, texture.dimension,
                          INFINITY);
        return;
    }
}
} // namespace

void ApplyPendingMaterialProperties(dynamic_array<PropertyBlockRecord>& records,
                                        dynamic_array<float>& values, GlslGpuProgramGLES* program,
                                        int fogMode, const GpuProgramParameters* params, GfxDevice& device)
{
    // Without a program or parameters the overrides are still dropped below, so they can't leak
    // into a later draw.
    if (program != nullptr && params != nullptr)
    {
        UniformCache& cache = program->GetUniformCache(fogMode);
        const GLint* locations = program->GetVariantLocations(fogMode);
        const dynamic_array<GpuProgramParameters::ValueParameter>& valueParams = params->GetValueParams();
        for (const PropertyBlockRecord& record : records)
        {
            if (record.texDim != 0)
            {
                BindTexture(record, values, *params, device);
                continue;
            }
            int32_t constantBuffer = -1;
            const GpuProgramParameters::ValueParameter* param =
                params->FindParam(record.nameID, &constantBuffer);
            // Only a main-list parameter lies in valueParams, which the pointer subtraction below
            // depends on.
            if (param == nullptr || constantBuffer != -1)
                continue;
            const size_t index = static_cast<size_t>(param - valueParams.data());
            // The variant's locations run parallel to the main list; without them the parameter's
            // own index serves as the location.
            SendValue(record, values, *param, locations != nullptr ? locations[index] : param->index, cache);
        }
    }
    // Emptied but kept: clear() would free the storage, a call into the memory manager at
    // every draw, and the next renderer's overrides would allocate it again.
    records.resize_uninitialized(0);
    values.resize_uninitialized(0);
}
