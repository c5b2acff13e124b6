using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

// Logs every animation event and every track end of the animation on its object, and plays a
// short sequence: the first animation after two seconds, then the second, looping.
public class RigSampleEventLog : MonoBehaviour
{
    public const string FirstAnimation = "walk";
    public const string SecondAnimation = "run";

    public SkeletonAnimation skeletonAnimation;

    public void Start()
    {
        skeletonAnimation = GetComponent<SkeletonAnimation>();
        if (skeletonAnimation == null || skeletonAnimation.animationState == null)
            return;
        AnimationState state = skeletonAnimation.animationState;
        state.EventFired += LogEvent;
        state.Ended += LogEnded;
        state.QueueAnimationByName(0, FirstAnimation, false, 2);
        state.QueueAnimationByName(0, SecondAnimation, true, 0);
    }

    public void LogEvent(AnimationState state, int trackIndex, Rig.Event fired)
    {
        Debug.Log(trackIndex + RigMessages.EventLogOnTrack + state.CurrentEntry(trackIndex) +
                  RigMessages.EventLogEvent + fired + RigMessages.EventLogValue + fired.intValue);
    }

    public void LogEnded(AnimationState state, int trackIndex)
    {
        Debug.Log(RigMessages.EventLogEnded + state.CurrentEntry(trackIndex));
    }

    public void Replay()
    {
        if (skeletonAnimation == null || skeletonAnimation.animationState == null)
            return;
        skeletonAnimation.animationState.SetAnimationByName(0, FirstAnimation, false);
        skeletonAnimation.animationState.QueueAnimationByName(0, SecondAnimation, true, 0);
    }
}
