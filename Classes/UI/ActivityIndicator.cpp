/*
 * Holds one indicator in a file-level pointer: showing constructs it and hiding destroys it, so a
 * pointer from GetActivityIndicator is valid only until the next hide.
 */
#include "Classes/UI/ActivityIndicator.h"

#include <memory>

namespace
{
// The platform's sizes in points: the large style (0) and the two small ones.
constexpr float kLargeSize = 37.0f;
constexpr float kSmallSize = 20.0f;

// Main thread.
std::unique_ptr<ActivityIndicator> g_Indicator;
} // namespace

ActivityIndicator::ActivityIndicator(const OrientedView& parent, int32_t style, float contentScale)
    : m_Parent(parent), m_Style(style), m_ContentScale(contentScale)
{
    const float size = style == 0 ? kLargeSize : kSmallSize;
    m_Frame.width = size;
    m_Frame.height = size;
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    // Half the leftover space goes on each side: a 320-point-wide parent and a 20-point indicator
    // give x = 150. The parent is read by reference, so calling this again picks up its new size.
    m_Frame.x = (m_Parent.width - m_Frame.width) * 0.5f;
    m_Frame.y = (m_Parent.height - m_Frame.height) * 0.5f;
}

void ShowActivityIndicator(const OrientedView& parent, int32_t style, float contentScale)
{
    if (g_Indicator != nullptr || style < 0)
        return;
    g_Indicator = std::make_unique<ActivityIndicator>(parent, style, contentScale);
}

void HideActivityIndicator()
{
    g_Indicator.reset();
}

ActivityIndicator* GetActivityIndicator()
{
    return g_Indicator.get();
}
