using VexelEngine;

// Slides a clipped panel (a scroll area's content) to a local position with a spring on real
// time, moving the panel's clip offset the other way so that the visible window stays put,
// and reports the arrival once. Without a panel on its object it moves and finishes with no
// clip compensation.
public class UISpringMover : MonoBehaviour
{
    public delegate void FinishedHandler();

    // The mover whose finished callback is running; null at all other times, also when the
    // callback throws.
    public static UISpringMover current;

    public FinishedHandler onFinished;
    public UIPanel panel;
    public Transform cachedTransform;
    public UIScrollArea scrollArea;
    public Vector3 target = Vector3.zero;
    public float strength = 10f;

    // Squared distance under which the mover snaps onto its target.
    const float kSnapDistanceSquared = 0.01f;

    // The object's mover (added when it has none), aimed at the target and enabled; a running
    // movement is redirected. The callback is cleared: callers set it on the answer.
    public static UISpringMover Begin(GameObject go, Vector3 position, float strength)
    {
        UISpringMover mover = go.GetComponent<UISpringMover>();
        if (mover == null)
            mover = go.AddComponent<UISpringMover>();
        mover.target = position;
        mover.strength = strength;
        mover.onFinished = null;
        mover.enabled = true;
        return mover;
    }

    protected void Start()
    {
        CacheComponents();
    }

    public void CacheComponents()
    {
        panel = GetComponent<UIPanel>();
        scrollArea = GetComponent<UIScrollArea>();
        cachedTransform = transform;
    }

    protected void Update()
    {
        Advance();
    }

    public virtual void Advance()
    {
        // Reference tests first: the engine's null test costs a native lookup, paid here only
        // for components that were found.
        if ((object)cachedTransform == null)
            CacheComponents();
        float dt = UIRealClock.GetDeltaTime();
        bool finished = false;
        Vector3 before = cachedTransform.localPosition;
        Vector3 after = UIMath.SpringLerp3(before, target, strength, dt);
        if ((after - target).sqrMagnitude < kSnapDistanceSquared)
        {
            after = target;
            enabled = false;
            finished = true;
        }
        cachedTransform.localPosition = after;
        if ((object)panel != null && panel != null)
        {
            Vector2 offset = panel.GetClipOffset();
            offset.x -= after.x - before.x;
            offset.y -= after.y - before.y;
            panel.SetClipOffset(offset);
        }
        if ((object)scrollArea != null && scrollArea != null)
            scrollArea.SyncScrollBars(false);
        if (finished && onFinished != null)
        {
            current = this;
            try
            {
                onFinished();
            }
            finally
            {
                current = null;
            }
        }
    }
}
