/*
 * Turns the active uniforms of a linked program into entries of a GpuProgramParameters list.
 * BindUniformsAndBlocks makes the program current, registers its uniform blocks when the caps ask
 * for them, and then walks the uniforms with ForEachGlslUniform. The walk filters and renames each
 * uniform, splits arrays into elements and hands a GlslUniformInfo to a callback, here AddUniform,
 * which adds a vector, matrix or texture parameter. Blocks have to come before uniforms, because
 * AddUniform drops a uniform whose block is not in the list yet.
 */
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSet.h"
#include "Runtime/GfxDevice/GLES/UniformCache.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"

namespace
{
// One renaming: the name the driver reports and the property name the parameter list gets instead.
struct BuiltinNameEntry
{
    const char* glslName;
    const char* engineName;
};

// Matched by whole name, so the order of the entries does not matter, although some names begin
// with others. A "gl_" name without an entry here keeps its prefix, and ForEachGlslUniform leaves
// it out for that reason.
constexpr BuiltinNameEntry kBuiltinNames[] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_NormalMatrix", "_glesNormalMatrix"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"gl_TextureMatrix0", "glstate_matrix_texture0"},
    {"gl_TextureMatrix1", "glstate_matrix_texture1"},
    {"gl_TextureMatrix2", "glstate_matrix_texture2"},
    {"gl_TextureMatrix3", "glstate_matrix_texture3"},
    {"gl_TextureMatrix4", "glstate_matrix_texture4"},
    {"gl_TextureMatrix5", "glstate_matrix_texture5"},
    {"gl_TextureMatrix6", "glstate_matrix_texture6"},
    {"gl_TextureMatrix7", "glstate_matrix_texture7"},
    {"_glesLightSource[0].diffuse", "vexel_LightColor0"},
    {"_glesLightSource[1].diffuse", "vexel_LightColor1"},
    {"_glesLightSource[2].diffuse", "vexel_LightColor2"},
    {"_glesLightSource[3].diffuse", "vexel_LightColor3"},
    {"_glesLightSource[0].position", "vexel_LightPosition0"},
    {"_glesLightSource[1].position", "vexel_LightPosition1"},
    {"_glesLightSource[2].position", "vexel_LightPosition2"},
    {"_glesLightSource[3].position", "vexel_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "vexel_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "vexel_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "vexel_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "vexel_SpotDirection3"},
    {"_glesLightSource[0].atten", "vexel_LightAtten0"},
    {"_glesLightSource[1].atten", "vexel_LightAtten1"},
    {"_glesLightSource[2].atten", "vexel_LightAtten2"},
    {"_glesLightSource[3].atten", "vexel_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};
// Stops the build when an entry is added or lost without this count being changed too.
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) == 31);

constexpr GLsizei kMaxNameLength = 1024;
// Negative, so it can never be mistaken for a block index, which starts at 0.
constexpr int32_t kMainList = -1;

// The parameter kind of a GL type; false for types the lists do not learn.
bool KindOf(GLenum type, GlslUniformInfo& info)
{
    struct Kind
    {
        GLenum type;
        GlslUniformInfo::Shape shape;
        GlslValueType valueType;
        int size;
    };
    // For samplers the last column is the texture dimension and not a component count, with 4 for
    // cube maps. A type without a row, such as GL_FLOAT_MAT2, makes the function answer false and
    // leaves `info` as it was.
    static constexpr Kind kKinds[] = {
        {GL_FLOAT, GlslUniformInfo::kVector, kGlslValueFloat, 1},
        {GL_FLOAT_VEC2, GlslUniformInfo::kVector, kGlslValueFloat, 2},
        {GL_FLOAT_VEC3, GlslUniformInfo::kVector, kGlslValueFloat, 3},
        {GL_FLOAT_VEC4, GlslUniformInfo::kVector, kGlslValueFloat, 4},
        {GL_INT, GlslUniformInfo::kVector, kGlslValueInt, 1},
        {GL_INT_VEC2, GlslUniformInfo::kVector, kGlslValueInt, 2},
        {GL_INT_VEC3, GlslUniformInfo::kVector, kGlslValueInt, 3},
        {GL_INT_VEC4, GlslUniformInfo::kVector, kGlslValueInt, 4},
        {GL_BOOL, GlslUniformInfo::kVector, kGlslValueBool, 1},
        {GL_BOOL_VEC2, GlslUniformInfo::kVector, kGlslValueBool, 2},
        {GL_BOOL_VEC3, GlslUniformInfo::kVector, kGlslValueBool, 3},
        {GL_BOOL_VEC4, GlslUniformInfo::kVector, kGlslValueBool, 4},
        {GL_FLOAT_MAT3, GlslUniformInfo::kMatrix, kGlslValueFloat, 3},
        {GL_FLOAT_MAT4, GlslUniformInfo::kMatrix, kGlslValueFloat, 4},
        {GL_SAMPLER_2D, GlslUniformInfo::kSampler, kGlslValueInt, 2},
        {GL_SAMPLER_2D_SHADOW, GlslUniformInfo::kSampler, kGlslValueInt, 2},
        {GL_SAMPLER_3D, GlslUniformInfo::kSampler, kGlslValueInt, 3},
        {GL_SAMPLER_CUBE, GlslUniformInfo::kSampler, kGlslValueInt, 4},
        {GL_SAMPLER_CUBE_SHADOW, GlslUniformInfo::kSampler, kGlslValueInt, 4},
    };
    for (const Kind& kind : kKinds)
    {
        if (kind.type == type)
        {
            info.shape = kind.shape;
            info.valueType = kind.valueType;
            info.size = kind.size;
            return true;
        }
    }
    return false;
}

// The column stride of the block's matrices (every float matrix of a block has the same);
// the vector size when the block has none.
GLint BlockMatrixStride(GLuint program, GLuint block)
{
    const GlesExtensionEntryPoints& ext = GL().ext;
    GLint count = 0;
    ext.getActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
    // A count of 0 also covers a failed query, since `count` starts at 0. It has to be ruled out
    // before the arrays below are sized by it.
    if (count <= 0 || ext.getActiveUniformsiv == nullptr)
        return kVectorParamBytes;
    dynamic_array<GLint> indices(static_cast<size_t>(count), kMemTempAlloc);
    ext.getActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
    dynamic_array<GLint> strides(static_cast<size_t>(count), kMemTempAlloc);
    // The index query writes GLint while this one reads GLuint; the two have the same size, so the
    // array is reinterpreted and not copied.
    ext.getActiveUniformsiv(program, count, reinterpret_cast<const GLuint*>(indices.data()),
                            GL_UNIFORM_MATRIX_STRIDE, strides.data());
    for (GLint stride : strides)
    {
        // Members that are not matrices report no positive stride, so the first positive one
        // belongs to a matrix. A block holding a vec4 and a std140 mat4 gives 0 and 16, and the
        // answer is 16.
        if (stride > 0)
            return stride;
    }
    return kVectorParamBytes;
}

void AddUniformBlocks(GLuint program, GpuProgramParameters& params)
{
    const GlesExtensionEntryPoints& ext = GL().ext;
    // Without these entry points no block is registered, and AddUniform then drops block members
    // because their index is past the end of the constant buffer list.
    if (ext.getActiveUniformBlockiv == nullptr || ext.getActiveUniformBlockName == nullptr ||
        ext.uniformBlockBinding == nullptr)
        return;
    GLint blockCount = 0;
    GL().glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    for (GLint block = 0; block < blockCount; ++block)
    {
        char name[kMaxNameLength];
        GLsizei length = 0;
        ext.getActiveUniformBlockName(program, static_cast<GLuint>(block), kMaxNameLength, &length, name);
        GLint size = 0;
        ext.getActiveUniformBlockiv(program, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        const int32_t index = params.CreateConstantBuffer(
            name, size, block, BlockMatrixStride(program, static_cast<GLuint>(block)));
        // GL starts every block of a program at binding point 0, so without this call a program
        // with several blocks would read them all from one buffer.
        ext.uniformBlockBinding(program, static_cast<GLuint>(block), static_cast<GLuint>(block));
        const DeviceStateGLES* state = GetCurrentDeviceStateGLES();
        // The buffer is asked for under the name the parameter list holds for the block, not under
        // the local `name`. A device state without a uniform buffer set skips this, and the block
        // stays in the list all the same.
        if (state != nullptr && state->uniformBuffers != nullptr)
            state->uniformBuffers->GetOrCreate(params.GetConstantBuffers()[index].name, size);
    }
}

// Carries the arguments of BindUniformsAndBlocks through the untyped `context` pointer of the
// callback. It lives on that function's stack and is valid only during the walk.
struct DiscoveryContext
{
    GpuProgramParameters& params;
    bool registerSamplers;
    PropertyNamesSet* usedProperties;
};

void AddUniform(const GlslUniformInfo& uniform, void* context)
{
    auto& discovery = *static_cast<DiscoveryContext*>(context);
    GpuProgramParameters& params = discovery.params;
    // The size is cast to a signed type so that -1, the main list, compares as smaller and passes.
    // With two blocks registered, indices 0 and 1 pass and 2 is dropped.
    if (uniform.constantBuffer >= static_cast<int32_t>(params.GetConstantBuffers().size()))
        return;
    switch (uniform.shape)
    {
    case GlslUniformInfo::kVector:
        params.AddVectorParam(uniform.name, uniform.location, uniform.valueType, uniform.size,
                              uniform.constantBuffer, discovery.usedProperties);
        break;
    case GlslUniformInfo::kMatrix:
        params.AddMatrixParam(uniform.name, uniform.location, uniform.size, uniform.size,
                              uniform.constantBuffer, discovery.usedProperties);
        break;
    case GlslUniformInfo::kSampler:
    {
        if (!discovery.registerSamplers)
            break;
        // The next unit is the number of texture parameters already in the list, so with three
        // present this sampler gets unit 3. The same number goes into the list and into the
        // program, which keeps the two in step.
        const auto unit = static_cast<GLint>(params.GetTextureParams().size());
        params.AddTextureParam(uniform.name, unit, -1, uniform.size, discovery.usedProperties);
        // Acts on the current program, which is why BindUniformsAndBlocks calls UseProgram before
        // the walk.
        GL().glUniform1i(uniform.location, unit);
        break;
    }
    }
}
} // namespace

const char* MapGlslBuiltinName(const char* name)
{
    for (const BuiltinNameEntry& entry : kBuiltinNames)
    {
        if (std::strcmp(entry.glslName, name) == 0)
            return entry.engineName;
    }
    // The result is either a string literal of the table or the caller's own pointer, so it may
    // live no longer than `name` does.
    return name;
}

void ForEachGlslUniform(GLuint program, bool inBlocks, void (*visit)(const GlslUniformInfo&, void*),
                        void* context)
{
    const GLFunctions& gl = GL();
    GLint uniformCount = 0;
    gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i)
    {
        char glslName[kMaxNameLength];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.glGetActiveUniform(program, static_cast<GLuint>(i), kMaxNameLength, &length, &size, &type,
                              glslName);
        // The clamp keeps the terminator inside the buffer whatever length is reported; a length
        // of 0 gives an empty name.
        glslName[std::clamp<GLsizei>(length, 0, kMaxNameLength - 1)] = '\0';
        // These two never reach a parameter list; GlslGpuProgramGLES has fields of its own for
        // their locations in each variant.
        if (std::strcmp(glslName, "_vexel_FogParams") == 0 || std::strcmp(glslName, "_vexel_FogColor") == 0)
            continue;
        const char* mapped = MapGlslBuiltinName(glslName);
        GlslUniformInfo info{};
        // The prefix is tested on the mapped name, so "gl_ModelViewMatrix" passes as
        // "glstate_matrix_modelview0" while a built-in without a table entry is skipped.
        if (std::strncmp(mapped, "gl_", 3) == 0 || !KindOf(type, info))
            continue;

        // Asked with the GLSL name, because the driver does not know the engine's name.
        info.location = gl.glGetUniformLocation(program, glslName);
        info.constantBuffer = kMainList;
        if (info.location == -1)
        {
            // A member of a uniform block: its offset stands for the location.
            if (!inBlocks || gl.ext.getActiveUniformsiv == nullptr)
                continue;
            const GLuint index = static_cast<GLuint>(i);
            gl.ext.getActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &info.location);
            gl.ext.getActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &info.constantBuffer);
        }

        core::string name(mapped);
        bool endsWithIndex = false;
        // An array reported as "colors[0]" loses its last three characters and gets "0", becoming
        // "colors0". With size 1 it is visited under that name; with a larger size the "0" is
        // taken off again below to give the base name "colors".
        if (IsGLSLArrayUniform(name.c_str(), name.size(), size, &endsWithIndex))
        {
            if (size > kMaxGlslUniformArraySize)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                size = kMaxGlslUniformArraySize;
            }
            if (endsWithIndex)
                name.replace(name.size() - 3, 3, "0");
        }
        if (size <= 1)
        {
            // `name` is local to this turn of the loop, so a callback that keeps the string must
            // copy it.
            info.name = name.c_str();
            visit(info, context);
            continue;
        }
        // Elements are named after the base name, each with the location GL gives the element.
        const core::string base = endsWithIndex ? name.substr(0, name.size() - 1) : name;
        core::string glslBase(glslName);
        // The driver may report the array with or without "[0]". Dropping it gives one form to
        // build from: "colors[0]" becomes "colors", and element 2 is then looked up as "colors[2]"
        // and visited as "colors2".
        if (glslBase.size() >= 3 && glslBase.compare(glslBase.size() - 3, 3, "[0]") == 0)
            glslBase.resize(glslBase.size() - 3);
        for (GLint element = 0; element < size; ++element)
        {
            char elementName[kMaxNameLength + 8];
            std::snprintf(elementName, sizeof(elementName), "%s%d", base.c_str(), element);
            if (info.constantBuffer == kMainList)
            {
                char glslElement[kMaxNameLength + 8];
                std::snprintf(glslElement, sizeof(glslElement), "%s[%d]", glslBase.c_str(), element);
                // Asked for each element and not counted up from the first, since GL does not
                // promise consecutive locations. An element the driver does not know gets -1.
                info.location = gl.glGetUniformLocation(program, glslElement);
            }
            info.name = elementName;
            visit(info, context);
        }
    }
}

void BindUniformsAndBlocks(GLuint program, GpuProgramParameters& params, bool registerSamplers,
                           PropertyNamesSet* usedProperties)
{
    UseProgram(program);
    const bool blocks = GetGraphicsCaps().gles.useUniformBlocksForFixedFunction;
    // The same flag decides whether blocks are registered here and whether their members are
    // visited below, so the two steps agree.
    if (blocks)
        AddUniformBlocks(program, params);
    DiscoveryContext context{params, registerSamplers, usedProperties};
    ForEachGlslUniform(program, blocks, &AddUniform, &context);
}
