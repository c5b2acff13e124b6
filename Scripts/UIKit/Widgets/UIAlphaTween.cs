using VexelEngine;

// Tweens the alpha of a widget or panel, else of a sprite renderer's colour, else of the
// main colour of the renderer's material; the other channels are kept.
public class UIAlphaTween : UITweenBase
{
    UIRectBase m_Rect;
    Material m_Material;
    SpriteRenderer m_SpriteRenderer;
    public float from = 1.0f;
    public float to = 1.0f;
    bool m_LookedUp;

    // Decided once, at the first read or write.
    void FindTarget()
    {
        m_LookedUp = true;
        m_Rect = GetComponent<UIRectBase>();
        if (m_Rect != null)
            return;
        m_SpriteRenderer = GetComponent<SpriteRenderer>();
        if (m_SpriteRenderer != null)
            return;
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
            m_Material = renderer.material;
        if (m_Material == null)
            m_Rect = FindInChildren<UIRectBase>(gameObject);
    }

    // 1 without a target.
    public float GetValue()
    {
        if (!m_LookedUp)
            FindTarget();
        if (m_Rect != null)
            return m_Rect.GetAlpha();
        if (m_SpriteRenderer != null)
            return m_SpriteRenderer.color.a;
        if (m_Material != null)
            return m_Material.color.a;
        return 1.0f;
    }

    public void SetValue(float value)
    {
        if (!m_LookedUp)
            FindTarget();
        if (m_Rect != null)
        {
            m_Rect.SetAlpha(value);
        }
        else if (m_SpriteRenderer != null)
        {
            Color c = m_SpriteRenderer.color;
            c.a = value;
            m_SpriteRenderer.color = c;
        }
        else if (m_Material != null)
        {
            Color c = m_Material.color;
            c.a = value;
            m_Material.color = c;
        }
    }

    public float GetAlpha() { return GetValue(); }
    public void SetAlpha(float value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(Mathf.Lerp(from, to, shaped));
    }

    public static UIAlphaTween Begin(GameObject go, float duration, float alpha)
    {
        UIAlphaTween tween = StartOn<UIAlphaTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = alpha;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
