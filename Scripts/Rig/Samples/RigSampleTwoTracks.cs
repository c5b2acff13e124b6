using VexelEngine;

// Plays two animations at once: track 1 runs the first animation, then the second after two
// seconds, on top of whatever track 0 plays.
public class RigSampleTwoTracks : MonoBehaviour
{
    public const string FirstAnimation = "walk";
    public const string SecondAnimation = "wave";

    public void Start()
    {
        SkeletonAnimation animation = GetComponent<SkeletonAnimation>();
        if (animation == null || animation.animationState == null)
            return;
        animation.animationState.SetAnimationByName(1, FirstAnimation, false);
        animation.animationState.QueueAnimationByName(1, SecondAnimation, false, 2);
    }
}
