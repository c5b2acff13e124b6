using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

// A side-scrolling character: idle, walk or run by the stick's deflection, turned by mirroring
// the skeleton, hit ten times to die. A hit plays the hit animation once, then returns to the
// animation that was playing.
public class RigSampleRigidbody2D : MonoBehaviour
{
    public const string HorizontalAxis = "Horizontal";

    public SkeletonAnimation skeletonAnimation;
    public string idleName = "idle";
    public string walkName = "walk";
    public string runName = "run";
    public string hitName = "hit";
    public string deathName = "death";
    public string playingName = "";
    public float walkSpeed = 1;
    public float runSpeed = 3;
    public int hitPoints = 10;
    public bool hitPlaying;
    public bool dead;
    Rigidbody2D body;

    public void Start()
    {
        skeletonAnimation = GetComponent<SkeletonAnimation>();
        body = GetComponent<Rigidbody2D>();
    }

    AnimationState State
    {
        get { return skeletonAnimation == null ? null : skeletonAnimation.animationState; }
    }

    public void Update()
    {
        if (dead || State == null)
            return;
        float x = Input.GetAxis(HorizontalAxis);
        float a = Mathf.Abs(x);
        if (hitPlaying)
        {
            PlayingTrack entry = State.CurrentEntry(0);
            if (entry == null || entry.clip == null || entry.clip.name != hitName)
                hitPlaying = false;
            return;
        }
        if (x > 0)
            skeletonAnimation.skeletonInstance.mirrorX = false;
        else if (x < 0)
            skeletonAnimation.skeletonInstance.mirrorX = true;
        float speed;
        if (a > 0.7f)
        {
            PlayIfChanged(runName, true);
            speed = runSpeed * Mathf.Sign(x);
        }
        else if (a > 0)
        {
            PlayIfChanged(walkName, true);
            speed = walkSpeed * Mathf.Sign(x);
        }
        else
        {
            PlayIfChanged(idleName, true);
            speed = 0;
        }
        SetHorizontalSpeed(speed);
    }

    public void PlayIfChanged(string name, bool loop)
    {
        if (name == playingName || State == null)
            return;
        State.SetAnimationByName(0, name, loop);
        playingName = name;
    }

    public void Hit()
    {
        if (hitPoints < 1 || State == null)
            return;
        hitPoints -= 1;
        if (hitPoints == 0)
        {
            PlayIfChanged(deathName, false);
            dead = true;
            return;
        }
        State.SetAnimationByName(0, hitName, false);
        State.QueueAnimationByName(0, playingName, true, 0);
        SetHorizontalSpeed(0);
        hitPlaying = true;
    }

    // The body's horizontal velocity; the vertical one is left to the simulation.
    void SetHorizontalSpeed(float speed)
    {
        if (body == null)
            return;
        Vector2 velocity = body.velocity;
        velocity.x = speed;
        body.velocity = velocity;
    }
}
