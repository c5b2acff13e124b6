/*
 * Passes the host's key, text and wheel reports to the input manager, looked up again on each
 * call, so a report made before it exists is dropped.
 */
#include "Runtime/Platform/Shell/InputEntryPoints.h"

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
InputManager* FindInputManager()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerIndex));
}
} // namespace

void SetHostKeyState(core::string_view keyName, bool down)
{
    InputManager* input = FindInputManager();
    const int32_t key = StringToKey(keyName);
    if (input != nullptr && key != 0)
        input->SetKeyState(key, down ? 1 : 0);
}

void AddHostInputText(core::string_view text)
{
    if (InputManager* input = FindInputManager())
        input->AppendInputString(text);
}

void AddHostScrollDelta(float steps)
{
    if (InputManager* input = FindInputManager())
    {
        // Adds to the z gathered so far: reports of 1 and 0.5 give 1.5, with x and y unchanged.
        Vector3f delta = input->GetMouseDelta();
        delta.z += steps;
        input->SetMouseDelta(delta);
    }
}
