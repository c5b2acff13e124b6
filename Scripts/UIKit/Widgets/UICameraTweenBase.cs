using VexelEngine;

// The camera tweens' shared part: one float of the object's camera, between from and to.
// Without a camera the start value reads and nothing is written.
public abstract class UICameraTweenBase : UITweenBase
{
    Camera m_Camera;
    public float from;
    public float to;

    protected UICameraTweenBase(float initial)
    {
        from = initial;
        to = initial;
    }

    public Camera GetCamera()
    {
        if (m_Camera == null)
            m_Camera = GetComponent<Camera>();
        return m_Camera;
    }

    protected abstract float ReadCamera(Camera target);
    protected abstract void WriteCamera(Camera target, float value);

    public float GetValue()
    {
        Camera target = GetCamera();
        return target != null ? ReadCamera(target) : from;
    }

    public void SetValue(float value)
    {
        Camera target = GetCamera();
        if (target != null)
            WriteCamera(target, value);
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    // Not clamped: an overshooting curve overshoots the end value.
    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
    }

    // A tween of the type on the object from the camera's value to the given one; one of no
    // duration lands there at once and stops.
    protected static T BeginTo<T>(GameObject go, float duration, float value) where T : UICameraTweenBase
    {
        T tween = StartOn<T>(go, duration);
        tween.from = tween.GetValue();
        tween.to = value;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
