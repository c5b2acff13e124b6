#pragma once

// Putting a camera on the device for drawing: the target its image filters choose, the
// viewport, the matrices and the built-in shader values. Main thread.

#include <cstdint>

class Camera;

// Makes the camera's target and viewport the device's (flag 2; with flag 4 its image filters
// prepared first), then its matrices and built-in shader values. With filters the scene
// renders into the filters' first target; a target texture's pixels that the clear keeps are
// copied there first.
void SetupCameraRender(Camera& camera, int32_t renderFlags);
// Makes the camera the current one and puts its target, viewport and matrices on the device.
void SetupCurrentCamera(Camera& camera);
