using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

// A platformer character on a character controller: runs or walks by the stick's deflection,
// jumps (a jump released early is cut short), crouches on the stick pulled down and, after a
// hard landing, for a while on its own. The animation follows the movement state and a
// footstep event of the animation plays the footstep sound.
public class RigSamplePlatformer : MonoBehaviour
{
    public string horizontalAxis = "Horizontal";
    public string verticalAxis = "Vertical";
    public string jumpButton = "Jump";
    public Transform graphicsRoot;
    public SkeletonAnimation skeletonAnimation;
    public string walkName = "walk";
    public string runName = "run";
    public string idleName = "idle";
    public string jumpName = "Jump";
    public string fallName = "fall";
    public string crouchName = "crouch";
    public AudioSource jumpSound;
    public AudioSource hardLandSound;
    public AudioSource footstepSound;
    public string footstepEventName = "footstep";
    public CharacterController controller;
    public float walkSpeed = 4;
    public float runSpeed = 10;
    public float gravity = 65;
    public float jumpSpeed = 25;
    public float jumpWindow = 0.5f;
    public float hardLandSpeed = 25;
    public float crouchRecoverTime = 0.5f;
    public Vector2 velocity = new Vector2(0, 0);
    public Vector2 lastVelocity = new Vector2(0, 0);
    public bool wasGrounded;
    public float jumpWindowEnd;
    public bool jumpCut;
    public float crouchUntil;
    public Quaternion flippedRotation = Quaternion.Euler(0, 180, 0);

    public void Awake()
    {
        controller = GetComponent<CharacterController>();
    }

    public void Start()
    {
        if (skeletonAnimation != null && skeletonAnimation.animationState != null)
            skeletonAnimation.animationState.EventFired += OnAnimationEvent;
    }

    public void OnAnimationEvent(AnimationState state, int trackIndex, Rig.Event fired)
    {
        if (fired != null && fired.setup != null && fired.setup.name == footstepEventName)
            Restart(footstepSound);
    }

    static void Restart(AudioSource sound)
    {
        if (sound == null)
            return;
        sound.Stop();
        sound.Play();
    }

    static void Play(AudioSource sound)
    {
        if (sound != null)
            sound.Play();
    }

    bool Grounded
    {
        get { return ControllerGrounded(); }
    }

    // The character controller's ground contact and move; a scene without a controller stands
    // in the air and goes nowhere.
    protected virtual bool ControllerGrounded()
    {
        return controller != null && controller.isGrounded;
    }

    protected virtual void MoveController(Vector3 motion)
    {
        if (controller != null)
            controller.Move(motion);
    }

    public void Update()
    {
        float time = Time.time;
        float dt = Time.deltaTime;
        float x = Input.GetAxis(horizontalAxis);
        float y = Input.GetAxis(verticalAxis);
        bool crouching = (Grounded && y < -0.5f) || time < crouchUntil;
        velocity.x = 0;
        if (!crouching)
        {
            if (Input.GetButtonDown(jumpButton) && Grounded)
            {
                Restart(jumpSound);
                velocity.y = jumpSpeed;
                jumpWindowEnd = time + jumpWindow;
            }
            else if (time < jumpWindowEnd && Input.GetButtonUp(jumpButton))
            {
                jumpCut = true;
            }
            if (x != 0)
                velocity.x = (Mathf.Abs(x) > 0.6f ? runSpeed : walkSpeed) * Mathf.Sign(x);
            if (jumpCut)
            {
                if (velocity.y > 0)
                    velocity.y = Mathf.MoveTowards(velocity.y, 0, 100 * dt);
                else
                    jumpCut = false;
            }
        }
        velocity.y -= gravity * dt;
        MoveController(new Vector3(velocity.x, velocity.y, 0) * dt);
        if (Grounded)
        {
            velocity.y = -gravity * dt;
            jumpCut = false;
        }
        Vector2 d = lastVelocity - velocity;
        bool grounded = Grounded;
        if (!wasGrounded && grounded)
        {
            // The speed of the fall that just ended.
            if (gravity * dt - d.y > hardLandSpeed)
            {
                crouchUntil = time + crouchRecoverTime;
                Play(hardLandSound);
            }
            else
            {
                Play(footstepSound);
            }
        }
        if (skeletonAnimation != null)
            skeletonAnimation.CurrentAnimation = AnimationFor(grounded, crouching, x);
        if (graphicsRoot != null)
        {
            if (x > 0)
                graphicsRoot.localRotation = Quaternion.identity;
            else if (x < 0)
                graphicsRoot.localRotation = flippedRotation;
        }
        lastVelocity = velocity;
        wasGrounded = grounded;
    }

    string AnimationFor(bool grounded, bool crouching, float x)
    {
        if (!grounded)
            return velocity.y > 0 ? jumpName : fallName;
        if (crouching)
            return crouchName;
        if (x == 0)
            return idleName;
        return Mathf.Abs(x) > 0.6f ? runName : walkName;
    }
}
