using System;
using VexelEngine;
using Object = VexelEngine.Object;

// The base of the kit's drawable elements: a rectangle of whole pixels around its pivot, with
// a colour, a depth among the widgets of the panel that draws it, and its geometry in its own
// space and in the panel's. A concrete widget fills the quads and names its material; the
// panel asks each widget once a frame whether it moved (TrackTransform) and whether its
// geometry must be copied again (RebuildGeometry). Main thread only.
public class UIWidget : UIRectBase
{
    public delegate void ChangeCallback();
    // Called by a concrete widget right after it appended its quads from firstVertex on.
    public delegate void FillCallback(UIWidget widget, int firstVertex, BetterList<Vector3> vertices,
                                      BetterList<Vector2> uvs, BetterList<Color32> colours);
    // Whether a hit at the world position counts.
    public delegate bool HitCheck(Vector3 worldPosition);

    public ChangeCallback onChange;
    public FillCallback onPostFill;
    public HitCheck hitCheck;
    public UIPanel panel;
    // The panel's draw batch that holds this widget's geometry, or null.
    public UIDrawBatch drawBatch;
    // Runs before the batch holding the widget is drawn, with the batch's material.
    public System.Action<Material> onRender;
    public UIMeshBuffers geometry = new UIMeshBuffers();
    public Color color = Color.white;
    public UIPivot pivot = UIPivot.Center;
    public int width = 100;
    public int height = 100;
    public int depth;
    // Refit the object's box collider whenever the size, pivot or draw area changes.
    public bool autoResizeCollider;
    // Hidden outside the panel's clip area, and when a single anchor target lies behind the
    // anchor camera.
    public bool hideIfOffScreen;
    public AspectRule aspectRule = AspectRule.Free;
    public float aspectRatio = 1f;
    // RebuildGeometry clears and refills the geometry.
    public bool fillGeometry = true;
    // The part of the rectangle that is drawn: x0, y0, x1, y1 as fractions of it.
    public Vector4 drawArea = new Vector4(0f, 0f, 1f, 1f);

    readonly Vector3[] m_Corners = new Vector3[4];
    // False in edit mode, where a change rebuilds the panel's batches at once.
    bool m_Playing = true;
    Matrix4x4 m_LocalToPanel;
    bool m_VisibleByAlpha = true;
    bool m_VisibleByPanel = true;
    bool m_AnchorVisible = true;
    float m_LastAlpha;
    // The panel-space position changed since the geometry was last transformed.
    bool m_Moved;
    int m_AlphaFrame = -1;
    int m_MatrixFrame = -1;
    Vector3 m_LastCorner0;
    Vector3 m_LastCorner2;

    const float kVisibleAlpha = 0.001f;

    // ---- Size, pivot and depth ----

    public int GetWidth()
    {
        return width;
    }

    public int GetHeight()
    {
        return height;
    }

    public int GetDepth()
    {
        return depth;
    }

    public UIPivot GetPivot()
    {
        return pivot;
    }

    public UIPivot GetRawPivot()
    {
        return pivot;
    }

    public Color GetColor()
    {
        return color;
    }

    public Vector4 GetDrawArea()
    {
        return drawArea;
    }

    public Vector2 GetUnitScale()
    {
        return Vector2.one;
    }

    public Vector2 GetPivotOffset()
    {
        return UIMath.PivotToOffset(pivot);
    }

    public virtual int GetMinWidth()
    {
        return 2;
    }

    public virtual int GetMinHeight()
    {
        return 2;
    }

    // An anchored side moves its edges, so the anchors keep describing the rectangle.
    public void SetWidth(int value)
    {
        value = Math.Max(value, GetMinWidth());
        if (value == width || aspectRule == AspectRule.FromHeight)
            return;
        if (!HasHorizontalAnchor())
        {
            SetSize(value, height);
            return;
        }
        int grow = value - width;
        if (leftAnchor.target != null && rightAnchor.target != null)
        {
            float column = GetPivotOffset().x;
            if (column == 0f)
                UIMath.MoveWidgetEdgesDefault(this, 0f, 0f, grow, 0f);
            else if (column == 1f)
                UIMath.MoveWidgetEdgesDefault(this, -grow, 0f, 0f, 0f);
            else
                MoveBothEdges(grow, true);
        }
        else if (leftAnchor.target != null)
            UIMath.MoveWidgetEdgesDefault(this, 0f, 0f, grow, 0f);
        else
            UIMath.MoveWidgetEdgesDefault(this, -grow, 0f, 0f, 0f);
    }

    public void SetHeight(int value)
    {
        value = Math.Max(value, GetMinHeight());
        if (value == height || aspectRule == AspectRule.FromWidth)
            return;
        if (!HasVerticalAnchor())
        {
            SetSize(width, value);
            return;
        }
        int grow = value - height;
        if (bottomAnchor.target != null && topAnchor.target != null)
        {
            float row = GetPivotOffset().y;
            if (row == 0f)
                UIMath.MoveWidgetEdgesDefault(this, 0f, 0f, 0f, grow);
            else if (row == 1f)
                UIMath.MoveWidgetEdgesDefault(this, 0f, -grow, 0f, 0f);
            else
                MoveBothEdges(grow, false);
        }
        else if (bottomAnchor.target != null)
            UIMath.MoveWidgetEdgesDefault(this, 0f, 0f, 0f, grow);
        else
            UIMath.MoveWidgetEdgesDefault(this, 0f, -grow, 0f, 0f);
    }

    // A centred pivot grows both edges by half the even part of the difference; the odd pixel
    // is dropped.
    void MoveBothEdges(int grow, bool horizontal)
    {
        int even = grow - grow % 2;
        if (even == 0)
            return;
        float half = even / 2;
        if (horizontal)
            UIMath.MoveWidgetEdgesDefault(this, -half, 0f, half, 0f);
        else
            UIMath.MoveWidgetEdgesDefault(this, 0f, -half, 0f, half);
    }

    // Both sizes are raised to the minimums before they are stored, so the ratio of a Free
    // widget stays finite.
    public void SetSize(int w, int h)
    {
        w = Math.Max(w, GetMinWidth());
        h = Math.Max(h, GetMinHeight());
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        if (aspectRule == AspectRule.FromWidth)
            height = UIRounding.HalfToEven(width / aspectRatio);
        else if (aspectRule == AspectRule.FromHeight)
            width = UIRounding.HalfToEven(height * aspectRatio);
        else
            aspectRatio = (float)width / height;
        m_Moved = true;
        if (autoResizeCollider)
            ResizeCollider();
        MarkChanged();
    }

    // Stores the sizes the edge moves computed, without the setters' anchor handling.
    public void SetDimensions(int w, int h)
    {
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        m_Moved = true;
        if (autoResizeCollider)
            ResizeCollider();
        MarkChanged();
    }

    public void SetRawPivot(UIPivot value)
    {
        if (pivot == value)
            return;
        pivot = value;
        if (autoResizeCollider)
            ResizeCollider();
        MarkChanged();
    }

    // Keeps the rectangle where it is on screen: the transform moves by what the pivot moved
    // the first corner, then lands on whole pixels.
    public void SetPivot(UIPivot value)
    {
        if (pivot == value)
            return;
        Vector3 before = GetWorldCorners()[0];
        pivot = value;
        m_Changed = true;
        Vector3 after = GetWorldCorners()[0];
        Transform t = GetCachedTransform();
        Vector3 position = t.position;
        position.x += before.x - after.x;
        position.y += before.y - after.y;
        t.position = position;
        Vector3 local = t.localPosition;
        local.x = UIRounding.HalfToEven(local.x);
        local.y = UIRounding.HalfToEven(local.y);
        t.localPosition = local;
    }

    public void SetDrawArea(Vector4 value)
    {
        if (drawArea == value)
            return;
        drawArea = value;
        if (autoResizeCollider)
            ResizeCollider();
        MarkChanged();
    }

    public void SetDepth(int value)
    {
        if (depth == value)
            return;
        if (panel != null)
            panel.RemoveWidget(this);
        depth = value;
        if (panel == null)
            return;
        panel.AddWidget(this);
        if (!m_Playing)
        {
            panel.SortWidgets();
            panel.RebuildAllBatches();
        }
    }

    // The order among all widgets: the depth plus 1000 times the panel's depth, the depth
    // alone without a panel.
    public int GetHitDepth()
    {
        if (panel == null)
            EnsurePanel();
        return panel != null ? depth + 1000 * panel.depth : depth;
    }

    // ---- Corners and bounds ----

    // The corners in the widget's space at z 0: bottom-left, top-left, top-right,
    // bottom-right. The array is reused by every corner and side query.
    public override Vector3[] GetLocalCorners()
    {
        Vector2 offset = GetPivotOffset();
        float x0 = -offset.x * width, y0 = -offset.y * height;
        float x1 = x0 + width, y1 = y0 + height;
        m_Corners[0] = new Vector3(x0, y0, 0f);
        m_Corners[1] = new Vector3(x0, y1, 0f);
        m_Corners[2] = new Vector3(x1, y1, 0f);
        m_Corners[3] = new Vector3(x1, y0, 0f);
        return m_Corners;
    }

    // The local corners in world space, in the same reused array.
    public override Vector3[] GetWorldCorners()
    {
        return GetWorldCornersThrough(GetCachedTransform());
    }

    // GetWorldCorners for a caller that already holds the widget's transform (own, which
    // must be it).
    internal Vector3[] GetWorldCornersThrough(Transform own)
    {
        Vector3[] corners = GetLocalCorners();
        Matrix4x4 toWorld = own.localToWorldMatrix;
        for (int i = 0; i < 4; ++i)
            corners[i] = toWorld.MultiplyPoint3x4(corners[i]);
        return corners;
    }

    // Left, top, right, bottom midpoints of the rectangle in world space, or in relativeTo's.
    public override Vector3[] GetSideMidpoints(Transform relativeTo)
    {
        Vector3[] c = GetWorldCorners();
        Vector3 left = Vector3.Lerp(c[0], c[1], 0.5f), top = Vector3.Lerp(c[1], c[2], 0.5f);
        Vector3 right = Vector3.Lerp(c[2], c[3], 0.5f), bottom = Vector3.Lerp(c[0], c[3], 0.5f);
        c[0] = left;
        c[1] = top;
        c[2] = right;
        c[3] = bottom;
        if (relativeTo != null)
            for (int i = 0; i < 4; ++i)
                c[i] = relativeTo.InverseTransformPoint(c[i]);
        return c;
    }

    public virtual Vector2 GetLocalSize()
    {
        Vector3[] c = GetLocalCorners();
        return new Vector2(c[2].x - c[0].x, c[2].y - c[0].y);
    }

    public Vector3 GetLocalCenter()
    {
        Vector3[] c = GetLocalCorners();
        return Vector3.Lerp(c[0], c[2], 0.5f);
    }

    public Vector3 GetWorldCenter()
    {
        return GetCachedTransform().TransformPoint(GetLocalCenter());
    }

    // The drawn part of the rectangle: left, bottom, right, top in the widget's space.
    public virtual Vector4 GetDrawingArea()
    {
        Vector2 offset = GetPivotOffset();
        float x0 = -offset.x * width, y0 = -offset.y * height;
        float x1 = x0 + width, y1 = y0 + height;
        return new Vector4(drawArea.x == 0f ? x0 : Mathf.Lerp(x0, x1, drawArea.x),
                           drawArea.y == 0f ? y0 : Mathf.Lerp(y0, y1, drawArea.y),
                           drawArea.z == 1f ? x1 : Mathf.Lerp(x0, x1, drawArea.z),
                           drawArea.w == 1f ? y1 : Mathf.Lerp(y0, y1, drawArea.w));
    }

    public Bounds GetBounds()
    {
        Vector3[] c = GetLocalCorners();
        return BoundsOf(c);
    }

    public Bounds GetBoundsRelativeTo(Transform relativeTo)
    {
        if (relativeTo == null)
            return GetBounds();
        Vector3[] c = GetWorldCorners();
        Matrix4x4 toLocal = relativeTo.worldToLocalMatrix;
        for (int i = 0; i < 4; ++i)
            c[i] = toLocal.MultiplyPoint3x4(c[i]);
        return BoundsOf(c);
    }

    static Bounds BoundsOf(Vector3[] corners)
    {
        Bounds bounds = new Bounds(corners[0], Vector3.zero);
        for (int i = 1; i < 4; ++i)
            bounds.Encapsulate(corners[i]);
        return bounds;
    }

    // ---- Colour and alpha ----

    public void SetColor(Color value)
    {
        if (color == value)
            return;
        bool alphaChanged = color.a != value.a;
        color = value;
        Refresh(alphaChanged);
    }

    public override void SetAlpha(float value)
    {
        if (color.a == value)
            return;
        color.a = value;
        Refresh(true);
    }

    public override float GetAlpha()
    {
        return color.a;
    }

    public override float GetFinalAlpha(int frame)
    {
        if (frame != m_AlphaFrame)
        {
            m_AlphaFrame = frame;
            RecomputeFinalAlpha(frame);
        }
        return m_FinalAlpha;
    }

    public float ComputeInheritedAlpha(int frame)
    {
        UIRectBase parent = GetParentRect();
        return parent != null ? color.a * parent.GetFinalAlpha(frame) : color.a;
    }

    public void RecomputeFinalAlpha(int frame)
    {
        m_FinalAlpha = m_VisibleByAlpha && m_AnchorVisible ? ComputeInheritedAlpha(frame) : 0f;
    }

    // Whether either flag changed.
    public bool SetVisibility(bool byAlpha, bool byPanel)
    {
        if (m_VisibleByAlpha == byAlpha && m_VisibleByPanel == byPanel)
            return false;
        m_Changed = true;
        m_VisibleByAlpha = byAlpha;
        m_VisibleByPanel = byPanel;
        return true;
    }

    public bool IsVisible()
    {
        return m_VisibleByAlpha && m_VisibleByPanel && m_AnchorVisible && m_FinalAlpha > kVisibleAlpha &&
               UITools.IsBehaviourActive(this);
    }

    public override void Refresh(bool includeChildren)
    {
        m_Changed = true;
        m_AlphaFrame = -1;
        if (panel != null)
        {
            bool byPanel = hideIfOffScreen || panel.IsClippedInTree() ? panel.IsWidgetVisible(this) : true;
            int frame = Time.frameCount;
            SetVisibility(ComputeInheritedAlpha(frame) > kVisibleAlpha, byPanel);
            RecomputeFinalAlpha(frame);
        }
        if (includeChildren)
            base.Refresh(true);
    }

    // ---- Material, texture, shader and geometry of a concrete widget ----

    public virtual Material GetMaterial()
    {
        return null;
    }

    public virtual void SetMaterial(Material value)
    {
        throw NotImplemented();
    }

    public virtual Texture GetMainTexture()
    {
        Material material = GetMaterial();
        return material != null ? material.mainTexture : null;
    }

    public virtual void SetMainTexture(Texture value)
    {
        throw NotImplemented();
    }

    public virtual Shader GetShader()
    {
        Material material = GetMaterial();
        return material != null ? material.shader : null;
    }

    public virtual void SetShader(Shader value)
    {
        throw NotImplemented();
    }

    NotImplementedException NotImplemented()
    {
        return new NotImplementedException(GetType().Name + UIKitTexts.WidgetSetterNotImplemented);
    }

    // Appends quads: four vertices each, one uv and one colour per vertex, in local units.
    public virtual void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                     BetterList<Color32> colours)
    {
    }

    public virtual void SetBorder(float left, float bottom, float right, float top) { }

    public virtual Vector4 GetBorder()
    {
        return Vector4.zero;
    }

    public bool HasVertices()
    {
        return geometry != null && geometry.HasVertices();
    }

    // ---- Change tracking ----

    public virtual void MarkChanged()
    {
        if (!UITools.IsBehaviourActive(this))
            return;
        m_Changed = true;
        if (panel != null && enabled && GetCachedGameObject().activeInHierarchy && !m_Playing)
        {
            MarkBatchDirty();
            MatchPanelLayer();
        }
    }

    public void MarkBatchDirty()
    {
        if (drawBatch != null)
            drawBatch.dirty = true;
        else if (IsVisible() && HasVertices())
            EnsurePanel();
    }

    // Whether the widget moved or changed since its geometry was last built. A transform
    // that reports no change costs one engine call.
    public bool TrackTransform(int frame)
    {
        if (!m_Moved && !panel.widgetsAreStatic)
        {
            Transform t = GetCachedTransform();
            if (t.hasChanged)
            {
                t.hasChanged = false;
                ComputeLocalToPanel(frame);
                Vector2 offset = GetPivotOffset();
                float x0 = -offset.x * width, y0 = -offset.y * height;
                Vector3 c0 = m_LocalToPanel.MultiplyPoint3x4(new Vector3(x0, y0, 0f));
                Vector3 c2 = m_LocalToPanel.MultiplyPoint3x4(new Vector3(x0 + width, y0 + height, 0f));
                if ((c0 - m_LastCorner0).sqrMagnitude > 0.000001f || (c2 - m_LastCorner2).sqrMagnitude > 0.000001f)
                {
                    m_Moved = true;
                    m_LastCorner0 = c0;
                    m_LastCorner2 = c2;
                }
            }
        }
        if (m_Moved && onChange != null)
            onChange();
        return m_Moved || m_Changed;
    }

    void ComputeLocalToPanel(int frame)
    {
        m_LocalToPanel = panel.GetCachedTransform().worldToLocalMatrix * GetCachedTransform().localToWorldMatrix;
        m_MatrixFrame = frame;
    }

    // Whether the panel must copy the geometry again. A refill whose uv or colour count
    // differs from its vertex count is dropped with an error, so no stale entries are drawn.
    public bool RebuildGeometry(int frame)
    {
        float alpha = GetFinalAlpha(frame);
        if (m_VisibleByAlpha && m_LastAlpha != alpha)
            m_Changed = true;
        m_LastAlpha = alpha;
        if (m_Changed)
        {
            m_Changed = false;
            if (m_VisibleByAlpha && alpha > kVisibleAlpha && GetShader() != null)
            {
                bool had = geometry.HasVertices();
                if (fillGeometry)
                {
                    geometry.Clear();
                    FillGeometry(geometry.vertices, geometry.uvs, geometry.colours);
                    if (geometry.uvs.count != geometry.vertices.count ||
                        geometry.colours.count != geometry.vertices.count)
                    {
                        Debug.LogError(UIKitTexts.WidgetGeometryMismatch + UITools.GetObjectPath(GetCachedGameObject()));
                        geometry.Clear();
                    }
                }
                if (!geometry.HasVertices())
                    return had;
                TransformGeometry(frame);
                return true;
            }
            m_Moved = false;
            if (geometry.HasVertices())
            {
                if (fillGeometry)
                    geometry.Clear();
                return true;
            }
            return false;
        }
        if (m_Moved && geometry.HasVertices())
        {
            TransformGeometry(frame);
            m_Moved = false;
            return true;
        }
        m_Moved = false;
        return false;
    }

    void TransformGeometry(int frame)
    {
        if (m_MatrixFrame != frame)
            ComputeLocalToPanel(frame);
        geometry.ApplyTransform(m_LocalToPanel);
    }

    public void AppendGeometryTo(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours,
                                 BetterList<Vector3> normals, BetterList<Vector4> tangents)
    {
        geometry.AppendTo(vertices, uvs, colours, normals, tangents);
    }

    // ---- Panel ----

    // After start, an enabled widget on an active object without a panel joins the panel that
    // draws its place.
    public UIPanel EnsurePanel()
    {
        if (m_Started && panel == null && enabled && GetCachedGameObject().activeInHierarchy)
        {
            panel = UIPanel.FindOrCreate(GetCachedTransform(), true, GetCachedGameObject().layer);
            if (panel != null)
            {
                ForgetParentRect();
                panel.AddWidget(this);
                MatchPanelLayer();
                Refresh(true);
            }
        }
        return panel;
    }

    public void MatchPanelLayer()
    {
        int layer = panel.GetCachedGameObject().layer;
        if (layer == GetCachedGameObject().layer)
            return;
        Debug.LogWarning(UIKitTexts.WidgetLayerMismatch, this);
        GetCachedGameObject().layer = layer;
    }

    public void DetachFromPanel()
    {
        if (panel == null)
            return;
        panel.RemoveWidget(this);
        panel = null;
        drawBatch = null;
    }

    public override void RefreshParentRect()
    {
        base.RefreshParentRect();
        if (panel != null &&
            UIPanel.FindOrCreate(GetCachedTransform(), true, GetCachedGameObject().layer) != panel)
        {
            DetachFromPanel();
            EnsurePanel();
        }
    }

    // ---- Placement and anchors ----

    // Local position rounded to whole pixels, halves to even; local scale (sign of x, sign
    // of y, 1).
    public virtual void SnapToPixels()
    {
        Transform t = GetCachedTransform();
        t.localPosition = UITools.RoundVector(t.localPosition);
        Vector3 scale = t.localScale;
        t.localScale = new Vector3(Mathf.Sign(scale.x), Mathf.Sign(scale.y), 1f);
    }

    // Takes the size from the local scale, for widgets that kept it there.
    public virtual void ScaleToSize()
    {
        Vector3 scale = GetCachedTransform().localScale;
        width = Math.Abs(UIRounding.HalfToEven(scale.x));
        height = Math.Abs(UIRounding.HalfToEven(scale.y));
        UITools.ResizeWidgetColliderEx(GetCachedGameObject(), true);
    }

    public void ResizeCollider()
    {
        if (UITools.IsBehaviourActive(this))
            UITools.ResizeWidgetColliderEx(GetCachedGameObject(), false);
    }

    public static bool HasCollider(GameObject go)
    {
        return go.GetComponent<Collider>() != null || go.GetComponent<BoxCollider2D>() != null;
    }

    // x, y, width and height of the rectangle in the parent's space.
    public override void PlaceRect(float x, float y, float w, float h)
    {
        Vector2 offset = GetPivotOffset();
        float fx = Mathf.Lerp(x, x + w, offset.x), fy = Mathf.Lerp(y, y + h, offset.y);
        int iw = Mathf.FloorToInt(w + 0.5f), ih = Mathf.FloorToInt(h + 0.5f);
        if (offset.x == 0.5f)
            iw = UIRounding.DropLowestBit(iw);
        if (offset.y == 0.5f)
            ih = UIRounding.DropLowestBit(ih);
        Transform t = GetCachedTransform();
        t.localPosition = new Vector3(Mathf.Floor(fx + 0.5f), Mathf.Floor(fy + 0.5f), t.localPosition.z);
        SetWidth(Math.Max(iw, GetMinWidth()));
        SetHeight(Math.Max(ih, GetMinHeight()));
        if (!IsAnchored())
            return;
        Transform parent = t.parent;
        if (leftAnchor.target != null)
            leftAnchor.SetFromHorizontal(parent, x);
        if (rightAnchor.target != null)
            rightAnchor.SetFromHorizontal(parent, x + w);
        if (bottomAnchor.target != null)
            bottomAnchor.SetFromVertical(parent, y);
        if (topAnchor.target != null)
            topAnchor.SetFromVertical(parent, y + h);
    }

    protected override void ApplyAnchors()
    {
        Transform t = GetCachedTransform();
        Transform parent = t.parent;
        Vector3 pos = t.localPosition;
        Vector2 offset = GetPivotOffset();
        float lt, bt, rt, tt;
        bool visible = true;
        // By reference: an object has one script wrapper, and every comparison of engine
        // objects is a call into the engine. Anchors run here only with a live target.
        if (ReferenceEquals(leftAnchor.target, bottomAnchor.target) &&
            ReferenceEquals(leftAnchor.target, rightAnchor.target) && ReferenceEquals(leftAnchor.target, topAnchor.target))
        {
            Vector3[] sides = leftAnchor.GetTargetSides(parent);
            if (sides != null)
            {
                lt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, leftAnchor.relative) + leftAnchor.absolute;
                rt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, rightAnchor.relative) + rightAnchor.absolute;
                bt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, bottomAnchor.relative) + bottomAnchor.absolute;
                tt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, topAnchor.relative) + topAnchor.absolute;
            }
            else
            {
                Vector3 p = GetAnchorLocalPosition(leftAnchor, parent);
                lt = p.x + leftAnchor.absolute;
                bt = p.y + bottomAnchor.absolute;
                rt = p.x + rightAnchor.absolute;
                tt = p.y + topAnchor.absolute;
                visible = !hideIfOffScreen || p.z >= 0f;
            }
        }
        else
        {
            float left = pos.x - offset.x * width, bottom = pos.y - offset.y * height;
            lt = leftAnchor.target != null ? HorizontalEdge(leftAnchor, parent) : left;
            rt = rightAnchor.target != null ? HorizontalEdge(rightAnchor, parent) : left + width;
            bt = bottomAnchor.target != null ? VerticalEdge(bottomAnchor, parent) : bottom;
            tt = topAnchor.target != null ? VerticalEdge(topAnchor, parent) : bottom + height;
        }
        m_AnchorVisible = visible;
        Vector3 placed = new Vector3(Mathf.Lerp(lt, rt, offset.x), Mathf.Lerp(bt, tt, offset.y), pos.z);
        int w = Mathf.FloorToInt(rt - lt + 0.5f), h = Mathf.FloorToInt(tt - bt + 0.5f);
        if (aspectRule != AspectRule.Free && aspectRatio != 0f)
        {
            if (aspectRule == AspectRule.FromHeight)
                w = UIRounding.HalfToEven(h * aspectRatio);
            else
                h = UIRounding.HalfToEven(w / aspectRatio);
        }
        w = Math.Max(w, GetMinWidth());
        h = Math.Max(h, GetMinHeight());
        if ((pos - placed).sqrMagnitude > 0.001f)
        {
            t.localPosition = placed;
            if (visible)
                m_Changed = true;
        }
        if (w != width || h != height)
        {
            width = w;
            height = h;
            if (visible)
                m_Changed = true;
            if (autoResizeCollider)
                ResizeCollider();
        }
    }

    float HorizontalEdge(UIRectAnchor anchor, Transform parent)
    {
        Vector3[] sides = anchor.GetTargetSides(parent);
        if (sides != null)
            return UIMath.LerpUnclamped(sides[0].x, sides[2].x, anchor.relative) + anchor.absolute;
        return GetAnchorLocalPosition(anchor, parent).x + anchor.absolute;
    }

    float VerticalEdge(UIRectAnchor anchor, Transform parent)
    {
        Vector3[] sides = anchor.GetTargetSides(parent);
        if (sides != null)
            return UIMath.LerpUnclamped(sides[3].y, sides[1].y, anchor.relative) + anchor.absolute;
        return GetAnchorLocalPosition(anchor, parent).y + anchor.absolute;
    }

    // ---- Engine messages ----

    protected virtual void Awake()
    {
        GetCachedGameObject();
        m_Playing = Application.isPlaying;
    }

    // Sizes kept in the local scale (100 x 100 with a scale above 8) become the size.
    protected override void Initialize()
    {
        base.Initialize();
        DetachFromPanel();
        m_Moved = true;
        Transform t = GetCachedTransform();
        if (width == 100 && height == 100 && t.localScale.magnitude > 8f)
        {
            ScaleToSize();
            t.localScale = Vector3.one;
        }
        Update();
    }

    protected override void OnRectStart()
    {
        EnsurePanel();
    }

    protected override void OnRectUpdate()
    {
        if (panel == null)
            EnsurePanel();
    }

    protected override void OnDisable()
    {
        DetachFromPanel();
        base.OnDisable();
    }

    protected virtual void OnDestroy()
    {
        DetachFromPanel();
    }

    protected virtual void OnApplicationPause(bool paused)
    {
        if (!paused)
            MarkChanged();
    }

    // ---- Order ----

    // Depth, then the material: equal materials tie, a material comes before none, and two
    // different materials by their instance identifiers, so swapping them negates the answer.
    public static int CompareByDepth(UIWidget a, UIWidget b)
    {
        if (a.depth != b.depth)
            return a.depth < b.depth ? -1 : 1;
        Material ma = a.GetMaterial(), mb = b.GetMaterial();
        if (ma == mb)
            return 0;
        if (ma == null)
            return 1;
        if (mb == null)
            return -1;
        int idA = ma.GetInstanceID(), idB = mb.GetInstanceID();
        return idA < idB ? -1 : idA > idB ? 1 : 0;
    }

    // The panels' order first, then the depth.
    public static int CompareByPanelThenDepth(UIWidget a, UIWidget b)
    {
        int panels = ComparePanelsOf(a.panel, b.panel);
        return panels != 0 ? panels : CompareByDepth(a, b);
    }

    static int ComparePanelsOf(UIPanel a, UIPanel b)
    {
        if (a == b)
            return 0;
        if (a == null)
            return -1;
        if (b == null)
            return 1;
        return UIPanel.ComparePanels(a, b);
    }
}
