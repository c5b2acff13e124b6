using VexelEngine;

// Sets the duration of every tween under its object from the current fill bar's value
// (run as the bar's change callback): 2 s at 0, 0.5 s at 1.
public class SampleTweenSpeedFromBar : MonoBehaviour
{
    public void ApplyValue()
    {
        if (UIFillBar.current == null)
            return;
        float v = UIFillBar.current.GetValue();
        foreach (UITweenBase tween in GetComponentsInChildren<UITweenBase>())
            tween.duration = Mathf.Lerp(2f, 0.5f, v);
    }
}
