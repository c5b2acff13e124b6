#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/TextureCombiners.h"

#include <atomic>
#include <type_traits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/PluginRenderEvents.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

static_assert(std::is_same_v<TextureID, decltype(TexEnvData::textureID)>);

namespace
{
// Main thread.
GfxDevice* g_GfxDevice = nullptr;
// Any thread.
std::atomic<ComputeBufferID> g_ComputeBufferIDCounter{0};

// Units with a fixed-function texture transform.
constexpr int32_t kFixedFunctionTextureUnits = 8;

constexpr char kNoRecording[] = "GfxDevice does not support recording";

// The cube's 24 corners, four per face, as signs of the half-edge on x, y and z.
constexpr int8_t kCubeCorners[24][3] = {
    {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},  // z min
    {-1, -1, 1},  {1, -1, 1},   {1, 1, 1},   {-1, 1, 1},  // z max
    {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},  // x min
    {1, -1, -1},  {1, 1, -1},   {1, 1, 1},   {1, -1, 1},  // x max
    {-1, -1, -1}, {1, -1, -1},  {1, -1, 1},  {-1, -1, 1}, // y min
    {1, 1, -1},   {-1, 1, -1},  {-1, 1, 1},  {1, 1, 1},   // y max
};

// The unit vertices of a regular dodecahedron; the shape's scale is multiplied by the radius.
constexpr float kDodecahedronRadius = 1.258408f;
constexpr float kDodecahedronVertices[20][3] = {
    {0.607f, 0.0f, 0.795f},      {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},
    {-0.491f, -0.357f, 0.795f},  {0.188f, -0.577f, 0.795f},  {0.982f, 0.0f, 0.188f},
    {0.795f, 0.577f, -0.188f},   {0.304f, 0.934f, 0.188f},   {-0.304f, 0.934f, -0.188f},
    {-0.795f, 0.577f, 0.188f},   {-0.982f, 0.0f, -0.188f},   {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f},  {0.795f, -0.577f, -0.188f},
    {0.491f, 0.357f, -0.795f},   {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},
    {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};
constexpr uint8_t kDodecahedronFaces[12][5] = {
    {0, 1, 2, 3, 4},      {0, 5, 6, 7, 1},      {1, 7, 8, 9, 2},    {2, 9, 10, 11, 3},
    {3, 11, 12, 13, 4},   {4, 13, 14, 5, 0},    {15, 16, 8, 7, 6},  {16, 17, 10, 9, 8},
    {17, 18, 12, 11, 10}, {18, 19, 14, 13, 12}, {19, 15, 6, 5, 14}, {15, 19, 18, 17, 16},
};
// Each pentagon as the fan (a, b, c), (a, c, d), (a, d, e).
constexpr uint8_t kPentagonFan[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
} // namespace

GfxDevice::GfxDevice()
{
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_NullBuiltinParamIndices;
    GetTextureIDHashMap();
}

GfxDevice::~GfxDevice()
{
    ReleaseBatching();
    // Buffers still listed belong to their owners; they only leave the list.
    while (m_VBOList.IsLinked())
        m_VBOList.next->Unlink();
    // Lookups must never read a block that is gone.
    if (&::GetBuiltinParamValues() == &m_BuiltinParamValues)
        SetCurrentBuiltinParamValues(nullptr);
}

void GfxDevice::SetInvertProjection(bool invert)
{
    if (invert == m_InvertProjection)
        return;
    m_InvertProjection = invert;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams].x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kShaderMatProj];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const ShaderKit::FloatVal&,
                                    const ShaderKit::PropertySheet*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetMaterial(const ShaderKit::VectorVal&, const ShaderKit::VectorVal&,
                                  const ShaderKit::VectorVal&, const ShaderKit::VectorVal&,
                                  const ShaderKit::FloatVal&, const ShaderKit::PropertySheet*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetColor(const ShaderKit::VectorVal&, const ShaderKit::PropertySheet*)
{
    ErrorString(kNoRecording);
}

TextureCombiners* GfxDevice::CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                                    const ShaderKit::PropertySheet*, bool needsLighting,
                                                    bool separateSpecular)
{
    return CreateTextureCombinerRecord(stageCount, stages, needsLighting, separateSpecular);
}

void GfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    DeleteTextureCombinerRecord(combiners);
    combiners = nullptr;
}

void GfxDevice::SetTextureCombiners(TextureCombiners*, const ShaderKit::PropertySheet*) {}

void GfxDevice::RecordEnableFog(int32_t, const ShaderKit::FloatVal&, const ShaderKit::FloatVal&,
                                const ShaderKit::FloatVal&, const ShaderKit::VectorVal&,
                                const ShaderKit::PropertySheet*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int32_t transformType)
{
    SetWorldMatrix(matrix);
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetInverseScale(float invScale)
{
    m_BuiltinParamValues.instanceVector = Vector4f(0.0f, 0.0f, 0.0f, invScale);
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    vbo->Unlink();
    VEXEL_DELETE(vbo, kMemGfxDevice);
}

void GfxDevice::SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colorHandles,
                                          RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face,
                                          uint32_t)
{
    SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
}

bool GfxDevice::IsRenderTargetSizeSupported(int32_t width, int32_t height, int32_t, int32_t)
{
    const int32_t maxSize = GetGraphicsCaps().maxRenderTextureSize;
    return width <= maxSize && height <= maxSize;
}

void GfxDevice::RegisterNativeTexture(TextureID id, uint32_t name)
{
    GetTextureIDHashMap().Register(id, name);
}

void GfxDevice::GetSparseTextureTileSize(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t* tileWidth, int32_t* tileHeight)
{
    *tileWidth = 1;
    *tileHeight = 1;
}

void GfxDevice::ImmediateShape(float x, float y, float z, float scale, int32_t shape)
{
    if (shape == kImmediateShapeCube)
    {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const int8_t* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * scale, y + corner[1] * scale, z + corner[2] * scale);
        ImmediateEnd();
        return;
    }
    if (shape == kImmediateShapeDodecahedron)
    {
        const float radius = scale * kDodecahedronRadius;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const uint8_t* face : kDodecahedronFaces)
        {
            for (const uint8_t corner : kPentagonFan)
            {
                const float* v = kDodecahedronVertices[face[corner]];
                ImmediateVertex(x + radius * v[0], y + radius * v[1], z + radius * v[2]);
            }
        }
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

uint32_t GfxDevice::GetNativeTextureID(TextureID id)
{
    return GetTextureIDHashMap().Get(id);
}

void GfxDevice::InsertCustomMarker(int32_t eventID)
{
    RunPluginRenderEventCallbacks(eventID);
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return g_ComputeBufferIDCounter.fetch_add(1) + 1;
}

void GfxDevice::ApplyTexEnvToUnit(int32_t unit, const TexEnvData& data)
{
    SetTexture(kShaderFragment, unit, unit, data.textureID, data.GetDimension(), data.mipBias);
    if (unit < kFixedFunctionTextureUnits)
        SetTextureTransform(unit, data.GetDimension(), data.GetTexGen(), data.IsIdentityMatrix(),
                            data.matrix.GetPtr());
}

GfxDevice* GetGfxDevice()
{
    return g_GfxDevice;
}

bool IsGfxDevice()
{
    return g_GfxDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    g_GfxDevice = device;
    SetCurrentBuiltinParamValues(device != nullptr ? &device->GetBuiltinParamValues() : nullptr);
}

void ApplyObjectMatrix(const Matrix4x4f& matrix, int32_t transformType)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(matrix, transformType);
}

GfxDevice* GetRealGfxDevice()
{
    return g_GfxDevice;
}

GfxDevice* GetUnderlyingGfxDevice()
{
    return g_GfxDevice;
}

int32_t GetGfxThreadingMode()
{
    return 0;
}

void CalculateDeviceProjectionMatrix(float matrix[16], bool usesOpenGLConventions, bool invertY)
{
    if (usesOpenGLConventions)
        return;
    for (int column = 0; column < 4; ++column)
    {
        float* col = matrix + column * 4;
        if (invertY)
            col[1] = -col[1];
        col[2] = col[2] * 0.5f + col[3] * 0.5f;
    }
}

GpuProgram* GfxDevice::CreateGpuProgram(const core::string& source, GpuProgramCreationRecord& record)
{
    return CreateGpuProgramFromSource(source, record);
}

void GfxDevice::SetMaterialProperties(const PropertyBlockRecord* records, size_t recordCount,
                                      const float* values, size_t valueCount)
{
    m_MaterialVectors.assign(records, records + recordCount);
    m_MaterialFloats.assign(values, values + valueCount);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    VEXEL_DELETE(program, kMemShader);
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.timing = true;
    m_Stats.frameStartTime = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.timing = false;
    m_Stats.renderTime =
        static_cast<float>(m_Stats.renderTime + (GetTimeSinceStartup() - m_Stats.frameStartTime));
}

void GfxDevice::SaveDrawStats()
{
    m_SavedStats.frame = m_Stats.frame;
    m_SavedStats.renderTime = m_Stats.renderTime;
    m_SavedStats.savedCounter = m_Stats.savedCounter;
}

void GfxDevice::RestoreDrawStats()
{
    m_Stats.frame = m_SavedStats.frame;
    m_Stats.renderTime = m_SavedStats.renderTime;
    m_Stats.savedCounter = m_SavedStats.savedCounter;
}
