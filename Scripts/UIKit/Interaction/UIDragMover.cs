using VexelEngine;

// Lets a finger or the mouse drag a target transform. Sits on the object with the collider and
// moves its target on a plane through the pressed point; after a release the target glides on
// with decaying momentum and can be kept inside the clip region of the panel that holds it,
// stopped at the edge or sprung back. Scroll input pushes it too. Main thread.
public class UIDragMover : MonoBehaviour
{
    public enum MotionStyle
    {
        NoGlide = 0,
        Glide = 1,
        GlideSpringBack = 2,
    }

    public Transform target;
    public UIPanel panel;
    public UIWidget contentWidget;
    public Vector3 scrollMovement = Vector3.zero;
    public bool restrictWithinPanel;
    public MotionStyle motionStyle = MotionStyle.GlideSpringBack;
    public float momentumAmount = 35f;
    public Vector3 movementScale = new Vector3(1f, 1f, 0f);
    // Setting of an older data layout, converted at enable.
    public float formerScrollFactor;

    public Plane dragPlane;
    public Vector3 targetPosition;
    public Vector3 lastDragPoint;
    public Vector3 momentum = Vector3.zero;
    public Vector3 scrollMomentum = Vector3.zero;
    public Bounds bounds;
    public int pointerId;
    public bool started;
    public bool pressed;

    public Vector3 GetMovementScale() { return movementScale; }

    public void SetMovementScale(Vector3 value) { movementScale = value; }

    protected virtual void OnEnable()
    {
        if (formerScrollFactor != 0f)
        {
            scrollMovement = movementScale * formerScrollFactor;
            formerScrollFactor = 0f;
        }
        if (contentWidget == null && target != null && Application.isPlaying)
        {
            UIWidget widget = target.GetComponent<UIWidget>();
            if (widget != null)
                contentWidget = widget;
        }
    }

    protected virtual void OnDisable()
    {
        started = false;
    }

    public void FindPanel()
    {
        panel = target != null ? UIPanel.FindForTransform(target.parent) : null;
        if (panel == null)
            restrictWithinPanel = false;
    }

    public void UpdateBounds()
    {
        if (panel == null)
            return;
        Transform panelTransform = panel.transform;
        if (contentWidget != null)
        {
            Matrix4x4 toLocal = panelTransform.worldToLocalMatrix;
            Vector3[] corners = contentWidget.GetWorldCorners();
            bounds = new Bounds(toLocal.MultiplyPoint3x4(corners[0]), Vector3.zero);
            for (int i = 1; i < 4; ++i)
                bounds.Encapsulate(toLocal.MultiplyPoint3x4(corners[i]));
        }
        else
            bounds = UIMath.GetWidgetBoundsRelative(panelTransform, target);
    }

    public void StopMotion()
    {
        targetPosition = target != null ? target.position : Vector3.zero;
        momentum = Vector3.zero;
        scrollMomentum = Vector3.zero;
    }

    public void StopSpring()
    {
        if (target == null)
            return;
        UISizeAnimator spring = target.GetComponent<UISizeAnimator>();
        if (spring != null)
            spring.enabled = false;
    }

    bool IsLive()
    {
        return enabled && UITools.IsObjectActive(gameObject) && target != null;
    }

    public void OnUIPress(bool isPressed)
    {
        if (!IsLive())
            return;
        if (isPressed)
        {
            if (pressed)
                return;
            pointerId = UICamera.currentTouchID;
            pressed = true;
            started = false;
            StopMotion();
            if (restrictWithinPanel && panel == null)
                FindPanel();
            if (restrictWithinPanel)
                UpdateBounds();
            StopSpring();
            Transform facing = panel != null ? panel.transform
                               : UICamera.currentCamera != null ? UICamera.currentCamera.transform : null;
            Vector3 normal = facing != null ? facing.rotation * new Vector3(0f, 0f, -1f) : new Vector3(0f, 0f, -1f);
            normal.Normalize();
            Vector3 point = UICamera.lastWorldPosition;
            dragPlane = new Plane(normal, -Vector3.Dot(normal, point));
            return;
        }
        if (!pressed || pointerId != UICamera.currentTouchID)
            return;
        pressed = false;
        if (restrictWithinPanel && motionStyle == MotionStyle.GlideSpringBack && panel != null &&
            panel.ConstrainToClip(target, ref bounds, false))
            StopMotion();
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (!pressed || pointerId != UICamera.currentTouchID || !IsLive())
            return;
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        Camera cam = UICamera.currentCamera;
        if (touch == null || cam == null)
            return;
        touch.clickNotification = 2;
        Ray ray = cam.ScreenPointToRay(new Vector3(touch.pos.x, touch.pos.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (!started)
        {
            started = true;
            offset = Vector3.zero;
        }
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = target.InverseTransformDirection(offset);
            offset.Scale(movementScale);
            offset = target.TransformDirection(offset);
        }
        if (motionStyle != MotionStyle.NoGlide)
            momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
        Vector3 before = target.localPosition;
        MoveBy(offset);
        if (restrictWithinPanel && panel != null)
        {
            bounds.center = bounds.center + (target.localPosition - before);
            if (motionStyle != MotionStyle.GlideSpringBack && panel.ConstrainToClip(target, ref bounds, true))
                StopMotion();
        }
    }

    public void MoveBy(Vector3 worldOffset)
    {
        if (panel == null)
        {
            target.position += worldOffset;
            return;
        }
        targetPosition += worldOffset;
        target.position = targetPosition;
        Vector3 local = target.localPosition;
        local.x = Mathf.Round(local.x);
        local.y = Mathf.Round(local.y);
        target.localPosition = local;
        UIScrollArea area = panel.GetComponent<UIScrollArea>();
        if (area != null)
            area.SyncScrollBars(true);
    }

    public void OnUIScroll(float amount)
    {
        if (enabled && UITools.IsObjectActive(gameObject))
            scrollMomentum -= scrollMovement * (amount * 0.05f);
    }

    protected virtual void LateUpdate()
    {
        if (target == null)
            return;
        float dt = UIRealClock.GetDeltaTime();
        momentum -= scrollMomentum;
        scrollMomentum = UIMath.SpringLerp3(scrollMomentum, Vector3.zero, 20f, dt);
        if (pressed)
        {
            targetPosition = target.position;
            UIMath.SpringDampen3(ref momentum, 9f, dt);
            return;
        }
        if (momentum.magnitude < 0.0001f)
            return;
        if (panel == null)
            FindPanel();
        MoveBy(UIMath.SpringDampen3(ref momentum, 9f, dt));
        if (restrictWithinPanel && panel != null)
        {
            UpdateBounds();
            if (panel.ConstrainToClip(target, ref bounds, motionStyle == MotionStyle.NoGlide))
                StopMotion();
            else
                StopSpring();
        }
        UIMath.SpringDampen3(ref momentum, 9f, dt);
    }
}
