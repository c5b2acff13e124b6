using System;
using VexelEngine;

// The panel's widgets and draw batches: the widget list, the pass over all panels once a
// frame, the regrouping into batches and their refills and placing.
public partial class UIPanel
{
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
}
