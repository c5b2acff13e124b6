/*
 * Keeps a stack of clip regions and rewrites an event's mouse position and delta into the top
 * region's local coordinates. BeginFrame records the absolute mouse positions and pushes the root;
 * Push, Pop, Reapply and SetMatrix then go through Apply, which derives the event's values from
 * those records. EndFrame removes the root and restores the absolute values. A frame therefore
 * needs BeginFrame first, balanced pushes and pops, and EndFrame last. The device setup callback
 * is shared by all GUIClipState objects.
 */
#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
constexpr int32_t kScrollWheel = 6;
constexpr int32_t kRepaint = 7;

// Main thread.
GUIClipDeviceSetup g_DeviceSetup = nullptr;

// Spans -10000 to 30000 on both axes, so regions at ordinary or moderately negative screen
// positions are not cut. A child at x = 20 lands at -10000 + 20 + 10000 = 20.
GUIClipEntry RootEntry()
{
    GUIClipEntry root;
    root.physicalRect = {-10000.0f, -10000.0f, 40000.0f, 40000.0f};
    root.pushedRect = root.physicalRect;
    // Cancels the origin: the root's local coordinates are screen coordinates.
    root.scrollOffset = Vector2f(10000.0f, 10000.0f);
    return root;
}
} // namespace

Vector2f ProjectGUIPoint(const Matrix4x4f& m, Vector2f p)
{
    // The point has z = 0 and its resulting depth is not needed, so the matrix's third row and
    // column are left out.
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

GUIClipState::GUIClipState() : m_Stack(kMemDynamicArray)
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

void GUIClipState::SetDeviceSetup(GUIClipDeviceSetup setup)
{
    g_DeviceSetup = setup;
}

void GUIClipState::BeginFrame(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    // Recovers the previous position: a mouse at (50, 40) with delta (5, 0) came from (45, 40).
    // The event must still hold absolute coordinates here.
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    // Keeps the stack's storage: every callback run starts a frame.
    m_Stack.resize_uninitialized(0);
    m_Stack.push_back(RootEntry());
    Apply(event);
}

void GUIClipState::EndFrame(InputEvent& event)
{
    // An ignored or used event skips the balance report. Surplus regions lose one entry below, and
    // the rest stay until BeginFrame resets the stack.
    if (m_Stack.size() != 1 && event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed)
    {
        if (m_Stack.size() >= 2)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                        "balanced)");
        else
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are "
                        "balanced)");
            return;
        }
    }
    if (m_Stack.empty())
        return;
    m_Stack.pop_back();
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
    event.mousePosition = m_AbsoluteMousePosition;
}

void GUIClipState::Push(InputEvent& event, const Rectf& r, Vector2f s, Vector2f o, bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry p = m_Stack.back();
    const Rectf& pr = p.physicalRect;
    float x = pr.x + r.x + p.scrollOffset.x;
    // The part cut off on the left moves into the scroll, so local coordinates still count from
    // the uncut edge. With the parent at 100, no parent scroll and r.x = -30, x becomes 100 and
    // s.x drops by 30; screen x 100 is then local 30.
    if (x < pr.x)
    {
        s.x += x - pr.x;
        x = pr.x;
    }
    float y = pr.y + r.y + p.scrollOffset.y;
    if (y < pr.y)
    {
        s.y += y - pr.y;
        y = pr.y;
    }
    // Cuts the far edges to the parent: with the parent covering 100 to 300, a region from 250 to
    // 350 keeps a width of 50.
    const float right = std::min(pr.x + p.scrollOffset.x + r.x + r.width, pr.x + pr.width);
    const float bottom = std::min(pr.y + p.scrollOffset.y + r.y + r.height, pr.y + pr.height);

    GUIClipEntry entry;
    // A region wholly outside its parent gets size 0 instead of a negative one.
    entry.physicalRect = {x, y, std::max(right, x) - x, std::max(bottom, y) - y};
    entry.pushedRect = r;
    entry.scrollOffset = s;
    entry.accumulatedScrollOffset = s + p.accumulatedScrollOffset;
    // With resetOffset the offset starts anew from this region's own scrolled origin; otherwise it
    // adds to the parent's.
    entry.renderOffset = resetOffset ? Vector2f(x + s.x + o.x, y + s.y + o.y) : p.renderOffset + o;
    m_Stack.push_back(entry);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root is never popped.
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::Reapply(InputEvent& event)
{
    // Apply reads the top entry unchecked, so its callers must make sure there is one.
    if (!m_Stack.empty())
        Apply(event);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverts into a local first, so that a refusal leaves the matrix and its inverse a matching
    // pair.
    Matrix4x4f inverse;
    if (!Matrix4x4f::Invert(matrix, inverse))
    {
        ErrorString(
            "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
            "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event);
}

Vector2f GUIClipState::Clip(Vector2f absolute) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Stack.back();
    const Vector2f p = ProjectGUIPoint(m_InverseMatrix, absolute);
    // For example, screen (120, 80) in a region at (100, 50) with scroll (0, -10) and an identity
    // matrix gives local (20, 40).
    return Vector2f(p.x - top.physicalRect.x - top.scrollOffset.x,
                    p.y - top.physicalRect.y - top.scrollOffset.y);
}

Vector2f GUIClipState::Unclip(Vector2f local) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Stack.back();
    // The exact inverse of Clip: back to the region's origin first, then through the matrix.
    const Vector2f p(local.x + top.physicalRect.x + top.scrollOffset.x,
                     local.y + top.physicalRect.y + top.scrollOffset.y);
    return ProjectGUIPoint(m_Matrix, p);
}

// Only shifts the rectangle. The GUI matrix that Clip applies plays no part, so the input is in
// the coordinates of physicalRect.
Rectf GUIClipState::ClipRect(const Rectf& r) const
{
    if (m_Stack.empty())
        return Rectf();
    const GUIClipEntry& top = m_Stack.back();
    // The top's own scroll, as for points: the physical rectangle already holds the
    // ancestors' scrolls.
    return {r.x - top.scrollOffset.x - top.physicalRect.x, r.y - top.scrollOffset.y - top.physicalRect.y,
            r.width, r.height};
}

Rectf GUIClipState::UnclipRect(const Rectf& r) const
{
    if (m_Stack.empty())
        return Rectf();
    const GUIClipEntry& top = m_Stack.back();
    return {r.x + top.scrollOffset.x + top.physicalRect.x, r.y + top.scrollOffset.y + top.physicalRect.y,
            r.width, r.height};
}

Rectf GUIClipState::GetTopRect() const
{
    return m_Stack.empty() ? Rectf() : m_Stack.back().pushedRect;
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Stack.empty() ? Rectf() : m_Stack.back().physicalRect;
}

// Starts from the recorded absolute positions, not from the event's current ones, so repeated
// calls do not add up.
void GUIClipState::Apply(InputEvent& event)
{
    const GUIClipEntry& t = m_Stack.back();
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    const Vector2f mouse = ProjectGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    const Rectf& pr = t.physicalRect;
    // The left and top edges count as inside, the right and bottom ones do not: neighbouring
    // regions never share a point, and an empty region contains none.
    const bool inside =
        mouse.x >= pr.x && mouse.x < pr.x + pr.width && mouse.y >= pr.y && mouse.y < pr.y + pr.height;
    m_MouseInside = inside ? -1 : 0;
    // A scroll-wheel event's delta is the scroll amount, not a movement.
    if (event.type != kScrollWheel)
        event.delta = event.mousePosition - Clip(m_AbsoluteLastMousePosition);
    // The visible part in local coordinates: a scroll of (0, -40) makes it start at y = 40.
    m_VisibleRect = {-t.scrollOffset.x, -t.scrollOffset.y, pr.width, pr.height};
    if (event.type == kRepaint && g_DeviceSetup != nullptr)
        g_DeviceSetup(t, m_Matrix);
}
