#pragma once

// Headless on the virtual clock, a test run reads the frames only through the screenshots the
// player writes after them. Asked to (VEXEL_UNREAD_FRAMES=small in the environment), the player
// gives the main surface's system buffers one pixel for each frame no screenshot is written
// after, and their whole size again for the next frame that has one: the engine makes every
// call it would, while the software renderer, whose game frames are nearly all pixel filling,
// fills almost none. A frame that has a screenshot is drawn whole from its own clear, as
// every frame is. Never by default: a script's own screenshot (Application.CaptureScreenshot)
// of a small frame would hold one pixel. Main thread, with the main context current.

struct VexelRenderingSurface;

// Whether the environment asks for small unread frames.
bool UnreadFramesAreSmall();

// Gives the main surface's system colour and depth buffers one pixel (drawn false) or the
// surface's size (drawn true), where they have another. A surface that renders into a target
// or multisample buffer is left as it is; the renderbuffer binding is kept.
void SetMainSurfaceDrawn(const VexelRenderingSurface& surface, bool drawn);
