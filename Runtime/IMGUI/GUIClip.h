#pragma once

// The GUI's clip stack: nested rectangular regions, each with its own local coordinates
// and scroll offset, that map event mouse positions into the running control's space and
// cut drawing to the region. Every callback run and window pass is one frame of it,
// rebuilt from the root; a GUI matrix (identity at each frame) transforms the whole GUI.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct InputEvent;

struct GUIClipEntry
{
    // Screen coordinates, already cut to the parent.
    Rectf physicalRect;
    // As pushed, in the parent's local coordinates.
    Rectf pushedRect;
    Vector2f scrollOffset;
    // This entry's scroll plus the parent's accumulated scroll.
    Vector2f accumulatedScrollOffset;
    Vector2f renderOffset;
};

// Sets the device up for drawing in the top region during a repaint; installed by whoever
// owns the graphics device (none: only the mouse values are applied).
using GUIClipDeviceSetup = void (*)(const GUIClipEntry& top, const Matrix4x4f& guiMatrix);

class GUIClipState
{
public:
    GUIClipState();

    void BeginFrame(InputEvent& event);
    void EndFrame(InputEvent& event);
    void Push(InputEvent& event, const Rectf& rect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Reapply(InputEvent& event);
    // An uninvertible matrix is refused with an error; the previous one stays.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // After a callback threw: no region is left.
    void Clear() { m_Stack.clear(); }

    // Screen to the top's local coordinates and back; (0, 0) on an empty stack.
    Vector2f Clip(Vector2f absolute) const;
    Vector2f Unclip(Vector2f local) const;
    Rectf ClipRect(const Rectf& absolute) const;
    Rectf UnclipRect(const Rectf& local) const;
    // The top's pushed and physical rectangles; (0, 0, 0, 0) on an empty stack.
    Rectf GetTopRect() const;
    Rectf GetTopmostRect() const;

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    // -1 while the mouse lies inside the top region, else 0.
    int32_t GetMouseInside() const { return m_MouseInside; }
    size_t GetDepth() const { return m_Stack.size(); }

    static void SetDeviceSetup(GUIClipDeviceSetup setup);

private:
    void Apply(InputEvent& event);

    dynamic_array<GUIClipEntry> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    int32_t m_MouseInside = 0;
};

// The point through the matrix with the perspective divide; (0, 0) when w is about 0.
Vector2f ProjectGUIPoint(const Matrix4x4f& matrix, Vector2f point);
