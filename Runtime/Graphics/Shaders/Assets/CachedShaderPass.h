#pragma once

// What drawing passes keeps between draws: the error shader's pass that stands in for
// failing programs, the list of shaders whose programs failed, and the grab textures. Main
// thread.

// Forgets all of it without releasing anything: at engine shutdown, after the render-texture
// pool was emptied and before the objects are deleted.
void ResetCachedShaderPass();
