using VexelEngine;

// Tweens the field of view of the object's camera.
public class UIFovTween : UITweenBase
{
    Camera m_Camera;
    public float from = 45.0f;
    public float to = 45.0f;

    public Camera GetCamera()
    {
        if (m_Camera == null)
            m_Camera = GetComponent<Camera>();
        return m_Camera;
    }

    // Without a camera the start value reads and nothing is written.
    public float GetValue()
    {
        Camera target = GetCamera();
        return target != null ? target.fieldOfView : from;
    }

    public void SetValue(float value)
    {
        Camera target = GetCamera();
        if (target != null)
            target.fieldOfView = value;
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    // Not clamped: an overshooting curve overshoots the end value.
    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
    }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIFovTween Begin(GameObject go, float duration, float fieldOfView)
    {
        UIFovTween tween = StartOn<UIFovTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = fieldOfView;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
