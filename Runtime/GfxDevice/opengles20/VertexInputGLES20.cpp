/*
 * Feeds mesh vertex data to GL attribute arrays and issues indexed draws. DrawIndexedGLES20 binds
 * the buffers, works out a pointer, stride and type per channel, and hands them to
 * SetupVertexAttributesGLES20 before drawing. That function compares the wanted arrays with a
 * process-wide word of enabled ones, so arrays are switched on or off only when their state
 * changes. The word must follow GL's real state: code that toggles arrays without updating it
 * would make later draws skip calls they need.
 */
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslAttributes.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Main thread.
uint32_t g_EnabledAttributes = 0;

constexpr int kFirstTexCoordTarget = 5;

// Target 4 has no attribute, hence the jump: attributes 0, 1, 2 give targets 1, 2, 3, and
// attribute 3 gives 5.
int TargetOfAttribute(int attribute)
{
    return attribute < kFirstTexCoordAttributeGLES ? attribute + 1 : attribute + 2;
}

// Reads the word of the previous draw but does not update it; the caller collects the new word and
// stores it once all attributes are done.
void EnableAttribute(int attribute, uint32_t target)
{
    if ((g_EnabledAttributes & (1u << target)) == 0)
        GL().glEnableVertexAttribArray(static_cast<GLuint>(attribute));
}

// Units that read positions (or normals) for their coordinate generation get their
// attribute pointed at that channel.
void SetupTexGenAttributes(uint32_t unitMask, int channel, const VertexChannelPointersGLES20& input,
                           uint32_t& enabled)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (int unit = 0; unit < caps.maxTexUnits && unit < kMaxFFTextureUnits; ++unit)
    {
        const int attribute = kFirstTexCoordAttributeGLES + unit;
        // Units the capabilities leave without an attribute are passed over.
        if ((unitMask & (1u << unit)) == 0 || attribute >= caps.gles.maxAttributes)
            continue;
        const uint32_t target = static_cast<uint32_t>(TargetOfAttribute(attribute));
        if ((enabled & (1u << target)) == 0)
            GL().glEnableVertexAttribArray(static_cast<GLuint>(attribute));
        // Replaces any pointer the main loop gave this attribute, so the unit reads the position
        // or normal channel instead of its own coordinates.
        GL().glVertexAttribPointer(static_cast<GLuint>(attribute), input.components[channel],
                                   input.types[channel], GL_FALSE,
                                   static_cast<GLsizei>(input.strides[channel]), input.pointers[channel]);
        // The caller passes the process-wide word itself, so the next draw knows this array is on
        // and can disable it.
        enabled |= 1u << target;
    }
}
} // namespace

void SetupVertexAttributesGLES20(const VertexChannelMap& channels, const VertexChannelPointersGLES20& input,
                                 uint32_t missingChannels)
{
    uint32_t targets = channels.targetMask;
    for (int target = 0; missingChannels != 0 && target < kShaderInputCount; ++target)
    {
        const uint8_t channel = channels.channelOfTarget[target];
        // The channel is checked against the count before it is used as a shift; a value beyond it
        // means the target has no source.
        if ((targets & (1u << target)) != 0 && channel < kVertexChannelCount &&
            (missingChannels & (1u << channel)) != 0)
            targets &= ~(1u << target);
    }
    const GLFunctions& gl = GL();
    uint32_t enabled = 0;
    for (int attribute = 0; attribute < kAttributeCountGLES; ++attribute)
    {
        const uint32_t target = static_cast<uint32_t>(TargetOfAttribute(attribute));
        const uint32_t bit = 1u << target;
        const uint8_t channel = channels.channelOfTarget[target];
        if ((targets & bit) != 0 && channel < kVertexChannelCount)
        {
            EnableAttribute(attribute, target);
            const GLenum type = input.types[channel];
            // Positions reach the shader with their raw values. Colours are scaled, so a byte of
            // 255 arrives as 1.0. Of the rest only signed bytes are scaled, which turns a packed
            // normal's 127 into 1.0.
            const GLboolean normalized = attribute == kPositionAttributeGLES ? GL_FALSE
                                         : attribute == kColorAttributeGLES
                                             ? GL_TRUE
                                             : (type == GL_BYTE ? GL_TRUE : GL_FALSE);
            gl.glVertexAttribPointer(static_cast<GLuint>(attribute), input.components[channel], type,
                                     normalized, static_cast<GLsizei>(input.strides[channel]),
                                     input.pointers[channel]);
            enabled |= bit;
        }
        else if ((g_EnabledAttributes & bit) != 0)
        {
            gl.glDisableVertexAttribArray(static_cast<GLuint>(attribute));
        }
    }
    // Stored only now, as the loop above needs the old word, and before the coordinate generation
    // below, which reads and extends the new one.
    g_EnabledAttributes = enabled;

    const GfxDevice* device = GetRealGfxDevice();
    const DeviceCacheGLES* state = GetCurrentDeviceCacheGLES();
    if (device == nullptr || state == nullptr)
        return;
    // The channel must be in the map's mask, because DrawIndexedGLES20 fills in types and
    // component counts only for those channels.
    if (device->IsPositionRequiredForTexGen() && (channels.channelMask & (1u << kShaderChannelVertex)) != 0)
        SetupTexGenAttributes(state->TexGenPositionMask(), kShaderChannelVertex, input, g_EnabledAttributes);
    if (device->IsNormalRequiredForTexGen() && (channels.channelMask & (1u << kShaderChannelNormal)) != 0)
        SetupTexGenAttributes(state->TexGenNormalMask(), kShaderChannelNormal, input, g_EnabledAttributes);
}

void DisableAllVertexAttributesGLES20()
{
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The arrays are disabled without consulting the word.
    gl.glDisableVertexAttribArray(0);
    gl.glDisableVertexAttribArray(2);
    gl.glDisableVertexAttribArray(1);
    for (int unit = 0; unit < caps.maxTexUnits; ++unit)
    {
        if (kFirstTexCoordAttributeGLES + unit < caps.gles.maxAttributes)
            gl.glDisableVertexAttribArray(static_cast<GLuint>(kFirstTexCoordAttributeGLES + unit));
    }
    g_EnabledAttributes = 0;
}

uint32_t GetEnabledVertexAttributesGLES20()
{
    // Bits stand for targets, not attributes: with attributes 0 and 3 enabled the word is 0x22,
    // bits 1 and 5.
    return g_EnabledAttributes;
}

bool VertexChannelFormatGLES20(uint8_t format, uint8_t dimension, GLenum* type, GLint* components)
{
    *components = dimension;
    switch (format)
    {
    case 0:
        *type = GL_FLOAT;
        return true;
    case 1:
        *type = GetGraphicsCaps().gles.halfFloatType;
        // The constant comes from the capabilities because the OES extension and core GL use
        // different values for half float.
        return true;
    case 2:
        *type = GL_UNSIGNED_BYTE;
        *components = 4;
        // The given dimension is overridden: four bytes are read as four components even if the
        // channel declares one packed value.
        return true;
    case 3:
        *type = GL_BYTE;
        return true;
    default:
        // The type is left as the caller had it, while the component count has already been
        // written.
        return false;
    }
}

void DrawIndexedGLES20(const BufferedVBO& vbo, GLuint vertexBuffer, GLuint indexBuffer,
                       const VertexChannelMap& channels, const void* indices, uint32_t indexCount,
                       int32_t topology, uint32_t vertexCount)
{
    uint32_t present = 0;
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
        present |= vbo.GetSourceStreams()[stream].channelMask;
    // Channels the map wants but no stream holds: wanted 1011 and present 0011 leave 1000, and
    // targets fed by that channel are disabled.
    const uint32_t missing = channels.channelMask & ~present;

    const GLFunctions& gl = GL();
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // This must come before the attributes are pointed, since glVertexAttribPointer remembers the
    // buffer bound at the time of the call.
    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    VertexChannelPointersGLES20 input;
    if (vertexBuffer == 0)
    {
        void* addresses[kVertexChannelCount];
        vbo.GetChannelAddresses(addresses, input.strides);
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
            input.pointers[channel] = addresses[channel];
    }
    else
    {
        uint32_t offsets[kVertexChannelCount];
        vbo.GetChannelOffsets(offsets, input.strides);
        // With a buffer bound, GL takes the pointer argument as a byte offset into it, hence the
        // cast.
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
            input.pointers[channel] = reinterpret_cast<const void*>(uintptr_t(offsets[channel]));
    }
    const ChannelInfo* infos = vbo.GetChannels();
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((channels.channelMask & (1u << channel)) == 0)
            continue;
        // A channel of dimension 0 holds no data, so its format raises no error. For others the
        // error is only logged and the draw continues.
        if (!VertexChannelFormatGLES20(infos[channel].format, infos[channel].dimension, &input.types[channel],
                                       &input.components[channel]) &&
            infos[channel].dimension != 0)
            ErrorString("Vertex channel has invalid type for GLES");
    }
    SetupVertexAttributesGLES20(channels, input, missing);
    SetDrawInputsGLES(topology, ChannelsFeedVertexColorsGLES(channels));

    GfxDevice& device = *GetRealGfxDevice();
    // The attributes and draw inputs are in place before the device's own preparation, and the
    // draw call comes last.
    device.BeforeDrawCall(false);
    DrawElementsCountedGLES(device, topology, indexCount, indices, vertexCount);
}

int32_t DrawWholeQuadsGLES20(GLsizei vertices)
{
    // Ten vertices make 10 / 4 = 2 whole quads, so 12 indices are drawn and 4 triangles reported.
    // The null pointer is offset 0 in the bound index buffer, which must hold at least that many
    // indices.
    GL().glDrawElements(GL_TRIANGLES, (vertices / 4) * 6, GL_UNSIGNED_SHORT, nullptr);
    return (vertices / 4) * 2;
}
