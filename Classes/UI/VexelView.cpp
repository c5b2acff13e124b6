#include "Classes/UI/VexelView.h"

VexelView::VexelView(const Screen& screen)
    : m_ContentScaleFactor(screen.scale), m_Width(static_cast<float>(screen.pixelWidth) / screen.scale),
      m_Height(static_cast<float>(screen.pixelHeight) / screen.scale)
{
}
