using VexelEngine;

// Tweens the local rotation through its Euler angles (degrees).
public class UIRotationTween : UITweenBase
{
    Transform m_Transform;
    public Vector3 from;
    public Vector3 to;

    // The own transform lives as long as the tween, so the cache is checked by reference.
    public Transform GetTransform()
    {
        if (ReferenceEquals(m_Transform, null))
            m_Transform = transform;
        return m_Transform;
    }

    public Quaternion GetValue()
    {
        return GetTransform().localRotation;
    }

    public void SetValue(Quaternion value)
    {
        GetTransform().localRotation = value;
    }

    public Quaternion GetRotation() { return GetValue(); }
    public void SetRotation(Quaternion value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue().eulerAngles; }
    public override void CaptureEndValue() { to = GetValue().eulerAngles; }

    // The angles stop at the end values.
    public override void ApplyValue(float shaped, bool finished)
    {
        float t = Mathf.Clamp01(shaped);
        SetValue(Quaternion.Euler(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                  from.z + (to.z - from.z) * t));
    }

    public void ApplyStartValue() { SetValue(Quaternion.Euler(from)); }
    public void ApplyEndValue() { SetValue(Quaternion.Euler(to)); }

    public static UIRotationTween Begin(GameObject go, float duration, Quaternion rotation)
    {
        UIRotationTween tween = StartOn<UIRotationTween>(go, duration);
        tween.from = tween.GetValue().eulerAngles;
        tween.to = rotation.eulerAngles;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
