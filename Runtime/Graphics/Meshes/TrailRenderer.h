#pragma once

// The renderer of a fading band behind a moving game object (class ID 96). Each frame's
// update records the object's world position as a new point once it has moved more than the
// minimum distance from the newest one, stamps it with the game time and drops points older
// than the lifetime; drawing goes through the line's strip builder (LineRenderer.h), newest
// first with the head on the object, widths from start to end and five colours along it.
// It may destroy its game object once the trail has faded. Main thread.

#include <cstdint>
#include <deque>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Serialize/ColorTransfer.h"

// The fixed table of five colours from the head to the tail, stored as "m_Color[0]" ...
// "m_Color[4]".
struct TrailColors
{
    static constexpr int32_t kCount = 5;
    ColorRGBA32 colors[kCount] = {};

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        char name[] = "m_Color[0]";
        for (int32_t i = 0; i < kCount; ++i)
        {
            name[8] = static_cast<char>('0' + i);
            transfer.Transfer(colors[i], name);
        }
    }
};

class TrailRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::TrailRenderer;

    explicit TrailRenderer(MemoryLabel label);
    ~TrailRenderer() override;
    DECLARE_OBJECT_SERIALIZE(TrailRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // Its "OnTransformChanged" handler.
    static void InitializeClass();

    void Reset() override;
    void UpdateTransformInfo() override;
    // The frame's update: expiry, recording, autodestruct; it stays on the pending list.
    void UpdateSceneMembership() override;
    // Draws for the current camera; nothing without one or with fewer than 2 points.
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    void SetColor(int32_t index, ColorRGBA32 color) { m_Colors.colors[index] = color; }

    // Newest first.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }
    // min x, y, z, max x, y, z.
    const float* GetBoundsBox() const { return m_Bounds; }

private:
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, MessageData& data);

    bool m_Moved = false;
    bool m_HasTrail = false;
    std::deque<Vector3f> m_Points;
    std::deque<float> m_PointTimes;
    float m_Bounds[6] = {0, 0, 0, 0, 0, 0};
    TrailColors m_Colors;
    LineParameters m_Parameters;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
};

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kNotAnimated = 0x800;
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kNotAnimated);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kNotAnimated);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kNotAnimated);
    transfer.Transfer(m_Colors, "m_Colors", kNotAnimated);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if constexpr (TransferFunction::IsReading())
        if (!m_Autodestruct)
            m_HasTrail = false;
}
