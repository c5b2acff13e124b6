using System.Collections.Generic;

namespace Rig
{
    // The position of one bone, keyed as an offset added to its setup position.
    public class MoveKeyTrack : CurveKeyTrack
    {
        protected const int kStride = 3;

        // Per key: time, x, y.
        public float[] keys;
        public int boneIndex;

        public MoveKeyTrack(int keyCount) : base(keyCount)
        {
            keys = new float[keyCount * kStride];
        }

        public void SetKey(int keyIndex, float time, float x, float y)
        {
            keys[keyIndex * kStride] = time;
            keys[keyIndex * kStride + 1] = x;
            keys[keyIndex * kStride + 2] = y;
        }

        public override void Pose(SkelInstance skeleton, float lastTime, float time, List<Event> firedEvents,
                                  float alpha)
        {
            float[] keys = this.keys;
            if (time < keys[0])
                return;
            SkelBone bone = skeleton.bones[boneIndex];
            if (time >= keys[keys.Length - 3])
            {
                bone.offsetX += (bone.setup.offsetX + keys[keys.Length - 2] - bone.offsetX) * alpha;
                bone.offsetY += (bone.setup.offsetY + keys[keys.Length - 1] - bone.offsetY) * alpha;
                return;
            }
            int next = Animation.SeekKeyStride(keys, time, kStride);
            float previousX = keys[next - 2];
            float previousY = keys[next - 1];
            float percent = IntervalPercent(keys, next, kStride, time);
            bone.offsetX += (bone.setup.offsetX + previousX + (keys[next + 1] - previousX) * percent - bone.offsetX) *
                            alpha;
            bone.offsetY += (bone.setup.offsetY + previousY + (keys[next + 2] - previousY) * percent - bone.offsetY) *
                            alpha;
        }
    }
}
