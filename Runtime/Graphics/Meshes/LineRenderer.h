#pragma once

// The renderer of a camera-facing band through a list of points (class ID 120), and the strip
// builder it shares with the trail: two vertices per point pushed apart across the line in the
// view plane, width and colour running from the start to the end. The band is built for the
// camera that draws it, straight into the device's dynamic buffer. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

// One vertex the builder writes: the dynamic buffer's layout of position, colour and first UV.
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineVertex) == 24);

// What parameterises BuildLineStrip. Holds pointers: never clear it by a literal size.
struct LineParameters
{
    LineVertex* outVertices = nullptr;
    // min x, y, z, max x, y, z, grown by the input points.
    float* outBounds = nullptr;
    // Five colours along the strip (the trail's); null takes the start and end colours.
    const ColorRGBA32* colorTable = nullptr;
    ColorRGBA32 startColor{};
    ColorRGBA32 endColor{};
    // World to camera; only its upper 3 x 4 part is used.
    Matrix4x4f viewMatrix = Matrix4x4f::identity;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        constexpr TransferMetaFlags kNotAnimated = 0x800;
        transfer.Transfer(startWidth, "startWidth", kNotAnimated);
        transfer.Transfer(endWidth, "endWidth", kNotAnimated);
        transfer.Transfer(startColor, "m_StartColor", kNotAnimated);
        transfer.Transfer(endColor, "m_EndColor", kNotAnimated);
    }
};

// Writes 2 x count vertices (count >= 2) in camera space and grows the output bounds with
// the points. A segment along the view ray has no width at its point.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int32_t count);

class LineRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::LineRenderer;

    explicit LineRenderer(MemoryLabel label);
    ~LineRenderer() override;
    DECLARE_OBJECT_SERIALIZE(LineRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // Old data's "m_WorldSpace" is read as m_UseWorldSpace.
    static void InitializeClass();

    void PostLoad(int32_t mode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    // Draws for the current camera; nothing without one or with fewer than 2 points.
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;

    // A negative count is logged and taken as 0; new points are at the origin.
    void SetVertexCount(int32_t count);
    int32_t GetVertexCount() const { return static_cast<int32_t>(m_Positions.size()); }
    // An index outside the points is logged and stores nothing.
    void SetPosition(int32_t index, const Vector3f& position);
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    void SetWidth(float start, float end);
    // Each colour packed to bytes (clamped to 0..1).
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    const LineParameters& GetParameters() const { return m_Parameters; }
    void SetUseWorldSpace(bool world);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};

template <class TransferFunction> void LineRenderer::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kNotAnimated = 0x800;
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kNotAnimated);
    transfer.Transfer(m_Parameters, "m_Parameters", kNotAnimated);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}
