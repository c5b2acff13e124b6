using VexelEngine;

// Tweens the orthographic size of the object's camera.
public class UIOrthoSizeTween : UICameraTweenBase
{
    public UIOrthoSizeTween() : base(1.0f) {}

    protected override float ReadCamera(Camera target) { return target.orthographicSize; }
    protected override void WriteCamera(Camera target, float value) { target.orthographicSize = value; }

    public static UIOrthoSizeTween Begin(GameObject go, float duration, float size)
    {
        return BeginTo<UIOrthoSizeTween>(go, duration, size);
    }
}
