using VexelEngine;

// UIPressRotation0 Main thread.
public class UIPressRotation : UIPressReactionBase
{
    public Vector3 hover = Vector3.zero;
    public Vector3 pressed = Vector3.zero;
    public float duration = 0.2f;

    [System.NonSerialized] Quaternion m_Start;

    protected override void CaptureRest()
    {
        m_Start = target.localRotation;
    }

    protected override UITweenBase ResetTweenToRest()
    {
        UIRotationTween tween = target.GetComponent<UIRotationTween>();
        if (tween != null)
            tween.SetValue(m_Start);
        return tween;
    }

    protected override void TweenTo(bool isPressed, bool isHovered)
    {
        Quaternion value = isPressed ? m_Start * Quaternion.Euler(pressed)
                                     : (isHovered ? m_Start * Quaternion.Euler(hover) : m_Start);
        UIRotationTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
