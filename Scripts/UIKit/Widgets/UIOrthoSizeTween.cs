using VexelEngine;

// Tweens the orthographic size of the object's camera.
public class UIOrthoSizeTween : UITweenBase
{
    Camera m_Camera;
    public float from = 1.0f;
    public float to = 1.0f;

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
        return target != null ? target.orthographicSize : from;
    }

    public void SetValue(float value)
    {
        Camera target = GetCamera();
        if (target != null)
            target.orthographicSize = value;
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    // Not clamped: an overshooting curve overshoots the end value.
    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
    }

    public static UIOrthoSizeTween Begin(GameObject go, float duration, float size)
    {
        UIOrthoSizeTween tween = StartOn<UIOrthoSizeTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = size;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
