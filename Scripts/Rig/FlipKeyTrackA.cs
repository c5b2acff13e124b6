using System.Collections.Generic;

namespace Rig
{
    // The horizontal flip of one bone. A key is applied once, when the window (lastTime, time]
    // first contains it; of several keys passed in one step only the last counts. Alpha is
    // ignored.
    public class FlipKeyTrackA : IKeyTrack
    {
        const int kStride = 2;
        // The largest int as a float: the end of a window that runs to the end of the keys.
        const float kEndOfTime = 2147483648f;

        // Per key: time, flag (1 set, 0 clear).
        public float[] keys;
        public int boneIndex;

        public FlipKeyTrackA(int keyCount)
        {
            keys = new float[keyCount * kStride];
        }

        public int KeyCount { get { return keys.Length / kStride; } }

        public void SetKey(int keyIndex, float time, bool flag)
        {
            keys[keyIndex * kStride] = time;
            keys[keyIndex * kStride + 1] = flag ? 1 : 0;
        }

        public virtual void SetBoneFlip(SkelBone bone, bool flag)
        {
            bone.mirrorX = flag;
        }

        public void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents, float alpha)
        {
            float[] keys = this.keys;
            if (time < keys[0])
            {
                // The playing time wrapped: keys between lastTime and the end still count.
                if (lastTime > time)
                    Pose(skeleton, lastTime, kEndOfTime, null, 0);
                return;
            }
            if (lastTime > time)
                lastTime = -1;
            int key = time >= keys[keys.Length - 2] ? keys.Length - 2 : Animation.SeekKeyStride(keys, time, kStride) - 2;
            if (lastTime >= keys[key])
                return;
            SetBoneFlip(skeleton.bones[boneIndex], keys[key + 1] != 0);
        }
    }
}
