using System.Collections.Generic;
using VexelEngine;

// A progress bar: shows a value in 0..1 on a foreground widget (a filled sprite's amount, or
// the widget's draw area) and moves an optional thumb along the track. With steps of 2 or
// more only that many evenly spaced values are shown. Change callbacks run with the bar
// published in `current`.
public class UIFillBar : UIWidgetGroupBase
{
    public delegate void DragFinished();

    // The bar whose change callbacks run; none outside them.
    public static UIFillBar current;

    const float VisibleFill = 0.001f;

    public DragFinished onDragFinished;
    public Transform thumb;
    [SerializeField] protected UIWidget m_Background;
    [SerializeField] protected UIWidget m_Foreground;
    protected Transform m_Transform;
    protected Camera m_Camera;
    public List<UICallbackEntry> onChange = new List<UICallbackEntry>();
    [SerializeField] protected float m_Value = 1f;
    [SerializeField] protected UIFillDirection m_FillDirection = UIFillDirection.LeftToRight;
    protected bool m_NeedsRefresh;
    protected float m_DragOffset;
    public int steps;

    public Transform cachedTransform
    {
        get
        {
            if (m_Transform == null)
                m_Transform = transform;
            return m_Transform;
        }
    }

    public Camera cachedCamera
    {
        get
        {
            if (m_Camera == null)
                m_Camera = UITools.FindCameraForLayer(gameObject.layer);
            return m_Camera;
        }
    }

    public UIWidget GetForeground() { return m_Foreground; }
    public UIWidget GetBackground() { return m_Background; }

    public void SetForeground(UIWidget value)
    {
        if (m_Foreground == value)
            return;
        m_Foreground = value;
        m_NeedsRefresh = true;
    }

    public void SetBackground(UIWidget value)
    {
        if (m_Background == value)
            return;
        m_Background = value;
        m_NeedsRefresh = true;
    }

    public UIFillDirection GetFillDirection() { return m_FillDirection; }

    public void SetFillDirection(UIFillDirection value)
    {
        if (m_FillDirection == value)
            return;
        m_FillDirection = value;
        Refresh();
    }

    public bool IsHorizontal()
    {
        return m_FillDirection == UIFillDirection.LeftToRight || m_FillDirection == UIFillDirection.RightToLeft;
    }

    public bool IsInverted()
    {
        return m_FillDirection == UIFillDirection.RightToLeft || m_FillDirection == UIFillDirection.TopToBottom;
    }

    public bool NeedsRefresh() { return m_NeedsRefresh; }

    public float GetValue()
    {
        if (steps > 1)
            return UIRounding.HalfToEven(m_Value * (steps - 1)) / (float)(steps - 1);
        return m_Value;
    }

    public float GetRawValue() { return m_Value; }

    public void SetValue(float v)
    {
        // NaN would poison the raw value and every later comparison with it.
        if (float.IsNaN(v))
            return;
        v = Mathf.Clamp01(v);
        if (m_Value == v)
            return;
        float shown = GetValue();
        m_Value = v;
        if (shown == GetValue())
            return;
        Refresh();
        // The list and the reference test first: the activity test asks the engine.
        if (UICallbackEntry.ListHasValid(onChange) && ReferenceEquals(current, null) && UITools.IsBehaviourActive(this))
            RunChangeCallbacks();
    }

    public float value
    {
        get { return GetValue(); }
        set { SetValue(value); }
    }

    protected void RunChangeCallbacks()
    {
        current = this;
        try
        {
            UICallbackEntry.RunList(onChange);
        }
        finally
        {
            current = null;
        }
    }

    public float GetAlpha()
    {
        if (m_Foreground != null)
            return m_Foreground.GetAlpha();
        if (m_Background != null)
            return m_Background.GetAlpha();
        return 1f;
    }

    public void SetAlpha(float alpha)
    {
        ApplyAlpha(m_Foreground, alpha);
        ApplyAlpha(m_Background, alpha);
        if (thumb != null)
            ApplyAlpha(thumb.GetComponent<UIWidget>(), alpha);
    }

    static void ApplyAlpha(UIWidget widget, float alpha)
    {
        if (widget == null)
            return;
        widget.SetAlpha(alpha);
        bool on = alpha > VisibleFill;
        Collider col = widget.GetComponent<Collider>();
        if (col != null)
        {
            col.enabled = on;
            return;
        }
        Collider2D col2D = widget.GetComponent<Collider2D>();
        if (col2D != null)
            col2D.enabled = on;
    }

    protected void Start()
    {
        Upgrade();
        if (Application.isPlaying)
        {
            if (m_Background != null)
                m_Background.autoResizeCollider = true;
            OnStart();
            if (current == null && onChange != null)
                RunChangeCallbacks();
        }
        Refresh();
    }

    protected void Update()
    {
        if (m_NeedsRefresh)
            Refresh();
    }

    public void Validate()
    {
        if (UITools.IsBehaviourActive(this))
        {
            Upgrade();
            m_NeedsRefresh = true;
        }
        m_Value = Mathf.Clamp01(m_Value);
        steps = Mathf.Clamp(steps, 0, 20);
        if (UITools.IsBehaviourActive(this))
            Refresh();
    }

    public virtual void Refresh()
    {
        m_NeedsRefresh = false;
        float v = GetValue();
        bool hasForeground = !ReferenceEquals(m_Foreground, null) && m_Foreground != null;
        if (hasForeground)
        {
            UISpriteBase sprite = m_Foreground as UISpriteBase;
            if (!ReferenceEquals(sprite, null) && sprite.GetDrawMode() == SpriteDrawMode.Filled)
            {
                SpriteFillDirection fill = sprite.GetFillDirection();
                if (fill == SpriteFillDirection.HorizontalBar || fill == SpriteFillDirection.VerticalBar)
                {
                    sprite.SetFillDirection(IsHorizontal() ? SpriteFillDirection.HorizontalBar
                                                           : SpriteFillDirection.VerticalBar);
                    sprite.SetInvertFill(IsInverted());
                }
                sprite.SetFillAmount(v);
            }
            else
            {
                switch (m_FillDirection)
                {
                    case UIFillDirection.LeftToRight: m_Foreground.SetDrawArea(new Vector4(0f, 0f, v, 1f)); break;
                    case UIFillDirection.RightToLeft: m_Foreground.SetDrawArea(new Vector4(1f - v, 0f, 1f, 1f)); break;
                    case UIFillDirection.BottomToTop: m_Foreground.SetDrawArea(new Vector4(0f, 0f, 1f, v)); break;
                    case UIFillDirection.TopToBottom: m_Foreground.SetDrawArea(new Vector4(0f, 1f - v, 1f, 1f)); break;
                }
                m_Foreground.enabled = v > VisibleFill;
            }
        }

        if (ReferenceEquals(thumb, null) || thumb == null)
            return;
        UIWidget track = hasForeground ? m_Foreground : m_Background;
        if (track == null)
            return;
        Vector3[] local = track.GetLocalCorners();
        Vector4 border = track.GetBorder();
        Vector3 c0 = local[0], c1 = local[1], c2 = local[2], c3 = local[3];
        c0.x += border.x; c1.x += border.x; c2.x -= border.z; c3.x -= border.z;
        c0.y += border.y; c3.y += border.y; c1.y -= border.w; c2.y -= border.w;
        Transform t = track.transform;
        c0 = t.TransformPoint(c0); c1 = t.TransformPoint(c1);
        c2 = t.TransformPoint(c2); c3 = t.TransformPoint(c3);
        float at = IsInverted() ? 1f - v : v;
        if (IsHorizontal())
            SetThumbPosition(Vector3.Lerp((c0 + c1) * 0.5f, (c2 + c3) * 0.5f, at));
        else
            SetThumbPosition(Vector3.Lerp((c0 + c3) * 0.5f, (c1 + c2) * 0.5f, at));
    }

    public void SetThumbPosition(Vector3 world)
    {
        Transform parent = thumb.parent;
        if (parent != null)
        {
            Vector3 local = parent.InverseTransformPoint(world);
            local.x = UIRounding.HalfToEven(local.x);
            local.y = UIRounding.HalfToEven(local.y);
            local.z = 0f;
            if (Vector3.Distance(thumb.localPosition, local) > 0.001f)
                thumb.localPosition = local;
        }
        else if (Vector3.Distance(thumb.position, world) > 0.00001f)
            thumb.position = world;
    }

    public float ScreenToValue(Vector2 screen)
    {
        Camera cam = cachedCamera;
        // Without a camera for the bar's layer no point maps onto it.
        if (cam == null)
            return GetValue();
        Transform t = cachedTransform;
        Plane plane = new Plane(t.rotation * Vector3.back, t.position);
        Ray ray = cam.ScreenPointToRay(screen);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return GetValue();
        Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
        return LocalToValue(new Vector2(local.x, local.y));
    }

    public virtual float LocalToValue(Vector2 point)
    {
        if (m_Foreground == null)
            return GetValue();
        Vector3[] corners = m_Foreground.GetLocalCorners();
        Vector3 c0 = corners[0], c2 = corners[2];
        float span = IsHorizontal() ? c2.x - c0.x : c2.y - c0.y;
        // A foreground of no width (or height) gives no position: keep the shown value.
        if (span == 0f)
            return GetValue();
        float at = IsHorizontal() ? (point.x - c0.x) / span : (point.y - c0.y) / span;
        return IsInverted() ? 1f - at : at;
    }

    protected virtual void OnStart() { }

    protected virtual void Upgrade() { }
}
