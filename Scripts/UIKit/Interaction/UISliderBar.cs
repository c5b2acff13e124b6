using VexelEngine;

// A fill bar the player moves: pressing the track jumps the value to the pointer, dragging
// the thumb moves it from where it was grabbed, and the arrow keys step it.
public class UISliderBar : UIFillBar
{
    const KeyCode UpArrow = (KeyCode)273;
    const KeyCode DownArrow = (KeyCode)274;
    const KeyCode RightArrow = (KeyCode)275;
    const KeyCode LeftArrow = (KeyCode)276;

    // Older stored form: a foreground transform, a value, a direction (0 horizontal,
    // 1 vertical, 2 converted) and an inverted flag.
    [SerializeField] protected Transform foreground;
    [SerializeField] protected float rawValue = 1f;
    [SerializeField] protected int direction = 2;
    [SerializeField] protected bool mInverted;

    public float sliderValue
    {
        get { return GetValue(); }
        set { SetValue(value); }
    }

    public bool inverted
    {
        get { return IsInverted(); }
        set { }
    }

    protected override void Upgrade()
    {
        if (direction == 2)
            return;
        m_Value = rawValue;
        if (foreground != null)
            m_Foreground = foreground.GetComponent<UIWidget>();
        if (direction == 0)
            m_FillDirection = mInverted ? UIFillDirection.RightToLeft : UIFillDirection.LeftToRight;
        else
            m_FillDirection = mInverted ? UIFillDirection.TopToBottom : UIFillDirection.BottomToTop;
        direction = 2;
    }

    protected static bool HasAnyCollider(GameObject go)
    {
        return go.GetComponent<Collider>() != null || go.GetComponent<Collider2D>() != null;
    }

    protected override void OnStart()
    {
        GameObject pressTarget =
            m_Background != null && HasAnyCollider(m_Background.gameObject) ? m_Background.gameObject : gameObject;
        UIEventSink sink = UIEventSink.GetOrAdd(pressTarget);
        sink.onPress += OnPressBackground;
        sink.onDrag += OnDragBackground;
        if (thumb != null && HasAnyCollider(thumb.gameObject) &&
            (m_Foreground == null || thumb != m_Foreground.transform))
        {
            UIEventSink thumbSink = UIEventSink.GetOrAdd(thumb.gameObject);
            thumbSink.onPress += OnPressForeground;
            thumbSink.onDrag += OnDragForeground;
        }
    }

    // The pointer's value under the current event's camera, or false under the controller.
    bool PointerValue(out float value)
    {
        value = 0f;
        if (UICamera.currentScheme == UICamera.ControllerScheme)
            return false;
        if (UICamera.currentCamera != null)
            m_Camera = UICamera.currentCamera;
        value = ScreenToValue(UICamera.lastTouchPosition);
        return true;
    }

    protected void OnPressBackground(GameObject go, bool isPressed)
    {
        float v;
        if (!PointerValue(out v))
            return;
        SetValue(v);
        if (!isPressed && onDragFinished != null)
            onDragFinished();
    }

    protected void OnDragBackground(GameObject go, Vector2 delta)
    {
        float v;
        if (PointerValue(out v))
            SetValue(v);
    }

    protected void OnPressForeground(GameObject go, bool isPressed)
    {
        float v;
        if (!PointerValue(out v))
            return;
        if (isPressed)
            m_DragOffset = m_Foreground == null ? 0f : GetValue() - v;
        else if (onDragFinished != null)
            onDragFinished();
    }

    protected void OnDragForeground(GameObject go, Vector2 delta)
    {
        float v;
        if (PointerValue(out v))
            SetValue(m_DragOffset + v);
    }

    public void OnUIKey(KeyCode key)
    {
        if (!enabled)
            return;
        float step = steps > 1 ? 1f / (steps - 1) : 0.125f;
        bool horizontal = IsHorizontal();
        if (horizontal && key == LeftArrow || !horizontal && key == DownArrow)
            SetValue(m_Value - step);
        else if (horizontal && key == RightArrow || !horizontal && key == UpArrow)
            SetValue(m_Value + step);
    }
}
