using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

public delegate void SkeletonAnimationHandler(SkeletonAnimation animation);

// The animated skeleton renderer: advances its animation state with the frame time in Update,
// poses the skeleton and refreshes the world transforms, with three points for scripts to
// adjust the pose. LateUpdate then builds the mesh from the finished pose.
public class SkeletonAnimation : SkeletonRenderer
{
    public AnimationState animationState;
    public SkeletonAnimationHandler localPoseHandlers;
    public SkeletonAnimationHandler worldPoseHandlers;
    public SkeletonAnimationHandler frameDoneHandlers;
    public string currentAnimationName;
    public float playbackSpeed = 1;
    public bool loopAnimation;

    // The clip of track 0, read from the state.
    public string CurrentAnimation
    {
        get
        {
            if (animationState == null)
                return null;
            PlayingTrack entry = animationState.CurrentEntry(0);
            return entry == null || entry.clip == null ? null : entry.clip.name;
        }
        set
        {
            if (value == currentAnimationName)
                return;
            currentAnimationName = value;
            // Before a successful Initialize only the name is kept: Initialize starts it.
            if (animationState == null)
                return;
            if (!string.IsNullOrEmpty(value))
                animationState.SetAnimationByName(0, value, loopAnimation);
            else
                animationState.ClearTrack(0);
        }
    }

    public override void Initialize()
    {
        animationState = null;
        base.Initialize();
        if (!isReady)
            return;
        animationState = new AnimationState(setupAsset.GetCrossfadeTable());
        if (!string.IsNullOrEmpty(currentAnimationName))
        {
            animationState.SetAnimationByName(0, currentAnimationName, loopAnimation);
            AdvanceState(0);
        }
    }

    public virtual void AdvanceState(float delta)
    {
        if (!isReady)
            return;
        delta *= playbackSpeed;
        skeletonInstance.AdvanceClock(delta);
        animationState.Advance(delta);
        animationState.PoseSkeleton(skeletonInstance);
        if (localPoseHandlers != null)
            localPoseHandlers(this);
        skeletonInstance.RefreshWorldTransforms();
        if (worldPoseHandlers != null)
        {
            worldPoseHandlers(this);
            skeletonInstance.RefreshWorldTransforms();
        }
        if (frameDoneHandlers != null)
            frameDoneHandlers(this);
    }

    public virtual void Update()
    {
        AdvanceState(Time.deltaTime);
    }
}
