using VexelEngine;

// UIPressOffset0 Main thread.
public class UIPressOffset : UIPressReactionBase
{
    public Vector3 hover = Vector3.zero;
    public Vector3 pressed = new Vector3(2f, -2f, 0f);
    public float duration = 0.2f;

    [System.NonSerialized] Vector3 m_Start;

    protected override void CaptureRest()
    {
        m_Start = target.localPosition;
    }

    protected override UITweenBase ResetTweenToRest()
    {
        UIPositionTween tween = target.GetComponent<UIPositionTween>();
        if (tween != null)
            tween.SetValue(m_Start);
        return tween;
    }

    protected override void TweenTo(bool isPressed, bool isHovered)
    {
        Vector3 value = isPressed ? m_Start + pressed : (isHovered ? m_Start + hover : m_Start);
        UIPositionTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
