#pragma once

// The state record of an OpenGL ES device that its programs and buffers reach: the bound
// program, the fixed-function state the generated programs are keyed by and the uniform
// blocks. The device
// created last makes its record current (SetCurrentDeviceStateGLES); the program code reads
// it through GetCurrentDeviceStateGLES. Main thread.

#include <cstdint>

#include <GLES2/gl2.h>

constexpr int kMaxFFTextureUnits = 8;
// Light types are 4-bit fields of one 32-bit word.
constexpr int kMaxFFLights = 8;

enum FFTexGenMode : int32_t
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

enum FFColorMaterialMode : uint8_t
{
    kColorMaterialNone = 0,
    kColorMaterialEmission = 1,
    kColorMaterialAmbientAndDiffuse = 2,
    kColorMaterialUnknown = 255,
};

enum FFLightType : int32_t
{
    kFFLightSpot = 0,
    kFFLightDirectional = 1,
    kFFLightPoint = 2,
};

constexpr int32_t kTopologyPoints = 5;
// Alpha-test compare functions: 0 none, 1 never, 2 less ... 7 greater-or-equal, 8 always.
constexpr uint8_t kAlphaFuncAlways = 8;
constexpr uint8_t kAlphaFuncUnknown = 255;

struct FFTextureUnitGLES
{
    float textureMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Kept by the device to avoid sending unchanged state.
    float constantColor[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float mipBias = 1000000.0f;
    GLint boundTexture = -1;
    uint32_t colorCombiner = 0xFFFFFFFFu;
    uint32_t alphaCombiner = 0xFFFFFFFFu;
    // 2 for 2D, 4 for cube; 0 after a reset.
    int32_t dimension = 0;
    int32_t texGen = -1;
    bool identityMatrix = true;
    bool projectiveMatrix = false;
    bool texGenUsesPosition = false;
    bool texGenUsesNormal = false;

    // Stores the mode and what it needs of the vertex.
    void SetTexGen(int32_t mode);
};

struct FFStateGLES
{
    bool lighting = false;
    bool specular = false;
    uint8_t colorMaterial = kColorMaterialUnknown;
    int32_t lightCount = 0;
    int32_t lightTypes[kMaxFFLights] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t textureUnitCount = 0;
    FFTextureUnitGLES units[kMaxFFTextureUnits];
    uint8_t alphaFunc = kAlphaFuncUnknown;
    int32_t topology = 0;
    bool vertexColorPresent = true;

    // What the device's invalidation sets: everything as constructed, the topology kept.
    void Reset();
};

class UniformBufferSet;

struct DeviceStateGLES
{
    // The program glUseProgram bound last; 0 for none.
    GLuint activeProgram = 0;
    FFStateGLES fixedFunction;
    // The device's uniform blocks, into which programs write their block values; null on a
    // device without uniform blocks (OpenGL ES 2.0), whose programs have none.
    UniformBufferSet* uniformBuffers = nullptr;
};

// Null until a device (or a test) makes its record current.
DeviceStateGLES* GetCurrentDeviceStateGLES();
void SetCurrentDeviceStateGLES(DeviceStateGLES* state);
