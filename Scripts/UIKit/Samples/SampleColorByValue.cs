using VexelEngine;

// Colours a widget along a row of colours by the value of a fill bar or a sprite's fill
// amount, keeping the widget's alpha.
public class SampleColorByValue : MonoBehaviour
{
    public UIWidget widget;
    public Color[] colors = {new Color(1f, 0f, 0f, 1f), new Color(1f, 0.92156863f, 0.015686275f, 1f),
                             new Color(0f, 1f, 0f, 1f)};

    UIFillBar m_Bar;
    UISpriteBase m_Sprite;

    void Start()
    {
        m_Bar = GetComponent<UIFillBar>();
        m_Sprite = GetComponent<UISpriteBase>();
        UpdateColor();
    }

    public void UpdateColor()
    {
        if (widget == null || colors == null || colors.Length == 0)
            return;
        float v;
        if (m_Bar != null)
            v = m_Bar.GetValue();
        else if (m_Sprite != null)
            v = m_Sprite.GetFillAmount();
        else
            return;
        int n = colors.Length;
        float f = v * (n - 1);
        int i = Mathf.FloorToInt(f);
        Color k = colors[0];
        if (i >= 0)
        {
            if (i + 1 < n)
                k = Color.Lerp(colors[i], colors[i + 1], f - i);
            else if (i < n)
                k = colors[i];
            else
                k = colors[n - 1];
        }
        k.a = widget.GetColor().a;
        widget.SetColor(k);
    }
}
