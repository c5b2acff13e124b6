using System.Collections.Generic;

namespace Rig
{
    // The scale of one bone, keyed as factors of its setup scale: a key of 0 collapses it.
    public class ScaleKeyTrack : MoveKeyTrack
    {
        public ScaleKeyTrack(int keyCount) : base(keyCount)
        {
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
                bone.scaleX += (bone.setup.scaleX * keys[keys.Length - 2] - bone.scaleX) * alpha;
                bone.scaleY += (bone.setup.scaleY * keys[keys.Length - 1] - bone.scaleY) * alpha;
                return;
            }
            int next = Animation.SeekKeyStride(keys, time, kStride);
            float previousX = keys[next - 2];
            float previousY = keys[next - 1];
            float percent = IntervalPercent(keys, next, kStride, time);
            bone.scaleX += (bone.setup.scaleX * (previousX + (keys[next + 1] - previousX) * percent) - bone.scaleX) *
                           alpha;
            bone.scaleY += (bone.setup.scaleY * (previousY + (keys[next + 2] - previousY) * percent) - bone.scaleY) *
                           alpha;
        }
    }
}
