#pragma once

// The tables of the graphics binding family, one per managed class family and file;
// AddGraphicsScriptBindings adds them all.
void AddCameraInternalCalls();
void AddCombineInstanceInternalCalls();
void AddComputeInternalCalls();
void AddDisplayInternalCalls();
void AddGLInternalCalls();
void AddGraphicsClassInternalCalls();
void AddLensFlareInternalCalls();
void AddLightInternalCalls();
// The line and trail renderers.
void AddLineRendererInternalCalls();
void AddLODGroupInternalCalls();
void AddMaterialInternalCalls();
void AddMaterialPropertyBlockInternalCalls();
void AddMeshInternalCalls();
// The particle system and its renderer.
void AddParticleSystemInternalCalls();
// The occlusion area and portal.
void AddOcclusionInternalCalls();
// The procedural material and its generated textures.
void AddProceduralMaterialInternalCalls();
// The projector and the camera's own skybox.
void AddProjectorInternalCalls();
void AddRendererInternalCalls();
void AddRenderTextureInternalCalls();
void AddScreenInternalCalls();
void AddDeviceSettingsInternalCalls();
// The render and lightmap settings, the light probes and the geometry utility.
void AddSettingsInternalCalls();
void AddShaderInternalCalls();
void AddSkinnedMeshRendererInternalCalls();
// StaticBatchingUtility's two calls that build a combined mesh.
void AddStaticBatchingInternalCalls();
void AddSpriteInternalCalls();
void AddTextMeshInternalCalls();
void AddFontInternalCalls();
void AddTextureInternalCalls();
// The value types the engine assembly must lay out as the native structs do.
void AddGraphicsValueLayouts();
