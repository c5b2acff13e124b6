#pragma once

// The meshes' entries of the curve binder's renderer hooks (CurveBindingRendererHooks):
// animated material values written into each renderer's own material copies, and
// "blendShape.<channel>" weights of skinned mesh renderers, by their mesh's channel names.

void InstallRendererCurveHooks();
