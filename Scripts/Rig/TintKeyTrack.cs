using System.Collections.Generic;

namespace Rig
{
    // The colour of one slot. A weight below 1 blends toward the keyed colour; 1 or more (or
    // NaN) replaces it.
    public class TintKeyTrack : CurveKeyTrack
    {
        const int kStride = 5;

        // Per key: time, r, g, b, a (0..1).
        public float[] keys;
        public int slotIndex;

        public TintKeyTrack(int keyCount) : base(keyCount)
        {
            keys = new float[keyCount * kStride];
        }

        public void SetKey(int keyIndex, float time, float r, float g, float b, float a)
        {
            int i = keyIndex * kStride;
            keys[i] = time;
            keys[i + 1] = r;
            keys[i + 2] = g;
            keys[i + 3] = b;
            keys[i + 4] = a;
        }

        public override void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents,
                                  float alpha)
        {
            float[] keys = this.keys;
            if (time < keys[0])
                return;
            float r, g, b, a;
            if (time >= keys[keys.Length - kStride])
            {
                int last = keys.Length - 4;
                r = keys[last];
                g = keys[last + 1];
                b = keys[last + 2];
                a = keys[last + 3];
            }
            else
            {
                int next = Animation.SeekKeyStride(keys, time, kStride);
                float r0 = keys[next - 4], g0 = keys[next - 3], b0 = keys[next - 2], a0 = keys[next - 1];
                float percent = IntervalPercent(keys, next, kStride, time);
                r = r0 + (keys[next + 1] - r0) * percent;
                g = g0 + (keys[next + 2] - g0) * percent;
                b = b0 + (keys[next + 3] - b0) * percent;
                a = a0 + (keys[next + 4] - a0) * percent;
            }
            SkelSlot slot = skeleton.slots[slotIndex];
            if (alpha < 1)
            {
                slot.tintR += (r - slot.tintR) * alpha;
                slot.tintG += (g - slot.tintG) * alpha;
                slot.tintB += (b - slot.tintB) * alpha;
                slot.tintA += (a - slot.tintA) * alpha;
            }
            else
            {
                slot.tintR = r;
                slot.tintG = g;
                slot.tintB = b;
                slot.tintA = a;
            }
        }
    }
}
