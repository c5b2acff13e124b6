/*
 * Builds a fixed set of bones and keyed tracks in the constructor, then writes interpolated key
 * values into the bones' local pose. PoseFrame turns a frame number into a time, Pose wraps it
 * into the duration, and PoseTrack finds the key interval, eases the position inside it through a
 * sampled curve and updates one bone. Bones keep their pose between calls and a rotate track turns
 * from the current angle, so the pose, and with it Checksum, can depend on earlier calls.
 */
#include "Benchmarks/RigAnimationNative.h"

#include <cmath>

namespace
{
// One curve record per key interval: a kind, then nine x, y points (1 + 9 * 2 = 19).
constexpr int kRecord = 19;
constexpr float kKeyStep = 0.05f;
constexpr float kFrameTime = 1 / 60.0f;

// Each call marks a point of rounding to float; adding or dropping one can change the last bits,
// and the benchmark compares checksums with ==.
float Stored(double value)
{
    return static_cast<float>(value);
}

// Samples a cubic from (0, 0) to (1, 1) at t = 0.1 to 0.9 by forward differences: the three
// differences are set up once, then each point needs only additions. The record leaves out both
// end points, which CurvePercent supplies.
void MakeBezier(std::vector<float>& data, int keyIndex, float cx1, float cy1, float cx2, float cy2)
{
    const float s1 = 0.1f;
    const float s2 = Stored(double(s1) * s1);
    const float s3 = Stored(double(s2) * s1);
    const float p1 = Stored(3.0 * s1);
    const float p2 = Stored(3.0 * s2);
    const float p4 = Stored(6.0 * s2);
    const float p5 = Stored(6.0 * s3);
    const float t1x = Stored(-double(cx1) * 2 + cx2);
    const float t1y = Stored(-double(cy1) * 2 + cy2);
    const float t2x = Stored((double(cx1) - cx2) * 3 + 1);
    const float t2y = Stored((double(cy1) - cy2) * 3 + 1);
    float dfx = Stored(double(cx1) * p1 + double(t1x) * p2 + double(t2x) * s3);
    float dfy = Stored(double(cy1) * p1 + double(t1y) * p2 + double(t2y) * s3);
    float ddfx = Stored(double(t1x) * p4 + double(t2x) * p5);
    float ddfy = Stored(double(t1y) * p4 + double(t2y) * p5);
    const float dddfx = Stored(double(t2x) * p5);
    const float dddfy = Stored(double(t2y) * p5);

    int i = keyIndex * kRecord;
    data[i++] = 2;
    float x = dfx, y = dfy;
    for (const int end = i + kRecord - 1; i < end; i += 2)
    {
        data[i] = x;
        data[i + 1] = y;
        // The first difference must take the second before the second takes the third, or the
        // later points leave the curve.
        dfx = Stored(double(dfx) + ddfx);
        dfy = Stored(double(dfy) + ddfy);
        ddfx = Stored(double(ddfx) + dddfx);
        ddfy = Stored(double(ddfy) + dddfy);
        x = Stored(double(x) + dfx);
        y = Stored(double(y) + dfy);
    }
}

// Maps the linear share of an interval to the eased share. Otherwise than for kinds 0 and 1, the
// first point with x at or past percent closes the segment: between (0.2, 0.1) and (0.3, 0.3),
// percent 0.25 gives 0.1 + 0.2 * 0.05 / 0.1 = 0.2.
float CurvePercent(const float* data, int keyIndex, float percent)
{
    int i = keyIndex * kRecord;
    const float kind = data[i];
    if (kind == 0)
        return percent;
    if (kind == 1)
        return 0;
    ++i;
    float x = 0;
    for (const int start = i, end = i + kRecord - 1; i < end; i += 2)
    {
        x = data[i];
        if (x >= percent)
        {
            const float prevX = i == start ? 0 : data[i - 2];
            const float prevY = i == start ? 0 : data[i - 1];
            return Stored(double(prevY) +
                          (double(data[i + 1]) - prevY) * (double(percent) - prevX) / (double(x) - prevX));
        }
    }
    // Here i is at the end of the record, so data[i - 1] is the ninth y; the last segment runs on
    // to (1, 1).
    const float y = data[i - 1];
    return Stored(double(y) + (1 - double(y)) * (double(percent) - x) / (1 - double(x)));
}

// Binary search for the first key later than target, returned as an index into values. The target
// must lie at or after the first key and before the last. With 40 keys of stride 2, 0.05 apart,
// time 0.12 returns 6, where time 0.15 is stored.
int SeekKeyStride(const float* values, int length, float target, int stride)
{
    int low = 0;
    int high = length / stride - 2;
    if (high == 0)
        return stride;
    int current = static_cast<int>(static_cast<unsigned>(high) >> 1);
    while (true)
    {
        if (values[(current + 1) * stride] <= target)
            low = current + 1;
        else
            high = current;
        if (low == high)
            return (low + 1) * stride;
        current = static_cast<int>(static_cast<unsigned>(low + high) >> 1);
    }
}

// Time 0.12 between keys at 0.10 and 0.15 gives 1 - (-0.03 / -0.05) = 0.4; next = 6 with stride 2
// selects curve 2, which starts at key 2.
float IntervalPercent(const RigAnimationNative::Track& track, int next, float time)
{
    const float* keys = track.keys.data();
    const float nextTime = keys[next];
    float percent = Stored(1 - (double(time) - nextTime) / (double(keys[next - track.stride]) - nextTime));
    if (percent < 0)
        percent = 0;
    else if (percent > 1)
        percent = 1;
    return CurvePercent(track.curves.data(), next / track.stride - 1, percent);
}

float Wrap(float angle)
{
    while (angle > 180)
        angle = Stored(double(angle) - 360);
    while (angle < -180)
        angle = Stored(double(angle) + 360);
    return angle;
}

void PoseTrack(const RigAnimationNative::Track& track, RigAnimationNative::Bone& bone, float time)
{
    const float* keys = track.keys.data();
    const int length = static_cast<int>(track.keys.size());
    // Before its first key a track leaves the bone as the previous pose set it.
    if (time < keys[0])
        return;
    if (track.kind == RigAnimationNative::Kind::kRotate)
    {
        float amount;
        if (time >= keys[length - 2])
        {
            amount = Wrap(Stored(double(bone.setupAngle) + keys[length - 1] - bone.angle));
            bone.angle = Stored(double(bone.angle) + double(amount) * 1);
            return;
        }
        const int next = SeekKeyStride(keys, length, time, 2);
        const float previous = keys[next - 1];
        const float percent = IntervalPercent(track, next, time);
        amount = Wrap(Stored(double(keys[next + 1]) - previous));
        // Keys are relative to the setup angle, and the bone takes the shorter turn from where it
        // is: setup 170, key 30 and current angle -170 differ by 370, wrapped to 10, so the angle
        // becomes -160 and not 200.
        amount = Wrap(
            Stored(double(bone.setupAngle) + (double(previous) + double(amount) * percent) - bone.angle));
        bone.angle = Stored(double(bone.angle) + double(amount) * 1);
        return;
    }
    const bool scale = track.kind == RigAnimationNative::Kind::kScale;
    float& valueX = scale ? bone.scaleX : bone.offsetX;
    float& valueY = scale ? bone.scaleY : bone.offsetY;
    const double setupX = scale ? bone.setupScaleX : bone.setupOffsetX;
    const double setupY = scale ? bone.setupScaleY : bone.setupOffsetY;
    // The managed track keeps the key (or the interpolated key) inside one expression; a
    // double carries it the same way here.
    double keyX, keyY;
    if (time >= keys[length - 3])
    {
        keyX = keys[length - 2];
        keyY = keys[length - 1];
    }
    else
    {
        const int next = SeekKeyStride(keys, length, time, 3);
        const float previousX = keys[next - 2];
        const float previousY = keys[next - 1];
        const float percent = IntervalPercent(track, next, time);
        keyX = double(previousX) + (double(keys[next + 1]) - previousX) * percent;
        keyY = double(previousY) + (double(keys[next + 2]) - previousY) * percent;
    }
    // Scale keys are factors on the setup value, move keys are distances added to it.
    const double targetX = scale ? setupX * keyX : setupX + keyX;
    const double targetY = scale ? setupY * keyY : setupY + keyY;
    valueX = Stored(valueX + (targetX - valueX) * 1);
    valueY = Stored(valueY + (targetY - valueY) * 1);
}

float PoseTime(int frame)
{
    return Stored(double(frame % RigAnimationNative::kCycleFrames) * kFrameTime);
}
} // namespace

RigAnimationNative::RigAnimationNative() : bones(kBoneCount)
{
    for (int i = 0; i < kBoneCount; ++i)
    {
        Bone& bone = bones[i];
        bone.setupOffsetX = bone.offsetX = float(10 + i % 7);
        bone.setupOffsetY = bone.offsetY = float(i % 5 - 2);
        bone.setupAngle = bone.angle = float((i * 37) % 360 - 180);
        bone.setupScaleX = bone.scaleX = Stored(1 + double(i % 3) * 0.125f);
        bone.setupScaleY = bone.scaleY = Stored(1 - double(i % 4) * 0.0625f);
    }
    const int variant = 0;
    tracks.resize(kTrackCount);
    for (int t = 0; t < kTrackCount; ++t)
    {
        Track& track = tracks[t];
        track.kind = t < 60 ? Kind::kRotate : t < 120 ? Kind::kMove : Kind::kScale;
        // Each bone gets one rotate and one move track, and even bones also a scale track (t = 121
        // drives bone 2). No two tracks write the same field, so their order does not affect the
        // pose.
        track.bone = t < 120 ? t % kBoneCount : (t - 120) * 2;
        track.stride = t < 60 ? 2 : 3;
        track.keys.resize(kKeyCount * track.stride);
        track.curves.assign((kKeyCount - 1) * kRecord, 0);
        for (int k = 0; k < kKeyCount; ++k)
        {
            float* key = &track.keys[k * track.stride];
            key[0] = Stored(double(k) * kKeyStep);
            if (t < 60)
            {
                key[1] = float((t * 13 + k * 29 + variant * 7) % 90 - 45);
            }
            else if (t < 120)
            {
                key[1] = float((t + k + variant) % 9 - 4);
                key[2] = float((t * 3 + k) % 7 - 3);
            }
            else
            {
                key[1] = Stored(1 + double((t + k + variant) % 5) * 0.05f);
                key[2] = Stored(1 - double((t + 2 * k) % 4) * 0.05f);
            }
        }
        // Control x values of 0.1 to 0.4 and 0.7 to 0.9 keep the sampled x rising, as the forward
        // scan in CurvePercent needs.
        for (int k = 0; k < kKeyCount - 1; ++k)
            MakeBezier(track.curves, k, Stored(0.1f + double((k + variant) % 4) * 0.1f),
                       Stored(double(t % 3) * 0.1f), Stored(0.9f - double(k % 3) * 0.1f),
                       Stored(1 - double(t % 4) * 0.1f));
    }
    duration = Stored(double(kKeyCount - 1) * kKeyStep);
}

void RigAnimationNative::Pose(float lastTime, float time)
{
    (void)lastTime;
    // A zero duration would make fmod return NaN. Frame 239, at about 3.983, wraps to about 0.083
    // for the duration of 1.95.
    if (duration != 0)
        time = std::fmod(time, duration);
    for (const Track& track : tracks)
        PoseTrack(track, bones[track.bone], time);
}

void RigAnimationNative::PoseFrame(int frame)
{
    Pose(PoseTime(frame - 1), PoseTime(frame));
}

double RigAnimationNative::Checksum() const
{
    double sum = 0;
    for (const Bone& bone : bones)
        sum += double(bone.angle) + bone.offsetX + bone.offsetY + bone.scaleX + bone.scaleY;
    return sum;
}
