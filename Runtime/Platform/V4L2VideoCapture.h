#pragma once

// The cameras of this platform: the Video4Linux capture devices (/dev/video0 ... 63 that
// capture video), opened through libv4l2, which converts any camera format to 24-bit BGR;
// frames are read on a capture thread of the opened camera and widened to BGRA. Cameras
// here have no facing: none is front facing. The player installs it at launch.

#include "Runtime/Platform/VideoCapture.h"

// The process's one back-end; lives for the process.
VideoCaptureBackend& GetV4L2CaptureBackend();
