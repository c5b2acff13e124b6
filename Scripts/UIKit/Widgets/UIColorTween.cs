using VexelEngine;

// Tweens the colour of a widget, else of a sprite renderer, else of the renderer's material,
// else of a light (which is switched off while the colour is nearly black).
public class UIColorTween : UITweenBase
{
    UIWidget m_Widget;
    Material m_Material;
    Light m_Light;
    SpriteRenderer m_SpriteRenderer;
    public Color from = Color.white;
    public Color to = Color.white;
    bool m_LookedUp;

    // Decided once, at the first read or write.
    void FindTarget()
    {
        m_LookedUp = true;
        m_Widget = GetComponent<UIWidget>();
        if (m_Widget != null)
            return;
        m_SpriteRenderer = GetComponent<SpriteRenderer>();
        if (m_SpriteRenderer != null)
            return;
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
        {
            m_Material = renderer.material;
            return;
        }
        m_Light = GetComponent<Light>();
        if (m_Light == null)
            m_Widget = FindInChildren<UIWidget>(gameObject);
    }

    // Opaque black without a target.
    public Color GetValue()
    {
        if (!m_LookedUp)
            FindTarget();
        if (m_Widget != null)
            return m_Widget.GetColor();
        if (m_Material != null)
            return m_Material.color;
        if (m_SpriteRenderer != null)
            return m_SpriteRenderer.color;
        if (m_Light != null)
            return m_Light.color;
        return Color.black;
    }

    public void SetValue(Color value)
    {
        if (!m_LookedUp)
            FindTarget();
        if (m_Widget != null)
        {
            m_Widget.SetColor(value);
        }
        else if (m_Material != null)
        {
            m_Material.color = value;
        }
        else if (m_SpriteRenderer != null)
        {
            m_SpriteRenderer.color = value;
        }
        else if (m_Light != null)
        {
            m_Light.color = value;
            m_Light.enabled = value.r + value.g + value.b > 0.01f;
        }
    }

    public Color GetColor() { return GetValue(); }
    public void SetColor(Color value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(Color.Lerp(from, to, shaped));
    }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIColorTween Begin(GameObject go, float duration, Color color)
    {
        UIColorTween tween = StartOn<UIColorTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = color;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
