#pragma once

// A window on one screen, holding the root view shown in it. Main thread.

class VexelView;
struct Screen;

struct Window
{
    const Screen* screen = nullptr;
    VexelView* rootView = nullptr;
    bool visible = false;
};
