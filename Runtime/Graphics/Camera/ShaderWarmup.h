#pragma once

// Shader warm-up: every pass of every live shader is drawn once per keyword combination of
// its programs, with one degenerate triangle from one dynamic chunk, so the driver compiles
// all program variants before gameplay (Mesa compiles lazily at the first draw, so the draw is
// what forces it). Each pass and each program's variant list is drawn once however many
// shaders share them; passes of another shader or grabs draw nothing of their own. Main
// thread.

// Logs "Shader warmup: %i shaders %i combinations %.3fs\n" through the console; returns at
// once, logging nothing, without a device or when the device lends no dynamic chunk. Shaders
// without a parsed form are skipped.
void WarmupAllShaders();
