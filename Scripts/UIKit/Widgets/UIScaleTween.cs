using VexelEngine;

// Tweens the local scale, asking the table layout above to reposition when told to.
public class UIScaleTween : UITweenBase
{
    Transform m_Transform;
    UITableLayout m_Table;
    public Vector3 from = Vector3.one;
    public Vector3 to = Vector3.one;
    public bool repositionTable;

    // The own transform lives as long as the tween, so the cache is checked by reference.
    public Transform GetTransform()
    {
        if (ReferenceEquals(m_Transform, null))
            m_Transform = transform;
        return m_Transform;
    }

    public Vector3 GetValue()
    {
        return GetTransform().localScale;
    }

    public void SetValue(Vector3 value)
    {
        GetTransform().localScale = value;
    }

    public Vector3 GetScale() { return GetValue(); }
    public void SetScale(Vector3 value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
        RepositionTable(ref repositionTable, ref m_Table);
    }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIScaleTween Begin(GameObject go, float duration, Vector3 scale)
    {
        UIScaleTween tween = StartOn<UIScaleTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = scale;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
