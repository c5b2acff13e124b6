#pragma once

// A native transcription of Animation.Pose over the curve tracks of the rig benchmark's
// animation (Benchmarks/RigScripts/AnimationLoops.cs): 150 rotate, move and scale tracks of
// 40 bezier keys on 60 bones, with the same number rule as the managed runtime: double
// evaluation, float storage. The peer of the managed pose; it is compiled at -O2.

#include <vector>

struct RigAnimationNative
{
    static constexpr int kBoneCount = 60;
    static constexpr int kTrackCount = 150;
    static constexpr int kKeyCount = 40;
    static constexpr int kCycleFrames = 240;

    enum class Kind
    {
        kRotate,
        kMove,
        kScale,
    };

    struct Bone
    {
        float setupOffsetX = 0, setupOffsetY = 0, setupAngle = 0, setupScaleX = 1, setupScaleY = 1;
        float offsetX = 0, offsetY = 0, angle = 0, scaleX = 1, scaleY = 1;
    };

    struct Track
    {
        Kind kind = Kind::kRotate;
        int bone = 0;
        int stride = 2;
        std::vector<float> keys;
        std::vector<float> curves;
    };

    RigAnimationNative();

    // Frame frame of the managed pose loop: the window from the previous frame's time.
    void PoseFrame(int frame);
    void Pose(float lastTime, float time);
    // AnimationLoops.PoseChecksum's sum of the bones' local pose.
    double Checksum() const;

    std::vector<Bone> bones;
    std::vector<Track> tracks;
    float duration = 0;
};
