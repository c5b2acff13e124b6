using VexelEngine;

// Moves the camera on its object by dragging, against the finger, with momentum after the
// release and a limit given by the widgets under a root: the camera's view is kept over their
// bounds at once or sprung back. Drag forwarders call its handlers directly, so each of them
// checks that the mover is running and has what it needs. Main thread.
public class UIDragCameraMover : MonoBehaviour
{
    public Transform rootForBounds;
    public Camera cachedCamera;
    public Transform cachedTransform;
    public UIScreenRoot screenRoot;
    public Vector2 scale = Vector2.one;
    public float scrollFactor;
    public UIDragMover.MotionStyle motionStyle = UIDragMover.MotionStyle.GlideSpringBack;
    public bool smoothDragStart = true;
    public float momentumAmount = 35f;

    public bool pressed;
    public Vector2 momentum = Vector2.zero;
    public Bounds bounds;
    public float scroll;
    public bool dragStarted;

    public Vector2 GetMomentum() { return momentum; }

    public void SetMomentum(Vector2 value) { momentum = value; }

    protected virtual void Start()
    {
        cachedCamera = GetComponent<Camera>();
        cachedTransform = transform;
        screenRoot = UITools.FindComponentUpwards<UIScreenRoot>(gameObject);
        if (rootForBounds == null)
        {
            Debug.LogError(UITools.GetObjectPath(gameObject) + UIKitTexts.CameraMoverNeedsBoundsRoot, this);
            enabled = false;
        }
    }

    // Without a root for bounds or a camera, or while not running, input does nothing.
    bool CanMove()
    {
        return rootForBounds != null && cachedCamera != null && cachedTransform != null &&
               UITools.IsBehaviourActive(this);
    }

    public Vector3 GetConstrainOffset()
    {
        if (rootForBounds == null || rootForBounds.childCount == 0 || cachedCamera == null)
            return Vector3.zero;
        Rect r = cachedCamera.rect;
        float sw = Screen.width, sh = Screen.height;
        Vector3 bottomLeft = cachedCamera.ScreenToWorldPoint(new Vector3(r.xMin * sw, r.yMin * sh, 0f));
        Vector3 topRight = cachedCamera.ScreenToWorldPoint(new Vector3(r.xMax * sw, r.yMax * sh, 0f));
        Vector2 offset = UIMath.GetConstrainOffset(new Vector2(bounds.min.x, bounds.min.y),
                                                   new Vector2(bounds.max.x, bounds.max.y),
                                                   new Vector2(bottomLeft.x, bottomLeft.y),
                                                   new Vector2(topRight.x, topRight.y));
        return new Vector3(offset.x, offset.y, 0f);
    }

    public bool ConstrainToBounds(bool immediate)
    {
        if (cachedTransform == null || rootForBounds == null)
            return false;
        Vector3 offset = GetConstrainOffset();
        if (offset.sqrMagnitude == 0f)
            return false;
        if (immediate)
        {
            cachedTransform.position -= offset;
            return true;
        }
        UISizeAnimator spring = UISizeAnimator.Begin(gameObject, cachedTransform.position - offset, 13f);
        spring.worldSpace = true;
        spring.ignoreTimeScale = true;
        return true;
    }

    void StopSpring()
    {
        UISizeAnimator spring = GetComponent<UISizeAnimator>();
        if (spring != null)
            spring.enabled = false;
    }

    public void OnUIPress(bool isPressed)
    {
        if (!CanMove())
            return;
        if (isPressed)
            dragStarted = false;
        pressed = isPressed;
        if (isPressed)
        {
            bounds = UIMath.GetWorldWidgetBounds(rootForBounds);
            momentum = Vector2.zero;
            scroll = 0f;
            StopSpring();
        }
        else if (motionStyle == UIDragMover.MotionStyle.GlideSpringBack)
            ConstrainToBounds(false);
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (!CanMove())
            return;
        if (smoothDragStart && !dragStarted)
        {
            dragStarted = true;
            return;
        }
        if (UICamera.currentTouch != null)
            UICamera.currentTouch.clickNotification = 2;
        if (screenRoot != null)
            delta *= screenRoot.GetPixelSizeAdjustment();
        Vector2 offset = Vector2.Scale(delta, -scale);
        cachedTransform.localPosition += new Vector3(offset.x, offset.y, 0f);
        momentum = Vector2.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
        if (motionStyle != UIDragMover.MotionStyle.GlideSpringBack && ConstrainToBounds(true))
        {
            momentum = Vector2.zero;
            scroll = 0f;
        }
    }

    public void OnUIScroll(float amount)
    {
        if (!CanMove())
            return;
        if (Mathf.Sign(scroll) != Mathf.Sign(amount))
            scroll = 0f;
        scroll += amount * scrollFactor;
    }

    protected virtual void Update()
    {
        if (cachedTransform == null)
            return;
        float dt = UIRealClock.GetDeltaTime();
        if (pressed)
        {
            StopSpring();
            scroll = 0f;
            UIMath.SpringDampen2(ref momentum, 9f, dt);
            return;
        }
        momentum += scale * (scroll * 20f);
        scroll = UIMath.SpringLerpFloat(scroll, 0f, 20f, dt);
        if (momentum.magnitude > 0.01f)
        {
            Vector2 step = UIMath.SpringDampen2(ref momentum, 9f, dt);
            cachedTransform.localPosition += new Vector3(step.x, step.y, 0f);
            bounds = UIMath.GetWorldWidgetBounds(rootForBounds);
            if (!ConstrainToBounds(motionStyle == UIDragMover.MotionStyle.NoGlide))
                StopSpring();
            return;
        }
        scroll = 0f;
        UIMath.SpringDampen2(ref momentum, 9f, dt);
    }
}
