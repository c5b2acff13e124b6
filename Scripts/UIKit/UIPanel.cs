using VexelEngine;

// The component that draws the widgets below it, ordered by its depth among the panels, and
// clips them to its clip region unless its clipping mode is NoClip.
public class UIPanel : UIRectBase
{
    public int depth;
    public PanelClipMode clipping = PanelClipMode.NoClip;
    // Centre x, centre y, width and height, in the panel's local space.
    public Vector4 clipRegion = new Vector4(0f, 0f, 300f, 200f);
    public Vector2 clipOffset = Vector2.zero;
    // The widgets this panel draws.
    public BetterList<UIWidget> widgets = new BetterList<UIWidget>();
    // The widgets never move, so their transforms are not checked each frame.
    public bool widgetsAreStatic;
    public float alpha = 1f;
    // What the draw batches read; the panel's update pass will keep these current, until then
    // they are plain state.
    public UIPanel parentPanel;
    public PanelQueueMode renderQueueMode = PanelQueueMode.SequentialQueue;
    public int startingRenderQueue = 3000;
    public int sortingOrder;
    // Centre x, centre y, half width, half height handed to the batches.
    public Vector4 batchClipRange = new Vector4(0f, 0f, 1f, 1f);
    public Vector2 clipSoftness = new Vector2(4f, 4f);
    // Soft-clipping panels from this one upward.
    public int softClipCount;

    readonly Vector3[] m_Corners = new Vector3[4];

    // The world corners of the clip rectangle (clip centre plus clip offset, half the clip
    // size either way) for a clipping panel, of the panel's object otherwise; bottom-left,
    // top-left, top-right, bottom-right. The array is reused by every call.
    public override Vector3[] GetWorldCorners()
    {
        float x0 = 0f, y0 = 0f, x1 = 0f, y1 = 0f;
        if (clipping != PanelClipMode.NoClip)
        {
            float cx = clipRegion.x + clipOffset.x, cy = clipRegion.y + clipOffset.y;
            float halfWidth = clipRegion.z * 0.5f, halfHeight = clipRegion.w * 0.5f;
            x0 = cx - halfWidth;
            y0 = cy - halfHeight;
            x1 = cx + halfWidth;
            y1 = cy + halfHeight;
        }
        Transform t = GetCachedTransform();
        m_Corners[0] = t.TransformPoint(x0, y0, 0f);
        m_Corners[1] = t.TransformPoint(x0, y1, 0f);
        m_Corners[2] = t.TransformPoint(x1, y1, 0f);
        m_Corners[3] = t.TransformPoint(x1, y0, 0f);
        return m_Corners;
    }

    public override Vector3[] GetLocalCorners()
    {
        Vector3[] corners = GetWorldCorners();
        Transform t = GetCachedTransform();
        for (int i = 0; i < 4; ++i)
            corners[i] = t.InverseTransformPoint(corners[i]);
        return corners;
    }

    public override float GetFinalAlpha(int frame)
    {
        return alpha;
    }

    public override void SetAlpha(float value)
    {
        alpha = value;
    }

    public override float GetAlpha()
    {
        return alpha;
    }

    public override void PlaceRect(float x, float y, float width, float height) { }

    protected override void ApplyAnchors() { }

    // Whether this panel clips what it draws.
    public bool IsClippedInTree()
    {
        return clipping != PanelClipMode.NoClip;
    }

    // Whether the widget lies inside what this panel shows.
    public bool IsWidgetVisible(UIWidget widget)
    {
        return true;
    }

    // Puts the widget list in drawing order.
    public virtual void SortWidgets()
    {
        widgets.Sort(UIWidget.CompareByPanelThenDepth);
    }

    // Asks for every batch to be built again from the widget list.
    public virtual void RebuildAllBatches() { }

    public void SetPanelDepth(int value)
    {
        depth = value;
    }

    public void AddWidget(UIWidget widget)
    {
        widgets.Add(widget);
    }

    public void RemoveWidget(UIWidget widget)
    {
        widgets.Remove(widget);
    }

    // Panel depth, ties by instance identifier, the lower first.
    public static int ComparePanels(UIPanel a, UIPanel b)
    {
        if (a.depth != b.depth)
            return a.depth < b.depth ? -1 : 1;
        int idA = a.GetInstanceID(), idB = b.GetInstanceID();
        return idA < idB ? -1 : idA > idB ? 1 : 0;
    }

    // The panel that draws what lies at trans: the nearest panel on it or above it, or null.
    public static UIPanel FindOrCreate(Transform trans, bool create, int layer)
    {
        return UITools.FindComponentUpwards<UIPanel>(trans.gameObject);
    }

    protected override void OnRectStart() { }
}
