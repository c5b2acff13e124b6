using VexelEngine;

// UIPressScale0 Main thread.
public class UIPressScale : UIPressReactionBase
{
    public Vector3 hover = new Vector3(1.1f, 1.1f, 1.1f);
    public Vector3 pressed = new Vector3(1.05f, 1.05f, 1.05f);
    public float duration = 0.2f;

    [System.NonSerialized] Vector3 m_Start;

    protected override void CaptureRest()
    {
        m_Start = target.localScale;
    }

    protected override UITweenBase ResetTweenToRest()
    {
        UIScaleTween tween = target.GetComponent<UIScaleTween>();
        if (tween != null)
            tween.SetValue(m_Start);
        return tween;
    }

    protected override void TweenTo(bool isPressed, bool isHovered)
    {
        Vector3 value = isPressed ? Vector3.Scale(m_Start, pressed) : (isHovered ? Vector3.Scale(m_Start, hover) : m_Start);
        UIScaleTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
