using VexelEngine;

// Copies its alpha every frame into the widget and the panel of its object, so whatever
// writes the value fades the UI. Binds when enabled; pushes in Update, before the panels'
// late pass.
public class UIAlphaAnimator : MonoBehaviour
{
    public UIWidget widget;
    public UIPanel panel;
    public float alpha = 1f;

    protected virtual void OnEnable()
    {
        Bind();
    }

    protected virtual void Update()
    {
        Push();
    }

    public void Bind()
    {
        widget = GetComponent<UIWidget>();
        panel = GetComponent<UIPanel>();
        Push();
    }

    public void Push()
    {
        if (widget != null)
            widget.SetAlpha(alpha);
        if (panel != null)
            panel.SetAlpha(alpha);
    }
}
