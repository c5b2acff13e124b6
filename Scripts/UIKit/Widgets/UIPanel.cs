using System;
using VexelEngine;

// The component that draws the widgets below it (those whose nearest panel is this one),
// kept sorted by depth and grouped into draw batches: consecutive widgets sharing material,
// texture and shader share one batch. All enabled panels are updated together once a frame by
// whichever panel's LateUpdate runs first; the same pass hands out render queues in panel-depth
// order. A clipping panel culls, and with SoftClip also clips in the shader, everything outside
// its clip region.
public class UIPanel : UIRectBase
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

    // ---- Widgets ----

    public void AddWidget(UIWidget widget)
    {
        refreshScroll = true;
        if (widgets.count == 0)
        {
            widgets.Add(widget);
        }
        else if (sortWidgets)
        {
            widgets.Add(widget);
            SortWidgets();
        }
        else if (UIWidget.CompareByDepth(widget, widgets.items[0]) == -1)
        {
            widgets.Insert(0, widget);
        }
        else
        {
            int i = widgets.count;
            while (i > 0 && UIWidget.CompareByDepth(widgets.items[i - 1], widget) == 1)
                --i;
            widgets.Insert(i, widget);
        }
        AttachToBatch(widget);
    }

    public void RemoveWidget(UIWidget widget)
    {
        if (!widgets.Remove(widget) || widget.drawBatch == null)
            return;
        UIDrawBatch batch = widget.drawBatch;
        int d = widget.depth;
        if (d == batch.firstDepth || d == batch.lastDepth)
            rebuildAll = true;
        batch.dirty = true;
        widget.drawBatch = null;
    }

    // The batch whose depth range holds the widget when its material and texture match;
    // otherwise a full regroup is requested. Null as well for an invisible widget.
    public UIDrawBatch AttachToBatch(UIWidget widget)
    {
        int d = widget.depth;
        for (int i = 0; i < drawCalls.count; ++i)
        {
            UIDrawBatch batch = drawCalls.items[i];
            int low = i == 0 ? int.MinValue : drawCalls.items[i - 1].lastDepth + 1;
            int high = i + 1 == drawCalls.count ? int.MaxValue : drawCalls.items[i + 1].firstDepth - 1;
            if (d < low || d > high)
                continue;
            if (batch.GetBaseMaterial() == widget.GetMaterial() && batch.GetMainTexture() == widget.GetMainTexture())
            {
                if (!widget.IsVisible())
                    return null;
                widget.drawBatch = batch;
                if (widget.HasVertices())
                    batch.dirty = true;
                return batch;
            }
            break;
        }
        rebuildAll = true;
        return null;
    }

    // ---- The pass over all panels ----

    protected virtual void LateUpdate()
    {
        int frame = Time.frameCount;
        if (s_LastFrame == frame)
            return;
        s_LastFrame = frame;
        for (int i = 0; i < list.count; ++i)
            list.items[i].UpdatePanel(frame);
        int queue = 3000;
        for (int i = 0; i < list.count; ++i)
        {
            UIPanel p = list.items[i];
            if (p.renderQueueMode == PanelQueueMode.SequentialQueue)
            {
                p.startingRenderQueue = queue;
                p.PlaceBatches();
                queue += p.drawCalls.count;
            }
            else if (p.renderQueueMode == PanelQueueMode.FromStartQueue)
            {
                p.PlaceBatches();
                if (p.drawCalls.count > 0)
                    queue = Math.Max(queue, p.startingRenderQueue + p.drawCalls.count);
            }
            else
            {
                p.PlaceBatches();
                if (p.drawCalls.count > 0)
                    queue = Math.Max(queue, p.startingRenderQueue + 1);
            }
        }
    }

    public virtual void UpdatePanel(int frame)
    {
        lastUpdateTime = UIRealClock.GetTime();
        UpdateSpaceMatrix(frame);
        softClipCount = CountClippingAncestors();
        SyncLayer();
        UpdateWidgets(frame);
        if (rebuildAll)
        {
            rebuildAll = false;
            RebuildAllBatches();
        }
        else
        {
            for (int i = 0; i < drawCalls.count;)
            {
                UIDrawBatch batch = drawCalls.items[i];
                if (batch.dirty && !RefillBatch(batch))
                {
                    UIDrawBatch.Destroy(batch);
                    drawCalls.RemoveAt(i);
                    continue;
                }
                ++i;
            }
        }
        if (refreshScroll)
        {
            refreshScroll = false;
            UIScrollArea scroll = GetComponent<UIScrollArea>();
            if (scroll != null)
                scroll.RefreshScrollBars();
        }
    }

    void SyncLayer()
    {
        int now = GetCachedGameObject().layer;
        if (now == layer)
            return;
        layer = now;
        UITools.SetLayerRecursive(GetCachedTransform(), now);
        RebindAnchors();
        for (int i = 0; i < drawCalls.count; ++i)
            drawCalls.items[i].gameObject.layer = now;
    }

    public void UpdateWidgets(int frame)
    {
        bool paused = !cullWhileDragging && lastUpdateTime < cullingPausedUntil;
        if (paused != cullingPaused)
        {
            cullingPaused = paused;
            forceVisibilityRefresh = true;
        }
        bool clipped = IsClipped();
        bool changed = false;
        for (int i = 0; i < widgets.count; ++i)
        {
            UIWidget w = widgets.items[i];
            // Without engine calls: a widget that is destroyed or disabled was notified so, and
            // this panel is live.
            if (ReferenceEquals(w, null) || !ReferenceEquals(w.panel, this) || !w.IsEnabledAndActive())
                continue;
            if (w.TrackTransform(frame) || forceVisibilityRefresh)
            {
                bool byAlpha = paused || w.ComputeInheritedAlpha(frame) > 0.001f;
                bool byPanel = true;
                if (!paused && (clipped || w.hideIfOffScreen))
                    byPanel = IsWidgetVisible(w);
                w.SetVisibility(byAlpha, byPanel);
            }
            if (w.RebuildGeometry(frame))
            {
                changed = true;
                if (!rebuildAll)
                {
                    if (w.drawBatch != null)
                        w.drawBatch.dirty = true;
                    else
                        AttachToBatch(w);
                }
            }
        }
        if (changed && onGeometryUpdated != null)
            onGeometryUpdated();
        forceVisibilityRefresh = false;
    }

    // Regroups every widget into new batches.
    public virtual void RebuildAllBatches()
    {
        for (int i = 0; i < drawCalls.count; ++i)
            UIDrawBatch.Destroy(drawCalls.items[i]);
        drawCalls.Clear();
        if (sortWidgets)
            SortWidgets();
        UIDrawBatch current = null;
        Material m0 = null;
        Texture t0 = null;
        Shader s0 = null;
        int count = 0;
        for (int i = 0; i < widgets.count; ++i)
        {
            UIWidget w = widgets.items[i];
            if (w == null)
                continue;
            if (!w.IsVisible() || !w.HasVertices())
            {
                w.drawBatch = null;
                continue;
            }
            Material m = w.GetMaterial();
            Texture t = w.GetMainTexture();
            Shader s = w.GetShader();
            if (m != m0 || t != t0 || s != s0)
            {
                if (current != null && current.vertices.count != 0)
                {
                    CloseBatch(current, count);
                    current = null;
                    count = 0;
                }
                m0 = m;
                t0 = t;
                s0 = s;
            }
            if (m == null && t == null && s == null)
            {
                // Nothing to draw it with: it must not keep a link to a batch released above.
                w.drawBatch = null;
                continue;
            }
            if (current == null)
            {
                current = UIDrawBatch.Create(this, m, t, s);
                current.firstDepth = w.depth;
                current.lastDepth = w.depth;
                current.panel = this;
            }
            else
            {
                current.firstDepth = Math.Min(current.firstDepth, w.depth);
                current.lastDepth = Math.Max(current.lastDepth, w.depth);
            }
            w.drawBatch = current;
            AppendWidget(w, current);
            ++count;
        }
        if (current != null)
        {
            if (current.vertices.count != 0)
                CloseBatch(current, count);
            else
                UIDrawBatch.Destroy(current);
        }
    }

    void AppendWidget(UIWidget w, UIDrawBatch batch)
    {
        if (generateNormals)
            w.AppendGeometryTo(batch.vertices, batch.uvs, batch.colours, batch.normals, batch.tangents);
        else
            w.AppendGeometryTo(batch.vertices, batch.uvs, batch.colours, null, null);
        if (w.onRender != null)
            onRenderChain += w.onRender;
    }

    void CloseBatch(UIDrawBatch batch, int count)
    {
        drawCalls.Add(batch);
        batch.UploadGeometry(count);
        batch.onRender = onRenderChain;
        onRenderChain = null;
    }

    public bool RefillBatch(UIDrawBatch batch)
    {
        if (batch == null)
            return false;
        batch.dirty = false;
        int count = 0;
        for (int i = 0; i < widgets.count;)
        {
            UIWidget w = widgets.items[i];
            if (w == null)
            {
                widgets.RemoveAt(i);
                continue;
            }
            if (w.drawBatch == batch)
            {
                if (w.IsVisible() && w.HasVertices())
                {
                    AppendWidget(w, batch);
                    ++count;
                }
                else
                {
                    w.drawBatch = null;
                }
            }
            ++i;
        }
        if (batch.vertices.count == 0)
        {
            onRenderChain = null;
            return false;
        }
        batch.UploadGeometry(count);
        batch.onRender = onRenderChain;
        onRenderChain = null;
        return true;
    }

    public void PlaceBatches()
    {
        Vector2 screen = UITools.GetScreenSize();
        Vector4 range = Vector4.zero;
        if (clipping != PanelClipMode.NoClip)
        {
            Vector4 r = GetFinalClipRegion();
            range = new Vector4(r.x, r.y, r.z * 0.5f, r.w * 0.5f);
        }
        if (range.z == 0f)
            range.z = screen.x * 0.5f;
        if (range.w == 0f)
            range.w = screen.y * 0.5f;
        if (halfPixelCorrection)
        {
            range.x -= 0.5f;
            range.y += 0.5f;
        }
        batchClipRange = range;
        Transform t = GetCachedTransform();
        Vector3 pos;
        if (UsesOrthographicCamera())
        {
            Transform parent = t.parent;
            pos = parent != null ? parent.TransformPoint(t.localPosition) : t.localPosition;
            pos += GetBatchOffset();
        }
        else
        {
            pos = t.position;
        }
        Quaternion rot = t.rotation;
        Vector3 scale = t.lossyScale;
        bool onScreen = alwaysOnScreen && (clipping == PanelClipMode.NoClip || clipping == PanelClipMode.ConstrainOnly);
        for (int i = 0; i < drawCalls.count; ++i)
        {
            UIDrawBatch batch = drawCalls.items[i];
            Transform bt = batch.GetCachedTransform();
            bt.position = pos;
            bt.rotation = rot;
            bt.localScale = scale;
            batch.SetRenderQueue(renderQueueMode == PanelQueueMode.FixedQueue ? startingRenderQueue : startingRenderQueue + i);
            batch.alwaysOnScreen = onScreen;
            batch.SetSortingOrder(sortingOrder);
        }
    }

    // ---- Clipping ----

    public PanelClipMode GetClipping()
    {
        return clipping;
    }

    public void SetClipping(PanelClipMode mode)
    {
        if (clipping == mode)
            return;
        forceVisibilityRefresh = true;
        clipping = mode;
        matrixFrame = -1;
    }

    public Vector2 GetClipOffset()
    {
        return clipOffset;
    }

    public void SetClipOffset(Vector2 value)
    {
        if (Mathf.Abs(clipOffset.x - value.x) <= 0.001f && Mathf.Abs(clipOffset.y - value.y) <= 0.001f)
            return;
        clipOffset = value;
        InvalidateClip();
        if (onClipMove != null)
            onClipMove(this);
    }

    public Vector4 GetClipRegion()
    {
        return clipRegion;
    }

    public void SetClipRegion(Vector4 value)
    {
        if (Mathf.Abs(value.x - clipRegion.x) <= 0.001f && Mathf.Abs(value.y - clipRegion.y) <= 0.001f &&
            Mathf.Abs(value.z - clipRegion.z) <= 0.001f && Mathf.Abs(value.w - clipRegion.w) <= 0.001f)
            return;
        forceVisibilityRefresh = true;
        PauseCulling();
        clipRegion = value;
        matrixFrame = -1;
        UIScrollArea scroll = GetComponent<UIScrollArea>();
        if (scroll != null)
            scroll.OnScrollBarChanged();
        if (onClipMove != null)
            onClipMove(this);
    }

    public Vector2 GetClipSoftness()
    {
        return clipSoftness;
    }

    public void SetClipSoftness(Vector2 value)
    {
        if (clipSoftness != value)
            clipSoftness = value;
    }

    void PauseCulling()
    {
        cullingPausedUntil = cullingPausedUntil != 0f ? UIRealClock.GetTime() + 0.15f : 0.001f;
    }

    // After the clip moved: visibility is recomputed, culling pauses for a moment (not on the
    // first change), and the panels nested directly below follow.
    public void InvalidateClip()
    {
        forceVisibilityRefresh = true;
        matrixFrame = -1;
        PauseCulling();
        for (int i = 0; i < list.count; ++i)
        {
            UIPanel p = list.items[i];
            if (p != this && p.parentPanel == this)
                p.InvalidateClip();
        }
    }

    public Vector2 GetViewSize()
    {
        if (clipping != PanelClipMode.NoClip)
            return new Vector2(clipRegion.z, clipRegion.w);
        return UITools.GetScreenSize();
    }

    public float GetViewWidth()
    {
        return GetViewSize().x;
    }

    public float GetViewHeight()
    {
        return GetViewSize().y;
    }

    public Vector2 GetWindowSize()
    {
        Vector2 size = UITools.GetScreenSize();
        UIScreenRoot root = GetScreenRoot();
        if (root != null)
            size *= root.GetPixelSizeAdjustmentFor(UIRounding.HalfToEven(size.y));
        return size;
    }

    public Vector4 GetFinalClipRegion()
    {
        if (clipping != PanelClipMode.NoClip)
        {
            Vector2 view = GetViewSize();
            return new Vector4(clipRegion.x + clipOffset.x, clipRegion.y + clipOffset.y, view.x, view.y);
        }
        Vector2 screen = UITools.GetScreenSize();
        return new Vector4(0f, 0f, screen.x, screen.y);
    }

    public int CountClippingAncestors()
    {
        int n = 0;
        for (UIPanel p = this; p != null; p = p.parentPanel)
        {
            if (p.clipping == PanelClipMode.SoftClip)
                ++n;
        }
        return n;
    }

    public bool IsClipped()
    {
        return CountClippingAncestors() > 0;
    }

    // The widgets' name for IsClipped.
    public bool IsClippedInTree()
    {
        return IsClipped();
    }

    public bool HasSoftClip()
    {
        return clipping == PanelClipMode.SoftClip;
    }

    bool CullsOutside()
    {
        return clipping != PanelClipMode.NoClip && clipping != PanelClipMode.ConstrainOnly;
    }

    public void UpdateSpaceMatrix(int frame)
    {
        if (matrixFrame == frame)
            return;
        matrixFrame = frame;
        worldToLocal = GetCachedTransform().worldToLocalMatrix;
        Vector2 half = GetViewSize() * 0.5f;
        float cx = clipRegion.x + clipOffset.x, cy = clipRegion.y + clipOffset.y;
        clipMin = new Vector2(cx - half.x, cy - half.y);
        clipMax = new Vector2(cx + half.x, cy + half.y);
    }

    public bool IsRectVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        UpdateSpaceMatrix(Time.frameCount);
        a = worldToLocal.MultiplyPoint3x4(a);
        b = worldToLocal.MultiplyPoint3x4(b);
        c = worldToLocal.MultiplyPoint3x4(c);
        d = worldToLocal.MultiplyPoint3x4(d);
        float minX = Mathf.Min(Mathf.Min(a.x, b.x), Mathf.Min(c.x, d.x));
        float maxX = Mathf.Max(Mathf.Max(a.x, b.x), Mathf.Max(c.x, d.x));
        float minY = Mathf.Min(Mathf.Min(a.y, b.y), Mathf.Min(c.y, d.y));
        float maxY = Mathf.Max(Mathf.Max(a.y, b.y), Mathf.Max(c.y, d.y));
        return !(maxX < clipMin.x || maxY < clipMin.y || minX > clipMax.x || minY > clipMax.y);
    }

    public bool IsPointVisible(Vector3 world)
    {
        if (alpha < 0.001f)
            return false;
        if (!CullsOutside())
            return true;
        UpdateSpaceMatrix(Time.frameCount);
        Vector3 p = worldToLocal.MultiplyPoint3x4(world);
        return p.x >= clipMin.x && p.y >= clipMin.y && p.x <= clipMax.x && p.y <= clipMax.y;
    }

    // Whether the widget lies inside this panel's clip area and those of the panels above.
    public bool IsWidgetVisible(UIWidget widget)
    {
        Vector3[] corners = null;
        for (UIPanel p = this; p != null; p = p.parentPanel)
        {
            if (!p.CullsOutside() && !widget.hideIfOffScreen)
                continue;
            if (corners == null)
                corners = widget.GetWorldCorners();
            if (!p.IsRectVisible(corners[0], corners[1], corners[2], corners[3]))
                return false;
        }
        return true;
    }

    public bool Covers(UIWidget widget)
    {
        if (widget == null || widget.panel == null)
            return false;
        for (UIPanel p = this; p != null; p = p.parentPanel)
        {
            if (p == widget.panel)
                return true;
            if (!p.IsClipped())
                return false;
        }
        return false;
    }

    // ---- Corners and sides ----

    void ClipEdges(out float x0, out float y0, out float x1, out float y1)
    {
        x0 = clipOffset.x + clipRegion.x - clipRegion.z * 0.5f;
        y0 = clipOffset.y + clipRegion.y - clipRegion.w * 0.5f;
        x1 = x0 + clipRegion.z;
        y1 = y0 + clipRegion.w;
    }

    // Bottom-left, top-left, top-right, bottom-right; the array is reused by every call.
    public override Vector3[] GetWorldCorners()
    {
        Transform t = GetCachedTransform();
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            m_Corners[0] = t.TransformPoint(x0, y0, 0f);
            m_Corners[1] = t.TransformPoint(x0, y1, 0f);
            m_Corners[2] = t.TransformPoint(x1, y1, 0f);
            m_Corners[3] = t.TransformPoint(x1, y0, 0f);
            return m_Corners;
        }
        Camera cam = GetAnchorCamera();
        if (cam != null)
        {
            Vector3[] view = UITools.GetCameraCorners(cam, GetCameraPlaneDistance());
            for (int i = 0; i < 4; ++i)
                m_Corners[i] = view[i];
            return m_Corners;
        }
        Vector2 size = GetViewSize();
        float w = size.x * 0.5f, h = size.y * 0.5f;
        Vector3 shift = anchorOffset ? t.position : Vector3.zero;
        m_Corners[0] = new Vector3(-w, -h, 0f) + shift;
        m_Corners[1] = new Vector3(-w, h, 0f) + shift;
        m_Corners[2] = new Vector3(w, h, 0f) + shift;
        m_Corners[3] = new Vector3(w, -h, 0f) + shift;
        return m_Corners;
    }

    public override Vector3[] GetLocalCorners()
    {
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            m_Corners[0] = new Vector3(x0, y0, 0f);
            m_Corners[1] = new Vector3(x0, y1, 0f);
            m_Corners[2] = new Vector3(x1, y1, 0f);
            m_Corners[3] = new Vector3(x1, y0, 0f);
            return m_Corners;
        }
        Vector3[] corners = GetWorldCorners();
        Transform t = GetCachedTransform();
        for (int i = 0; i < 4; ++i)
            corners[i] = t.InverseTransformPoint(corners[i]);
        return corners;
    }

    public override Vector3[] GetSideMidpoints(Transform relativeTo)
    {
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            Transform t = GetCachedTransform();
            s_Sides[0] = t.TransformPoint(x0, cy, 0f);
            s_Sides[1] = t.TransformPoint(cx, y1, 0f);
            s_Sides[2] = t.TransformPoint(x1, cy, 0f);
            s_Sides[3] = t.TransformPoint(cx, y0, 0f);
            if (relativeTo != null)
                for (int i = 0; i < 4; ++i)
                    s_Sides[i] = relativeTo.InverseTransformPoint(s_Sides[i]);
            return s_Sides;
        }
        Camera cam = GetAnchorCamera();
        if (cam != null && anchorOffset)
        {
            Vector3[] sides = UITools.GetCameraSides(cam, GetCameraPlaneDistance());
            Vector3 pos = GetCachedTransform().position;
            for (int i = 0; i < 4; ++i)
            {
                s_Sides[i] = sides[i] + pos;
                if (relativeTo != null)
                    s_Sides[i] = relativeTo.InverseTransformPoint(s_Sides[i]);
            }
            return s_Sides;
        }
        return base.GetSideMidpoints(relativeTo);
    }

    // ---- Placement and anchoring ----

    public override void PlaceRect(float x, float y, float width, float height)
    {
        int w = Math.Max(2, UIRounding.DropLowestBit(Mathf.FloorToInt(width + 0.5f)));
        int h = Math.Max(2, UIRounding.DropLowestBit(Mathf.FloorToInt(height + 0.5f)));
        SetClipRegion(new Vector4(Mathf.FloorToInt(x + 0.5f), Mathf.FloorToInt(y + 0.5f), w, h));
        if (!IsAnchored())
            return;
        Transform parent = GetCachedTransform().parent;
        if (leftAnchor.target != null)
            leftAnchor.SetFromHorizontal(parent, x);
        if (rightAnchor.target != null)
            rightAnchor.SetFromHorizontal(parent, x + width);
        if (bottomAnchor.target != null)
            bottomAnchor.SetFromVertical(parent, y);
        if (topAnchor.target != null)
            topAnchor.SetFromVertical(parent, y + height);
    }

    protected override void ApplyAnchors()
    {
        if (clipping == PanelClipMode.NoClip)
            return;
        Transform t = GetCachedTransform();
        Transform parent = t.parent;
        Vector3 pos = t.localPosition;
        Vector2 view = GetViewSize();
        float lt, bt, rt, tt;
        if (leftAnchor.target != null && leftAnchor.target == bottomAnchor.target &&
            leftAnchor.target == rightAnchor.target && leftAnchor.target == topAnchor.target &&
            leftAnchor.GetTargetSides(parent) != null)
        {
            Vector3[] sides = leftAnchor.GetTargetSides(parent);
            lt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, leftAnchor.relative) + leftAnchor.absolute;
            rt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, rightAnchor.relative) + rightAnchor.absolute;
            bt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, bottomAnchor.relative) + bottomAnchor.absolute;
            tt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, topAnchor.relative) + topAnchor.absolute;
        }
        else
        {
            lt = leftAnchor.target != null ? Edge(leftAnchor, parent, true)
                                           : clipRegion.x - view.x * 0.5f + pos.x + clipOffset.x;
            rt = rightAnchor.target != null ? Edge(rightAnchor, parent, true)
                                            : clipRegion.x + view.x * 0.5f + pos.x + clipOffset.x;
            bt = bottomAnchor.target != null ? Edge(bottomAnchor, parent, false)
                                             : clipRegion.y - view.y * 0.5f + pos.y + clipOffset.y;
            tt = topAnchor.target != null ? Edge(topAnchor, parent, false)
                                          : clipRegion.y + view.y * 0.5f + pos.y + clipOffset.y;
        }
        lt -= pos.x + clipOffset.x;
        rt -= pos.x + clipOffset.x;
        bt -= pos.y + clipOffset.y;
        tt -= pos.y + clipOffset.y;
        float w = Mathf.Max(rt - lt, Mathf.Max(2f, clipSoftness.x));
        float h = Mathf.Max(tt - bt, Mathf.Max(2f, clipSoftness.y));
        SetClipRegion(new Vector4(Mathf.Lerp(lt, rt, 0.5f), Mathf.Lerp(bt, tt, 0.5f), w, h));
    }

    float Edge(UIRectAnchor anchor, Transform parent, bool horizontal)
    {
        Vector3[] sides = anchor.GetTargetSides(parent);
        if (sides != null)
            return horizontal ? UIMath.LerpUnclamped(sides[0].x, sides[2].x, anchor.relative) + anchor.absolute
                              : UIMath.LerpUnclamped(sides[3].y, sides[1].y, anchor.relative) + anchor.absolute;
        Vector3 p = GetAnchorLocalPosition(anchor, parent);
        return (horizontal ? p.x : p.y) + anchor.absolute;
    }

    // With the half-pixel correction under an orthographic anchor camera: the shift of one
    // texel, in world units.
    public Vector3 GetBatchOffset()
    {
        Camera cam = GetAnchorCamera();
        if (!halfPixelCorrection || cam == null || !cam.orthographic)
            return Vector3.zero;
        float m = 1f / GetWindowSize().y / cam.orthographicSize;
        return new Vector3(-m, m, 0f);
    }

    // ---- Constraint ----

    public virtual Vector3 GetConstrainOffset(Vector2 min, Vector2 max)
    {
        Vector4 r = GetFinalClipRegion();
        float hx = r.z * 0.5f, hy = r.w * 0.5f;
        Vector2 areaMin = new Vector2(r.x - hx, r.y - hy);
        Vector2 areaMax = new Vector2(r.x + hx, r.y + hy);
        if (softBorderPadding && clipping == PanelClipMode.SoftClip)
        {
            areaMin += clipSoftness;
            areaMax -= clipSoftness;
        }
        Vector2 offset = UIMath.GetConstrainOffset(min, max, areaMin, areaMax);
        return new Vector3(offset.x, offset.y, 0f);
    }

    public bool ConstrainToClip(Transform target, ref Bounds bounds, bool immediate)
    {
        if (target == null)
            return false;
        Vector3 offset = GetConstrainOffset(bounds.min, bounds.max);
        if (offset.sqrMagnitude == 0f)
            return false;
        if (immediate)
        {
            target.localPosition += offset;
            bounds.center += offset;
            UISizeAnimator mover = target.GetComponent<UISizeAnimator>();
            if (mover != null)
                mover.enabled = false;
            return true;
        }
        UISizeAnimator spring = UISizeAnimator.Begin(target.gameObject, target.localPosition + offset, 13f);
        spring.ignoreTimeScale = true;
        spring.worldSpace = false;
        return true;
    }

    public bool ConstrainTarget(Transform target, bool immediate)
    {
        if (target == null)
            return false;
        Bounds bounds = UIMath.GetWidgetBoundsRelative(GetCachedTransform(), target);
        return ConstrainToClip(target, ref bounds, immediate);
    }
}
