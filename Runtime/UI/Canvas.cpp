/*
 * Ties each canvas either to the nearest canvas above it or, if there is none, to the canvas
 * manager, and keeps that link up to date. Enabling inserts the canvas as a root,
 * UpdateParentCanvas then moves it under a parent if one is found, and layout, matrix and dirty
 * flags follow in that order. Transform messages come back through the same parent and matrix
 * updates. The destructor and RemoveFromManager undo the link from whichever side holds it. Layout
 * sizes a root overlay canvas so that its scaled rect covers the screen.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/RectTransform.h"

IMPLEMENT_OBJECT_SERIALIZE(UI::Canvas)

namespace UI
{
namespace
{
constexpr float kMinimumScaleFactor = 0.001f;
// A root canvas re-sorts only when its z moved more than this.
constexpr float kSortKeyTolerance = 0.0001f;

// The cast relies on the handler being registered for the canvas class, and reading intValue on
// the int parameter type given there; change the two together.
void HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.value.intValue);
}

// The search starts at the parent, so a canvas never finds itself, and it stops at the nearest
// one. With canvases A over B over C, C gets B, not A.
Canvas* FindCanvasAbove(const Transform& transform)
{
    for (const Transform* t = transform.GetParent(); t != nullptr; t = t->GetParent())
        if (Component* canvas = t->GetGameObject().QueryComponentDerivedFrom(ClassID::Canvas))
            return static_cast<Canvas*>(canvas);
    return nullptr;
}

// Sets the value and lets the rect transform update when it differs.
void FitField(RectTransform& rect, const Vector2f& (RectTransform::*get)() const,
              void (RectTransform::*set)(const Vector2f&), const Vector2f& value)
{
    if ((rect.*get)() == value)
        return;
    (rect.*set)(value);
    rect.UpdateAndNotify();
}
} // namespace

void Canvas::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    CreateCanvasManager();
}

void Canvas::CleanupClass()
{
    DestroyCanvasManager();
}

Canvas::~Canvas()
{
    // Deleted outright, without leaving its manager: neither the manager nor a parent may
    // keep the pointer, nor a child its parent.
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->RemoveChild(*this);
    else if (CanvasManager* manager = GetCanvasManager())
        manager->Remove(*this);
    for (Canvas* child : m_Children)
        child->m_ParentCanvas = nullptr;
}

void Canvas::SetDirty()
{
    m_RenderList.batchesDirty = 1;
    m_RenderList.needsCollect = 1;
}

void Canvas::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    SetDirty();
    if (CanvasManager* manager = GetCanvasManager())
        manager->Sort();
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Clamping leaves a NaN as it is, because every comparison with NaN is false, so the NaN test
    // has to follow it.
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
    if (std::isnan(m_Alpha))
        m_Alpha = 0.0f;
    // Written as a negated test so that NaN fails it too and becomes the minimum; a plain
    // less-than would let NaN through to the divisions in FitToScreen.
    if (!(m_ScaleFactor >= kMinimumScaleFactor))
        m_ScaleFactor = kMinimumScaleFactor;
    if (GetGameObjectOrNull() != nullptr)
    {
        MessageData data;
        GetGameObject().GetTransform()->SendMessageToHierarchy(kOnRectTransformDimensionsChange, data);
    }
}

// The canvas goes in as a root first, because UpdateParentCanvas takes it out of the manager again
// when it finds a parent. Layout comes next since it depends on whether there is a parent, and the
// matrix last since fitting can move and scale the transform.
void Canvas::AddToManager()
{
    if (CanvasManager* manager = GetCanvasManager())
        manager->Insert(*this);
    UpdateParentCanvas();
    UpdateOverlayLayout();
    UpdateWorldToLocal();
    SetDirty();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->SetDirty();
}

void Canvas::RemoveChild(Canvas& child)
{
    auto at = std::find(m_Children.begin(), m_Children.end(), &child);
    if (at != m_Children.end())
        m_Children.erase(at);
}

void Canvas::RemoveFromManager()
{
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->RemoveChild(*this);
        m_ParentCanvas->SetDirty();
        // Back to no parent, so that the next AddToManager starts from the root state that
        // UpdateParentCanvas compares against.
        m_ParentCanvas = nullptr;
    }
    else if (CanvasManager* manager = GetCanvasManager())
    {
        manager->Remove(*this);
    }
    m_Geometry.Clear();
    m_RenderList.Release();
}

void Canvas::OnTransformChanged(int32_t flags)
{
    // Only a canvas in its manager follows the hierarchy: a disabled one re-parented must not
    // join the manager's list behind its back.
    if ((flags & kParentChanged) != 0 && IsAddedToManager())
        UpdateParentCanvas();
    // Runs for any transform change, even while the canvas is outside its manager, so the stored
    // matrix keeps matching the transform.
    UpdateWorldToLocal();
}

void Canvas::UpdateParentCanvas()
{
    Transform& transform = *GetGameObject().GetTransform();
    Canvas* parent = FindCanvasAbove(transform);
    if (parent != m_ParentCanvas)
    {
        CanvasManager* manager = GetCanvasManager();
        // The old holder lets go before the new one takes the canvas, and m_ParentCanvas changes
        // last because it tells which holder that was. This keeps the canvas out of two lists at
        // once.
        if (m_ParentCanvas != nullptr)
            m_ParentCanvas->RemoveChild(*this);
        else if (manager != nullptr)
            manager->Remove(*this);
        if (parent != nullptr)
            parent->m_Children.push_back(this);
        else if (manager != nullptr)
            manager->Insert(*this);
        m_ParentCanvas = parent;
    }
    // A nested canvas stops here: its m_SortKey holds its order among the parent's children, and
    // writing z into it would mix up the two meanings.
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->SetDirty();
        return;
    }
    const float z = transform.GetPosition().z;
    // The stored key moves only past the tolerance, so small steps add up against the old value:
    // from 5, a move to 5.00005 changes nothing, but reaching 5.0002 does.
    if (std::fabs(z - m_SortKey) > kSortKeyTolerance)
    {
        m_SortKey = z;
        if (m_RenderMode == kRenderModeScreenOverlay)
            if (CanvasManager* manager = GetCanvasManager())
                manager->Sort();
    }
}

void Canvas::UpdateWorldToLocal()
{
    m_RenderList.matrix = GetGameObject().GetTransform()->GetWorldToLocalMatrix();
}

// Multiplies up the whole parent chain at each call: 0.5 inside a parent of 0.5 gives 0.25.
float Canvas::GetEffectiveAlpha() const
{
    return m_Alpha * (m_ParentCanvas != nullptr ? m_ParentCanvas->GetEffectiveAlpha() : 1.0f);
}

Canvas& Canvas::GetRootCanvas()
{
    Canvas* root = this;
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    return *root;
}

void Canvas::FitToScreen()
{
    RectTransform* rect = FindRectTransform(GetGameObject());
    if (rect != nullptr)
    {
        const ScreenManager* screen = GetScreenManager();
        const float w = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
        const float h = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
        FitField(*rect, &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin, Vector2f(0.0f, 0.0f));
        FitField(*rect, &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax, Vector2f(0.0f, 0.0f));
        FitField(*rect, &RectTransform::GetPivot, &RectTransform::SetPivot, Vector2f(0.5f, 0.5f));
        // The size is divided by the scale that the transform applies below, while the position
        // stays in screen pixels. At 1920 by 1080 and factor 2, the size is 960 by 540, centred at
        // (960, 540), and covers the full screen once scaled.
        FitField(*rect, &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta,
                 Vector2f(w / m_ScaleFactor, h / m_ScaleFactor));
        FitField(*rect, &RectTransform::GetPosition, &RectTransform::SetPosition,
                 Vector2f(w * 0.5f, h * 0.5f));
    }
    // Only when it differs: set every frame, the notification would dirty every renderer's
    // entry and rebuild a static UI each frame.
    Transform& transform = *GetGameObject().GetTransform();
    const Vector3f scale(m_ScaleFactor, m_ScaleFactor, m_ScaleFactor);
    if (transform.GetLocalScale() != scale)
        transform.SetLocalScale(scale);
}

void Canvas::UpdateOverlayLayout()
{
    // Only a root is fitted; a nested canvas keeps the rect it was given.
    if (m_RenderMode == kRenderModeScreenOverlay && m_ParentCanvas == nullptr &&
        GetGameObjectOrNull() != nullptr)
        FitToScreen();
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->UpdateOverlayLayout();
}
} // namespace UI
