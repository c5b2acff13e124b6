using System.Collections.Generic;

namespace Rig
{
    // The mix and bend sign of one reach constraint. The mix blends by alpha; the bend sign
    // is the previous key's, neither interpolated nor weighed.
    public class ReachMixKeyTrack : CurveKeyTrack
    {
        const int kStride = 3;

        // Per key: time, mix, bend sign (as a float).
        public float[] keys;
        public int reachIndex;

        public ReachMixKeyTrack(int keyCount) : base(keyCount)
        {
            keys = new float[keyCount * kStride];
        }

        public void SetKey(int keyIndex, float time, float mix, int bendSign)
        {
            keys[keyIndex * kStride] = time;
            keys[keyIndex * kStride + 1] = mix;
            keys[keyIndex * kStride + 2] = bendSign;
        }

        public override void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents,
                                  float alpha)
        {
            float[] keys = this.keys;
            if (time < keys[0])
                return;
            ReachConstraint constraint = skeleton.reachConstraints[reachIndex];
            if (time >= keys[keys.Length - 3])
            {
                constraint.mix += (keys[keys.Length - 2] - constraint.mix) * alpha;
                constraint.bendSign = RigMath.Trunc32(keys[keys.Length - 1]);
                return;
            }
            int next = Animation.SeekKeyStride(keys, time, kStride);
            float previous = keys[next - 2];
            float percent = IntervalPercent(keys, next, kStride, time);
            float mix = previous + (keys[next + 1] - previous) * percent;
            constraint.mix += (mix - constraint.mix) * alpha;
            constraint.bendSign = RigMath.Trunc32(keys[next - 1]);
        }
    }
}
