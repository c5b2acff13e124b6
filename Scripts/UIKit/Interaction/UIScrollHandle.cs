using VexelEngine;

// A scroll bar: a slider whose foreground is a window of adjustable size sliding along the
// track. Scroll areas, text logs and scrolling labels drive it.
public class UIScrollHandle : UISliderBar
{
    [SerializeField] protected float mSize = 1f;
    // Older stored form: the scroll value and a direction (0 horizontal, 1 vertical,
    // 2 converted).
    [SerializeField] protected float mScroll;
    [SerializeField] protected int mDir = 2;

    public float GetBarSize() { return mSize; }

    public void SetBarSize(float value)
    {
        value = Mathf.Clamp01(value);
        if (mSize == value)
            return;
        mSize = value;
        m_NeedsRefresh = true;
        if (UITools.IsBehaviourActive(this))
        {
            if (current == null && onChange != null)
                RunChangeCallbacks();
            Refresh();
        }
    }

    public float barSize
    {
        get { return GetBarSize(); }
        set { SetBarSize(value); }
    }

    public float scrollValue
    {
        get { return GetValue(); }
        set { SetValue(value); }
    }

    protected override void Upgrade()
    {
        if (mDir == 2)
            return;
        m_Value = mScroll;
        if (mDir == 0)
            m_FillDirection = mInverted ? UIFillDirection.RightToLeft : UIFillDirection.LeftToRight;
        else
            m_FillDirection = mInverted ? UIFillDirection.BottomToTop : UIFillDirection.TopToBottom;
        mDir = 2;
    }

    protected override void OnStart()
    {
        base.OnStart();
        if (m_Foreground != null && m_Foreground.gameObject != gameObject && HasAnyCollider(m_Foreground.gameObject))
        {
            UIEventSink sink = UIEventSink.GetOrAdd(m_Foreground.gameObject);
            sink.onPress += OnPressForeground;
            sink.onDrag += OnDragForeground;
            m_Foreground.autoResizeCollider = true;
        }
    }

    public override void Refresh()
    {
        if (m_Foreground == null)
        {
            base.Refresh();
            return;
        }
        m_NeedsRefresh = false;
        float half = Mathf.Clamp01(mSize) * 0.5f;
        float centre = half + (1f - 2f * half) * GetValue();
        float lo = centre - half, hi = centre + half;
        switch (m_FillDirection)
        {
            case UIFillDirection.LeftToRight: m_Foreground.SetDrawArea(new Vector4(lo, 0f, hi, 1f)); break;
            case UIFillDirection.RightToLeft: m_Foreground.SetDrawArea(new Vector4(1f - hi, 0f, 1f - lo, 1f)); break;
            case UIFillDirection.BottomToTop: m_Foreground.SetDrawArea(new Vector4(0f, lo, 1f, hi)); break;
            case UIFillDirection.TopToBottom: m_Foreground.SetDrawArea(new Vector4(0f, 1f - hi, 1f, 1f - lo)); break;
        }
        if (thumb != null)
        {
            Vector4 area = m_Foreground.GetDrawingArea();
            Vector3 middle = new Vector3((area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f, 0f);
            SetThumbPosition(m_Foreground.transform.TransformPoint(middle));
        }
    }

    public override float LocalToValue(Vector2 point)
    {
        if (m_Foreground == null)
            return base.LocalToValue(point);
        float half = Mathf.Clamp01(mSize) * 0.5f;
        Vector3[] corners = m_Foreground.GetLocalCorners();
        Vector3 c0 = corners[0], c1 = corners[1], c2 = corners[2], c3 = corners[3];
        float low, high, at;
        if (IsHorizontal())
        {
            low = c0.x + (c2.x - c0.x) * half;
            high = c0.x + (c2.x - c0.x) * (1f - half);
            at = point.x;
        }
        else
        {
            low = c0.y + (c1.y - c0.y) * half;
            high = c3.y + (c2.y - c3.y) * (1f - half);
            at = point.y;
        }
        if (high == low)
            return GetValue();
        return IsInverted() ? (high - at) / (high - low) : (at - low) / (high - low);
    }
}
