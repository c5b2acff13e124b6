#pragma once

// The frame's storage by camera: what it keeps for each camera it culls and renders, made
// when first asked for and let go when the camera is destroyed (CameraFrameHooks): the
// render loop with the camera's image filters, and the depth textures borrowed from the
// temporary pool for one render. An entry stays where it is while others are added, so a
// script that renders another camera for the first time in the middle of a render moves
// nothing. The frame walk's cull results, reused from camera to camera so that a steady scene
// culls into the storage of the frames before, live while a walk runs or any camera has
// storage. Main thread.

class Camera;
class ImageFilters;
class RenderLoop;
class RenderTexture;
struct CullResults;

struct CameraFrameData
{
    RenderLoop* loop = nullptr;
    // Borrowed from the temporary pool for one render.
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
};

CameraFrameData& GetCameraFrameData(Camera& camera);
// The loop that turns the camera's cull results into draws.
RenderLoop& GetCameraRenderLoop(Camera& camera);
// The components on the camera's game object that process its image (script behaviours with
// "OnRenderImage" register while they are added to the managers).
ImageFilters& GetCameraImageFilters(Camera& camera);
// The camera's decision with the after-opaque filters it has.
bool CameraNeedsIntermediateTexture(const Camera& camera);
// Hands a texture borrowed for the camera back to the temporary pool and empties the slot;
// an empty slot is left as it is.
void ReleaseCameraTexture(RenderTexture*& texture);
// Hands the depth textures back to the temporary pool.
void ReleaseCameraDepthTextures(CameraFrameData& data);
// The depth textures handed back and the loop deleted (the hook's body).
void ReleaseCameraFrameData(Camera& camera);

// Holds the frame walk's cull results for as long as it lives.
class FrameWalkScope
{
public:
    FrameWalkScope();
    ~FrameWalkScope();
    FrameWalkScope(const FrameWalkScope&) = delete;
    FrameWalkScope& operator=(const FrameWalkScope&) = delete;
    CullResults& GetCullResults() const;
};
