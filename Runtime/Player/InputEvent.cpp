#include "Runtime/Player/InputEvent.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(VEXEL_MALLOC(kMemInput, length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}

void FreeCommandName(char* name)
{
    if (name != nullptr)
        VEXEL_FREE(kMemInput, name);
}
} // namespace

InputEvent::InputEvent(const InputEvent& other)
{
    *this = other;
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent()
{
    FreeCommandName(commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    char* copy = DuplicateCommandName(name);
    FreeCommandName(commandName);
    commandName = copy;
}
