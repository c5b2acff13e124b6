#include "Classes/UI/KeyboardDelegate.h"

namespace KeyboardDelegate
{
void StartReorientation() {}

void FinishReorientation() {}

const Rectf* QueryArea()
{
    return nullptr;
}
} // namespace KeyboardDelegate
