using VexelEngine;

// The base of the kit's rectangles, widgets and panels: their cached game object, transform
// and anchor camera, the link to the rect above them and the rects below, and four anchors
// that tie the edges to another rect, a camera's view or any transform. Anchors are applied
// at most once a frame, targets before the rects tied to them. Main thread only.
public abstract class UIRectBase : MonoBehaviour
{
    // One edge's tie: a place between the target's two sides (relative, 0 the left or
    // bottom side, 1 the right or top) plus whole pixels (absolute).
    [System.Serializable]
    public class UIRectAnchor
    {
        public Transform target;
        public float relative;
        public int absolute;
        // Bound by RebindAnchors: the target's rect, or for a target without one the camera
        // that draws the target's layer.
        [System.NonSerialized] public UIRectBase rect;
        [System.NonSerialized] public Camera targetCamera;

        public UIRectAnchor() { }

        public UIRectAnchor(float relative)
        {
            this.relative = relative;
        }

        public void Set(float relative, float absolute)
        {
            this.relative = relative;
            this.absolute = Mathf.FloorToInt(absolute + 0.5f);
        }

        public void SetWithTarget(Transform target, float relative, float absolute)
        {
            this.target = target;
            Set(relative, absolute);
        }

        // The offsets a0, a1, a2 belong to the factors 0, 0.5 and 1.
        public void SnapToClosest(float a0, float a1, float a2)
        {
            SnapToClosestOf(0f, 0.5f, 1f, a0, a1, a2);
        }

        // The pair whose offset is strictly the smallest in magnitude; when the two smaller
        // ones tie, the third pair.
        public void SnapToClosestOf(float f0, float f1, float f2, float a0, float a1, float a2)
        {
            float m0 = Mathf.Abs(a0), m1 = Mathf.Abs(a1), m2 = Mathf.Abs(a2);
            if (m0 < m1 && m0 < m2)
                Set(f0, a0);
            else if (m1 < m0 && m1 < m2)
                Set(f1, a1);
            else
                Set(f2, a2);
        }

        public void SetFromHorizontal(Transform parent, float localX)
        {
            float basePosition;
            if (rect != null)
            {
                Vector3[] sides = rect.GetSideMidpoints(parent);
                basePosition = Mathf.Lerp(sides[0].x, sides[2].x, relative);
            }
            else
            {
                Vector3 p = target.position;
                basePosition = (parent != null ? parent.InverseTransformPoint(p) : p).x;
            }
            absolute = Mathf.FloorToInt(localX - basePosition + 0.5f);
        }

        public void SetFromVertical(Transform parent, float localY)
        {
            float basePosition;
            if (rect != null)
            {
                Vector3[] sides = rect.GetSideMidpoints(parent);
                basePosition = Mathf.Lerp(sides[3].y, sides[1].y, relative);
            }
            else
            {
                Vector3 p = target.position;
                basePosition = (parent != null ? parent.InverseTransformPoint(p) : p).y;
            }
            absolute = Mathf.FloorToInt(localY - basePosition + 0.5f);
        }

        // The target's side midpoints (left, top, right, bottom) in relativeTo's space: a
        // rect's own, a camera's view at the middle depth, else none.
        public Vector3[] GetTargetSides(Transform relativeTo)
        {
            if (target == null)
                return null;
            if (rect != null)
                return rect.GetSideMidpoints(relativeTo);
            Camera cam = target.GetComponent<Camera>();
            return cam != null ? UITools.GetCameraSidesRelative(cam, relativeTo) : null;
        }
    }

    public UIRectAnchor leftAnchor = new UIRectAnchor(0f);
    public UIRectAnchor rightAnchor = new UIRectAnchor(1f);
    public UIRectAnchor bottomAnchor = new UIRectAnchor(0f);
    public UIRectAnchor topAnchor = new UIRectAnchor(1f);
    public AnchorRefreshMode refreshMode = AnchorRefreshMode.EveryUpdate;

    GameObject m_CachedGameObject;
    Transform m_CachedTransform;
    // The rects whose parent rect is this one.
    protected BetterList<UIRectBase> m_Children = new BetterList<UIRectBase>();
    UIScreenRoot m_ScreenRoot;
    UIRectBase m_ParentRect;
    Camera m_AnchorCamera;
    // The rect must be rebuilt; set here, consumed by the subclasses.
    protected bool m_Changed = true;
    // Start has run.
    protected bool m_Started;
    // Between OnEnable and OnDisable: enabled on an active object, known without asking the
    // engine.
    bool m_Enabled;
    bool m_ParentLookedUp;
    bool m_AnchorsPending = true;
    int m_LastAnchorFrame = -1;
    bool m_AnchorsBound;
    // Cumulative alpha, written by the subclasses' GetFinalAlpha.
    protected float m_FinalAlpha = 1f;
    bool m_RootLookedUp;

    // The side midpoints of a rect without an anchor camera; each call overwrites them.
    static readonly Vector3[] s_Sides = new Vector3[4];

    public GameObject GetCachedGameObject()
    {
        if (m_CachedGameObject == null)
            m_CachedGameObject = gameObject;
        return m_CachedGameObject;
    }

    // Compared by reference, not as an engine object (a call into the engine, made by every
    // widget every frame): a component's transform lives exactly as long as its game object,
    // and so as long as the component itself.
    public Transform GetCachedTransform()
    {
        if (ReferenceEquals(m_CachedTransform, null))
            m_CachedTransform = transform;
        return m_CachedTransform;
    }

    // Enabled on an active object (isActiveAndEnabled), from the rect's own enable and disable
    // notifications rather than an engine call.
    public bool IsEnabledAndActive()
    {
        return m_Enabled;
    }

    public Camera GetAnchorCamera()
    {
        if (!m_AnchorsBound)
            RebindAnchors();
        return m_AnchorCamera;
    }

    // The rects tied to this one by their parent link, in the order they joined.
    public BetterList<UIRectBase> GetChildRects()
    {
        return m_Children;
    }

    public bool HasAllAnchors()
    {
        return leftAnchor.target != null && rightAnchor.target != null && bottomAnchor.target != null &&
               topAnchor.target != null;
    }

    public bool IsAnchored()
    {
        if (leftAnchor.target != null || rightAnchor.target != null || bottomAnchor.target != null ||
            topAnchor.target != null)
            return AcceptsAnchors();
        return false;
    }

    public virtual bool AcceptsAnchors()
    {
        return true;
    }

    public virtual bool HasVerticalAnchor()
    {
        return bottomAnchor.target != null || topAnchor.target != null;
    }

    public virtual bool HasHorizontalAnchor()
    {
        return leftAnchor.target != null || rightAnchor.target != null;
    }

    // The nearest rect on the transform's parent or further up, looked up once until
    // Initialize, OnDisable or a parent change.
    public UIRectBase GetParentRect()
    {
        if (!m_ParentLookedUp)
        {
            m_ParentLookedUp = true;
            m_ParentRect = FindParentRect();
        }
        return m_ParentRect;
    }

    UIRectBase FindParentRect()
    {
        Transform parent = GetCachedTransform().parent;
        return parent != null ? UITools.FindComponentUpwards<UIRectBase>(parent.gameObject) : null;
    }

    // Lets a subclass look the parent rect up again at its next use.
    protected void ForgetParentRect()
    {
        m_ParentLookedUp = false;
    }

    public UIScreenRoot GetScreenRoot()
    {
        UIRectBase parent = GetParentRect();
        if (parent != null)
            return parent.GetScreenRoot();
        if (!m_RootLookedUp)
        {
            m_RootLookedUp = true;
            m_ScreenRoot = UITools.FindComponentUpwards<UIScreenRoot>(GetCachedGameObject());
        }
        return m_ScreenRoot;
    }

    // Where the anchor camera's forward ray meets the rect's plane; the middle of the near
    // and far planes for an orthographic camera or a ray that misses.
    public float GetCameraPlaneDistance()
    {
        Camera cam = GetAnchorCamera();
        if (cam == null)
            return 0f;
        if (!cam.orthographic)
        {
            Transform t = GetCachedTransform();
            Transform camTransform = cam.transform;
            Plane plane = new Plane(t.rotation * new Vector3(0f, 0f, -1f), t.position);
            Ray ray = new Ray(camTransform.position, camTransform.rotation * Vector3.forward);
            float distance;
            if (plane.Raycast(ray, out distance))
                return distance;
        }
        return Mathf.Lerp(cam.nearClipPlane, cam.farClipPlane, 0.5f);
    }

    // Where a target without a rect appears in this rect's camera, in relativeTo's space, x
    // and y in whole pixels; the rect's own local position when a camera is missing.
    public Vector3 GetAnchorLocalPosition(UIRectAnchor anchor, Transform relativeTo)
    {
        Camera cam = GetAnchorCamera();
        if (cam == null || anchor.targetCamera == null)
            return GetCachedTransform().localPosition;
        Vector3 viewport = anchor.targetCamera.WorldToViewportPoint(anchor.target.position);
        Vector3 p = cam.ViewportToWorldPoint(viewport);
        if (relativeTo != null)
            p = relativeTo.InverseTransformPoint(p);
        p.x = Mathf.Floor(p.x + 0.5f);
        p.y = Mathf.Floor(p.y + 0.5f);
        return p;
    }

    // Left, top, right, bottom: the anchor camera's view at the rect's depth, else the rect's
    // own position four times (the shared array).
    public virtual Vector3[] GetSideMidpoints(Transform relativeTo)
    {
        Camera cam = GetAnchorCamera();
        if (cam != null)
            return UITools.GetCameraSidesEx(cam, GetCameraPlaneDistance(), relativeTo);
        Vector3 p = GetCachedTransform().position;
        if (relativeTo != null)
            p = relativeTo.InverseTransformPoint(p);
        for (int i = 0; i < 4; ++i)
            s_Sides[i] = p;
        return s_Sides;
    }

    public virtual void Refresh(bool includeChildren)
    {
        m_Changed = true;
        if (includeChildren)
            for (int i = 0; i < m_Children.count; ++i)
                m_Children.items[i].Refresh(true);
    }

    public void RefreshAnchors()
    {
        if (IsAnchored() && refreshMode != AnchorRefreshMode.AtStart)
            ApplyAnchors();
    }

    public void AnchorTo(Transform target)
    {
        leftAnchor.target = target;
        rightAnchor.target = target;
        bottomAnchor.target = target;
        topAnchor.target = target;
        RebindAnchors();
        RefreshAnchors();
    }

    public void AnchorToObject(GameObject target)
    {
        AnchorTo(target != null ? target.transform : null);
    }

    public void AnchorToWithOffsets(GameObject target, int left, int bottom, int right, int top)
    {
        Transform t = target != null ? target.transform : null;
        leftAnchor.SetWithTarget(t, 0f, left);
        rightAnchor.SetWithTarget(t, 1f, right);
        bottomAnchor.SetWithTarget(t, 0f, bottom);
        topAnchor.SetWithTarget(t, 1f, top);
        RebindAnchors();
        RefreshAnchors();
    }

    public void RebindAnchors()
    {
        m_AnchorsBound = true;
        BindTargetRect(leftAnchor);
        BindTargetRect(bottomAnchor);
        BindTargetRect(rightAnchor);
        BindTargetRect(topAnchor);
        m_AnchorCamera = UITools.FindCameraForLayer(GetCachedGameObject().layer);
        FindAnchorTargetCamera(leftAnchor);
        FindAnchorTargetCamera(bottomAnchor);
        FindAnchorTargetCamera(rightAnchor);
        FindAnchorTargetCamera(topAnchor);
        m_AnchorsPending = true;
    }

    public void RebindAndRefreshAnchors()
    {
        RebindAnchors();
        RefreshAnchors();
    }

    static void BindTargetRect(UIRectAnchor anchor)
    {
        anchor.rect = anchor.target != null ? anchor.target.GetComponent<UIRectBase>() : null;
    }

    public void FindAnchorTargetCamera(UIRectAnchor anchor)
    {
        anchor.targetCamera = anchor.target != null && anchor.rect == null
                                  ? UITools.FindCameraForLayer(anchor.target.gameObject.layer)
                                  : null;
    }

    protected virtual void OnEnable()
    {
        m_Enabled = true;
        m_LastAnchorFrame = -1;
        if (refreshMode == AnchorRefreshMode.WhenEnabled)
        {
            m_AnchorsBound = false;
            m_AnchorsPending = true;
        }
        if (m_Started)
        {
            Initialize();
            m_LastAnchorFrame = -1;
        }
    }

    protected virtual void OnDisable()
    {
        m_Enabled = false;
        if (m_ParentRect != null)
            m_ParentRect.m_Children.Remove(this);
        m_ParentRect = null;
        m_ScreenRoot = null;
        m_ParentLookedUp = false;
        m_RootLookedUp = false;
    }

    protected virtual void Initialize()
    {
        m_Changed = true;
        m_RootLookedUp = false;
        m_ParentLookedUp = false;
        UIRectBase parent = GetParentRect();
        if (parent != null)
            parent.m_Children.Add(this);
    }

    // After the transform's parent changed: moves this rect to the child list of the rect now
    // above it.
    public virtual void RefreshParentRect()
    {
        m_ParentLookedUp = false;
        UIRectBase found = FindParentRect();
        m_ParentLookedUp = true;
        if (found != m_ParentRect)
        {
            if (m_ParentRect != null)
                m_ParentRect.m_Children.Remove(this);
            m_ParentRect = found;
            if (found != null)
                found.m_Children.Add(this);
        }
        m_RootLookedUp = false;
    }

    protected virtual void Start()
    {
        m_Started = true;
        Initialize();
        OnRectStart();
    }

    public void Update()
    {
        if (!m_AnchorsBound)
            RebindAnchors();
        int frame = Time.frameCount;
        if (m_LastAnchorFrame == frame)
            return;
        if (refreshMode == AnchorRefreshMode.EveryUpdate || m_AnchorsPending)
        {
            m_LastAnchorFrame = frame;
            m_AnchorsPending = false;
            bool anyTarget = UpdateTarget(leftAnchor, frame);
            anyTarget |= UpdateTarget(bottomAnchor, frame);
            anyTarget |= UpdateTarget(rightAnchor, frame);
            anyTarget |= UpdateTarget(topAnchor, frame);
            if (anyTarget)
                ApplyAnchors();
        }
        OnRectUpdate();
    }

    // A target rect not anchored yet this frame goes first.
    static bool UpdateTarget(UIRectAnchor anchor, int frame)
    {
        if (anchor.target == null)
            return false;
        if (anchor.rect != null && anchor.rect.m_LastAnchorFrame != frame)
            anchor.rect.Update();
        return true;
    }

    protected virtual void OnRectUpdate() { }

    protected abstract void OnRectStart();

    public abstract void PlaceRect(float x, float y, float width, float height);

    protected abstract void ApplyAnchors();

    public abstract Vector3[] GetWorldCorners();

    public abstract Vector3[] GetLocalCorners();

    public abstract float GetFinalAlpha(int frame);

    public abstract void SetAlpha(float value);

    public abstract float GetAlpha();
}
