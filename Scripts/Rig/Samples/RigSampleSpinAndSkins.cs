using Rig;
using VexelEngine;

// Spins one bone a little more every frame, from the animation's local-pose point (after the
// animation posed the skeleton and before the world transforms), and toggles between two looks.
public class RigSampleSpinAndSkins : MonoBehaviour
{
    public const string SpunBoneName = "head";
    public const string FirstSkin = "first";
    public const string SecondSkin = "second";
    public const string LookSlot = "face";
    public const string OtherLookSlot = "hat";
    public const string FirstLookAttachment = "face-first";
    public const string SecondLookAttachment = "face-second";

    public SkeletonAnimation skeletonAnimation;
    public SkelBone spunBone;
    public bool useFirstSkin;

    public void Start()
    {
        skeletonAnimation = GetComponent<SkeletonAnimation>();
        if (skeletonAnimation == null || skeletonAnimation.skeletonInstance == null)
            return;
        spunBone = skeletonAnimation.skeletonInstance.BoneNamed(SpunBoneName);
        skeletonAnimation.localPoseHandlers += SpinBone;
    }

    public void SpinBone(SkeletonAnimation animation)
    {
        if (spunBone != null)
            spunBone.angle += 15;
    }

    public void ToggleLook()
    {
        if (skeletonAnimation == null || skeletonAnimation.skeletonInstance == null)
            return;
        SkelInstance skeleton = skeletonAnimation.skeletonInstance;
        skeleton.UseAttachmentSet(useFirstSkin ? FirstSkin : SecondSkin);
        skeleton.ResetSlotsToSetup();
        bool was = useFirstSkin;
        useFirstSkin = !was;
        if (was)
        {
            skeleton.ShowAttachment(LookSlot, FirstLookAttachment);
        }
        else
        {
            skeleton.ShowAttachment(OtherLookSlot, null);
            skeleton.ShowAttachment(LookSlot, SecondLookAttachment);
        }
    }
}
