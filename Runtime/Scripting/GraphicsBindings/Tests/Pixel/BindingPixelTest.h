#pragma once

// The graphics binding tests' pixel fixture: the shared one over this folder's engine assembly
// and the fixture scripts of namespace "BindingTests", on the default 64 x 64 surface.

#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"

class BindingPixelTest : public ScriptPixelTest
{
protected:
    BindingPixelTest() : ScriptPixelTest(VEXEL_BINDING_TEST_DATA, "BindingTests") {}
};
