#pragma once

// The loading activity indicator over a parent view: at most one exists. Only its state is
// kept here (no spinner is drawn): the style, the content scale, whether it animates and its
// frame, centred on the parent's bounds at each layout. Main thread.

#include <cstdint>

#include "Classes/UI/Orientation.h"
#include "Runtime/Core/Math/Rect.h"

class ActivityIndicator
{
public:
    ActivityIndicator(const OrientedView& parent, int32_t style, float contentScale);

    // Centres the frame on the parent's bounds.
    void LayoutSubviews();

    int32_t GetStyle() const { return m_Style; }
    float GetContentScale() const { return m_ContentScale; }
    bool IsAnimating() const { return m_Animating; }
    const Rectf& GetFrame() const { return m_Frame; }

private:
    const OrientedView& m_Parent;
    const int32_t m_Style;
    const float m_ContentScale;
    bool m_Animating = true;
    Rectf m_Frame;
};

// Nothing when an indicator exists or the style is negative; else shows one on the parent
// (which must outlive it) and starts it animating.
void ShowActivityIndicator(const OrientedView& parent, int32_t style, float contentScale);
// Stops and removes the indicator, if any.
void HideActivityIndicator();
// Null when none is shown.
ActivityIndicator* GetActivityIndicator();
