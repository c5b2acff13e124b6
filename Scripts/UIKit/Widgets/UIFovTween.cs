using VexelEngine;

// Tweens the field of view of the object's camera.
public class UIFovTween : UICameraTweenBase
{
    public UIFovTween() : base(45.0f) {}

    protected override float ReadCamera(Camera target) { return target.fieldOfView; }
    protected override void WriteCamera(Camera target, float value) { target.fieldOfView = value; }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIFovTween Begin(GameObject go, float duration, float fieldOfView)
    {
        return BeginTo<UIFovTween>(go, duration, fieldOfView);
    }
}
