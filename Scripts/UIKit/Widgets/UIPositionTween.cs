using VexelEngine;

// Tweens a position, local or in the world. An anchored widget or panel in local mode moves
// by whole pixels and takes its anchors' offsets along.
public class UIPositionTween : UITweenBase
{
    Transform m_Transform;
    UIRectBase m_Rect;
    public Vector3 from;
    public Vector3 to;
    public bool worldSpace;

    public void Awake()
    {
        m_Rect = GetComponent<UIRectBase>();
    }

    // The own transform lives as long as the tween, so the cache is checked by reference.
    public Transform GetTransform()
    {
        if (ReferenceEquals(m_Transform, null))
            m_Transform = transform;
        return m_Transform;
    }

    public Vector3 GetValue()
    {
        return worldSpace ? GetTransform().position : GetTransform().localPosition;
    }

    public void SetValue(Vector3 value)
    {
        // Without a rect at wake-up the engine's liveness check is skipped.
        if (ReferenceEquals(m_Rect, null) || m_Rect == null || !m_Rect.IsAnchored() || worldSpace)
        {
            if (worldSpace)
                GetTransform().position = value;
            else
                GetTransform().localPosition = value;
            return;
        }
        Vector3 d = value - GetTransform().localPosition;
        UIMath.ShiftRect(m_Rect, d.x, d.y);
    }

    public Vector3 GetPosition() { return GetValue(); }
    public void SetPosition(Vector3 value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
    }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIPositionTween Begin(GameObject go, float duration, Vector3 position)
    {
        return BeginEx(go, duration, position, false);
    }

    public static UIPositionTween BeginEx(GameObject go, float duration, Vector3 position, bool worldSpace)
    {
        UIPositionTween tween = StartOn<UIPositionTween>(go, duration);
        tween.worldSpace = worldSpace;
        tween.from = tween.GetValue();
        tween.to = position;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
