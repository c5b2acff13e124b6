namespace Rig
{
    // The vertical flip of one bone, keyed like the horizontal one.
    public class FlipKeyTrackB : FlipKeyTrackA
    {
        public FlipKeyTrackB(int keyCount) : base(keyCount)
        {
        }

        public override void SetBoneFlip(SkelBone bone, bool flag)
        {
            bone.mirrorY = flag;
        }
    }
}
