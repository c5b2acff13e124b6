#pragma once

// The meshes' entries of the curve binder's renderer hooks (CurveBindingRendererHooks):
// animated material values written into each renderer's own material copies. Blend-shape
// weights come with the skinned mesh renderer; until then those entries stay empty and
// "blendShape." attributes stay unbound.

void InstallRendererCurveHooks();
