using VexelEngine;

// The kit's position spring: pulls its object's position (world or local) towards a target,
// snaps once the remaining squared distance falls under a threshold taken from the first
// step of the move, notifies, and disables itself.
public class UISizeAnimator : MonoBehaviour
{
    public delegate void Finished();

    // The mover whose finish notifications are running, else null.
    public static UISizeAnimator current;

    public Finished onFinished;
    public GameObject eventReceiver;
    public string callWhenFinished;
    public Transform cachedTransform;
    public UIScrollArea scrollArea;
    public Vector3 target = Vector3.zero;
    public float strength = 10f;
    public bool worldSpace;
    public bool ignoreTimeScale;
    public bool updateScrollArea;
    // Squared distance under which the mover snaps; 0 until the move's first step.
    public float threshold;

    // Starts (or, on a moving mover, retargets) the object's position spring.
    public static UISizeAnimator Begin(GameObject go, Vector3 position, float strength)
    {
        UISizeAnimator mover = go.GetComponent<UISizeAnimator>();
        if (mover == null)
            mover = go.AddComponent<UISizeAnimator>();
        mover.target = position;
        mover.strength = strength;
        mover.onFinished = null;
        if (!mover.enabled)
        {
            mover.threshold = 0f;
            mover.enabled = true;
        }
        return mover;
    }

    protected virtual void Start()
    {
        cachedTransform = transform;
        if (updateScrollArea)
            scrollArea = GetComponent<UIScrollArea>();
    }

    protected virtual void Update()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        float delta = ignoreTimeScale ? UIRealClock.GetDeltaTime() : Time.deltaTime;
        Vector3 present = worldSpace ? cachedTransform.position : cachedTransform.localPosition;
        if (threshold == 0f)
            threshold = (target - present).sqrMagnitude * (worldSpace ? 0.001f : 0.00001f);
        Vector3 next = UIMath.SpringLerp3(present, target, strength, delta);
        bool done = threshold >= (target - next).sqrMagnitude;
        if (done)
            next = target;
        if (worldSpace)
            cachedTransform.position = next;
        else
            cachedTransform.localPosition = next;
        if (done)
        {
            NotifyFinished();
            enabled = false;
        }
        if (scrollArea != null)
            scrollArea.SyncScrollBars(true);
    }

    public void NotifyFinished()
    {
        current = this;
        if (onFinished != null)
            onFinished();
        if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
            eventReceiver.SendMessage(callWhenFinished, this, SendMessageOptions.DontRequireReceiver);
        current = null;
    }
}
