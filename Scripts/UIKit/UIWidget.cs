using VexelEngine;

// The base of the kit's drawable elements: a rectangle of whole pixels around its pivot, with
// a depth among the widgets of the panel that draws it.
public class UIWidget : UIRectBase
{
    public UIPanel panel;
    public UIPivot pivot = UIPivot.Center;
    public int width = 100;
    public int height = 100;
    public int depth;
    // Refit the object's box collider whenever the size, pivot or draw area changes.
    public bool autoResizeCollider;
    // The part of the rectangle that is drawn: x0, y0, x1, y1 as fractions of it.
    public Vector4 drawArea = new Vector4(0f, 0f, 1f, 1f);

    readonly Vector3[] m_Corners = new Vector3[4];

    public Vector2 GetPivotOffset()
    {
        return UIMath.PivotToOffset(pivot);
    }

    // The corners in the widget's space at z 0: bottom-left, top-left, top-right,
    // bottom-right. The array is reused by every corner query.
    public Vector3[] GetLocalCorners()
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
    public Vector3[] GetWorldCorners()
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

    // The drawn part of the rectangle: left, bottom, right, top in the widget's space.
    public Vector4 GetDrawingArea()
    {
        Vector2 offset = GetPivotOffset();
        float x0 = -offset.x * width, y0 = -offset.y * height;
        float x1 = x0 + width, y1 = y0 + height;
        return new Vector4(drawArea.x == 0f ? x0 : Mathf.Lerp(x0, x1, drawArea.x),
                           drawArea.y == 0f ? y0 : Mathf.Lerp(y0, y1, drawArea.y),
                           drawArea.z == 1f ? x1 : Mathf.Lerp(x0, x1, drawArea.z),
                           drawArea.w == 1f ? y1 : Mathf.Lerp(y0, y1, drawArea.w));
    }

    // The order among all widgets: the depth plus 1000 times the panel's depth, the depth
    // alone without a panel.
    public int GetHitDepth()
    {
        if (panel == null)
            EnsurePanel();
        return panel != null ? depth + 1000 * panel.depth : depth;
    }

    // After start, an enabled widget on an active object without a panel joins the panel that
    // draws its place.
    public UIPanel EnsurePanel()
    {
        if (m_Started && panel == null && enabled && GetCachedGameObject().activeInHierarchy)
        {
            panel = UIPanel.FindOrCreate(GetCachedTransform(), true, GetCachedGameObject().layer);
            if (panel != null)
                panel.AddWidget(this);
        }
        return panel;
    }

    public void SetDepth(int value)
    {
        if (depth == value)
            return;
        if (panel != null)
            panel.RemoveWidget(this);
        depth = value;
        if (panel != null)
            panel.AddWidget(this);
    }

    // Local position rounded to whole pixels, halves to even; local scale (sign of x, sign
    // of y, 1).
    public virtual void SnapToPixels()
    {
        Transform t = GetCachedTransform();
        t.localPosition = UITools.RoundVector(t.localPosition);
        Vector3 scale = t.localScale;
        t.localScale = new Vector3(Mathf.Sign(scale.x), Mathf.Sign(scale.y), 1f);
    }

    // The panels' order first, then the depth.
    public static int CompareByPanelThenDepth(UIWidget a, UIWidget b)
    {
        int panels = ComparePanelsOf(a.panel, b.panel);
        if (panels != 0)
            return panels;
        return a.depth < b.depth ? -1 : a.depth > b.depth ? 1 : 0;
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

    protected override void OnRectStart()
    {
        EnsurePanel();
    }
}
