using System;
using VexelEngine;

// The component that draws the widgets below it (those whose nearest panel is this one),
// kept sorted by depth and grouped into draw batches: consecutive widgets sharing material,
// texture and shader share one batch. All enabled panels are updated together once a frame by
// whichever panel's LateUpdate runs first; the same pass hands out render queues in panel-depth
// order. A clipping panel culls, and with SoftClip also clips in the shader, everything outside
// its clip region.
public partial class UIPanel : UIRectBase
{
    public delegate void GeometryUpdated();
    public delegate void ClipMoved(UIPanel panel);

    // Every enabled panel, in ComparePanels order.
    public static readonly BetterList<UIPanel> list = new BetterList<UIPanel>();

    public GeometryUpdated onGeometryUpdated;
    // The widgets this panel draws, in CompareByDepth order.
    public BetterList<UIWidget> widgets = new BetterList<UIWidget>();
    // The draw batches, in drawing order.
    public BetterList<UIDrawBatch> drawCalls = new BetterList<UIDrawBatch>();
    public ClipMoved onClipMove;
    // The nearest panel above the transform's parent.
    public UIPanel parentPanel;
    // The render callbacks of the widgets of the batch being filled.
    public Action<Material> onRenderChain;
    // Kept for stored scenes; the panel's own code does not read it.
    public bool showInPanelTool = true;
    public bool generateNormals;
    // The widgets never move, so their transforms are not checked each frame.
    public bool widgetsAreStatic;
    // False: culling pauses for a moment after each clip move (see InvalidateClip).
    public bool cullWhileDragging = true;
    public bool alwaysOnScreen;
    public bool anchorOffset;
    public bool softBorderPadding = true;
    public PanelQueueMode renderQueueMode = PanelQueueMode.SequentialQueue;
    public int startingRenderQueue = 3000;
    public Matrix4x4 worldToLocal = Matrix4x4.identity;
    // Centre x, centre y, half width, half height handed to the batches.
    public Vector4 batchClipRange = new Vector4(0f, 0f, 1f, 1f);
    public float alpha = 1f;
    public PanelClipMode clipping = PanelClipMode.NoClip;
    // Centre x, centre y, width and height, in the panel's local space.
    public Vector4 clipRegion = new Vector4(0f, 0f, 300f, 200f);
    public Vector2 clipSoftness = new Vector2(4f, 4f);
    public int depth;
    public int sortingOrder;
    public bool rebuildAll;
    public bool forceVisibilityRefresh;
    public Vector2 clipOffset = Vector2.zero;
    public float cullingPausedUntil;
    public float lastUpdateTime;
    public int matrixFrame = -1;
    public int alphaFrame = -1;
    public int layer = -1;
    public Vector2 clipMin = Vector2.zero;
    public Vector2 clipMax = Vector2.zero;
    public bool halfPixelCorrection;
    public bool sortWidgets;
    public bool refreshScroll;
    public bool cullingPaused;
    // Soft-clipping panels from this one upward, as the batches read it; kept by the update.
    public int softClipCount;

    // The frame of the last pass over all panels.
    static int s_LastFrame = -1;
    // The platform codes of the players whose texel centres need the half-pixel shift.
    static readonly int[] s_HalfPixelPlatforms = { 2, 10, 5, 7 };
    // Device version texts that still need it on a capable shader level.
    const string kHalfPixelDevice = "Direct3D";

    readonly Vector3[] m_Corners = new Vector3[4];
    static readonly Vector3[] s_Sides = new Vector3[4];

    public static int GetLastFrame()
    {
        return s_LastFrame;
    }

    // ---- Rect slots ----

    protected override void OnRectStart()
    {
        layer = GetCachedGameObject().layer;
    }

    public override void RefreshParentRect()
    {
        base.RefreshParentRect();
        FindParentPanel();
    }

    protected override void OnEnable()
    {
        rebuildAll = true;
        alphaFrame = -1;
        matrixFrame = -1;
        OnRectStart();
        base.OnEnable();
        matrixFrame = -1;
    }

    protected override void OnDisable()
    {
        for (int i = 0; i < drawCalls.count; ++i)
            UIDrawBatch.Destroy(drawCalls.items[i]);
        drawCalls.Clear();
        list.Remove(this);
        alphaFrame = -1;
        matrixFrame = -1;
        if (list.count == 0)
        {
            UIDrawBatch.ReleaseAll();
            s_LastFrame = -1;
        }
        base.OnDisable();
    }

    protected override void Initialize()
    {
        base.Initialize();
        FindParentPanel();
        AddEventBody();
        rebuildAll = true;
        alphaFrame = -1;
        matrixFrame = -1;
        if (!list.Contains(this))
            list.Add(this);
        list.Sort(ComparePanels);
    }

    protected virtual void Awake()
    {
        GetCachedGameObject();
        GetCachedTransform();
        halfPixelCorrection = NeedsHalfPixelCorrection((int)Application.platform, 0, null);
    }

    // A root panel seen by a 3D event camera takes a kinematic body without gravity, so the
    // camera's hits on colliders below it report the panel's object.
    void AddEventBody()
    {
        if (parentPanel != null || GetComponent<Rigidbody>() != null)
            return;
        Camera cam = GetAnchorCamera();
        if (cam == null)
            cam = UITools.FindCameraForLayer(GetCachedGameObject().layer);
        UICamera events = cam != null ? cam.GetComponent<UICamera>() : null;
        if (events == null || (events.eventType != 0 && events.eventType != 1))
            return;
        // A player without 3D physics produces no body; the engine has logged why.
        Rigidbody body = GetCachedGameObject().AddComponent<Rigidbody>();
        if (body == null)
            return;
        body.isKinematic = true;
        body.useGravity = false;
    }

    public override void Refresh(bool includeChildren)
    {
        alphaFrame = -1;
        base.Refresh(includeChildren);
    }

    public override float GetFinalAlpha(int frame)
    {
        if (alphaFrame != frame)
        {
            alphaFrame = frame;
            UIRectBase parent = GetParentRect();
            m_FinalAlpha = parent != null ? parent.GetFinalAlpha(frame) * alpha : alpha;
        }
        return m_FinalAlpha;
    }

    public override void SetAlpha(float value)
    {
        float a = Mathf.Clamp01(value);
        if (alpha == a)
            return;
        alphaFrame = -1;
        forceVisibilityRefresh = true;
        alpha = a;
        MarkAllBatchesDirty();
    }

    public override float GetAlpha()
    {
        return alpha;
    }

    public override bool AcceptsAnchors()
    {
        return clipping != PanelClipMode.NoClip;
    }

    // ---- Class operations ----

    // 0 for the same panel or a missing one; else by depth, equal depths by instance id.
    public static int ComparePanels(UIPanel a, UIPanel b)
    {
        if (ReferenceEquals(a, b) || a == null || b == null)
            return 0;
        if (a.depth != b.depth)
            return a.depth < b.depth ? -1 : 1;
        return a.GetInstanceID() < b.GetInstanceID() ? -1 : 1;
    }

    public static int NextUnusedDepth()
    {
        if (list.count == 0)
            return 0;
        int highest = int.MinValue;
        for (int i = 0; i < list.count; ++i)
            highest = Math.Max(highest, list.items[i].depth);
        return highest == int.MaxValue ? highest : highest + 1;
    }

    // The panel that draws what lies at trans: the nearest panel on it or above it, or null.
    public static UIPanel FindOrCreate(Transform trans, bool create, int layer)
    {
        if (trans == null)
            return null;
        return UITools.FindComponentUpwards<UIPanel>(trans.gameObject);
    }

    public static UIPanel FindForTransform(Transform trans)
    {
        return FindOrCreate(trans, false, -1);
    }

    public static UIPanel FindPanel(Transform trans, bool create)
    {
        return FindOrCreate(trans, create, -1);
    }

    // Rebuilds every batch now: the pass over all panels runs at once.
    public void ForceUpdate()
    {
        rebuildAll = true;
        s_LastFrame = -1;
        if (list.count > 0)
            list.items[0].LateUpdate();
    }

    // ---- Settings ----

    public int GetPanelDepth()
    {
        return depth;
    }

    public void SetPanelDepth(int value)
    {
        if (depth == value)
            return;
        depth = value;
        list.Sort(ComparePanels);
    }

    public int GetSortingOrder()
    {
        return sortingOrder;
    }

    public void SetSortingOrder(int value)
    {
        if (sortingOrder == value)
            return;
        sortingOrder = value;
        PlaceBatches();
    }

    public void RequestFullRebuild()
    {
        rebuildAll = true;
    }

    public void MarkAllBatchesDirty()
    {
        for (int i = 0; i < drawCalls.count; ++i)
            drawCalls.items[i].dirty = true;
        Refresh(true);
    }

    // Puts the widget list in drawing order.
    public virtual void SortWidgets()
    {
        sortWidgets = false;
        widgets.Sort(UIWidget.CompareByDepth);
    }

    public void FindParentPanel()
    {
        Transform parent = GetCachedTransform().parent;
        parentPanel = parent != null ? UITools.FindComponentUpwardsFrom<UIPanel>(parent) : null;
    }

    public bool UsesOrthographicCamera()
    {
        Camera cam = GetAnchorCamera();
        return cam != null && cam.orthographic;
    }

    public bool UsesHalfPixelOffset()
    {
        return halfPixelCorrection;
    }

    // The half-pixel shift: only on the listed players, and there only below shader level 40
    // or on a device whose version text names the listed interface.
    public static bool NeedsHalfPixelCorrection(int platform, int shaderLevel, string deviceVersion)
    {
        if (Array.IndexOf(s_HalfPixelPlatforms, platform) < 0)
            return false;
        if (shaderLevel < 40)
            return true;
        return deviceVersion != null && deviceVersion.Contains(kHalfPixelDevice);
    }
}
