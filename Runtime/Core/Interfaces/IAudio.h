#pragma once

// The audio module's interface: what the core asks of audio and video.
// The core reaches the module only through this interface; a missing module leaves it null.

class IAudio
{
public:
    virtual ~IAudio() = 0;

    // A single level load is about to destroy the old level.
    virtual void VideoTexturesLevelLoaded() = 0;
};

inline IAudio::~IAudio() = default;

// Null until the audio module's registration stores its implementation, and again after it stores null.
IAudio* GetIAudio();
void SetIAudio(IAudio* implementation);
