#pragma once

// The motion sensors and game controllers as far as the launch and the frame need them: the
// switch the script-module registration clears when the game does not use the gyroscope, the
// sensors' start and per-frame sample, and the one-time probe for a game-controller service.
// This platform has no sensors or controllers yet: start, sample and probe do nothing. Main
// thread.

// Whether starting the motion sensors also starts gyroscope and device-motion updates.
bool AreGyroscopeUpdatesAllowed();
void SetGyroscopeUpdatesAllowed(bool allowed);

// At the graphics start.
void StartMotionSensors();
// Once per frame, before the touches advance.
void SampleMotionSensors();

void ProbeGameControllerSupport();
