using VexelEngine;

// The panel's clipping: the clip modes, region, offset and softness, culling and visibility,
// and the constraint of a target within the clip area.
public partial class UIPanel
{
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
