using System.Collections.Generic;

namespace Rig
{
    // The rotation of one bone, keyed relative to its setup angle. Both the way between two
    // keys and the way from the bone's current angle go the shorter way round; the stored
    // angle itself is never wrapped, so it may leave -180..180.
    public class RotateKeyTrack : CurveKeyTrack
    {
        const int kStride = 2;

        // Per key: time, angle in degrees.
        public float[] keys;
        public int boneIndex;

        public RotateKeyTrack(int keyCount) : base(keyCount)
        {
            keys = new float[keyCount * kStride];
        }

        public void SetKey(int keyIndex, float time, float angle)
        {
            keys[keyIndex * kStride] = time;
            keys[keyIndex * kStride + 1] = angle;
        }

        // Into -180..180, both bounds kept, for any finite angle. The remainder is exact, so
        // it gives what subtracting 360 one turn at a time would, without a loop that stops
        // moving once a turn falls below the angle's precision.
        static float Wrap(float angle)
        {
            if (angle > 180 || angle < -180)
                angle %= 360;
            if (angle > 180)
                angle -= 360;
            else if (angle < -180)
                angle += 360;
            return angle;
        }

        public override void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents,
                                  float alpha)
        {
            float[] keys = this.keys;
            if (time < keys[0])
                return;
            SkelBone bone = skeleton.bones[boneIndex];
            float amount;
            if (time >= keys[keys.Length - 2])
            {
                amount = Wrap(bone.setup.angle + keys[keys.Length - 1] - bone.angle);
                bone.angle = bone.angle + amount * alpha;
                return;
            }
            int next = Animation.SeekKeyStride(keys, time, kStride);
            float previous = keys[next - 1];
            float percent = IntervalPercent(keys, next, kStride, time);
            amount = Wrap(keys[next + 1] - previous);
            amount = Wrap(bone.setup.angle + (previous + amount * percent) - bone.angle);
            bone.angle = bone.angle + amount * alpha;
        }
    }
}
