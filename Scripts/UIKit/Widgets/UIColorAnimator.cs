using VexelEngine;

// Copies its colour every frame into the widget of its object. Binds when enabled; pushes in
// Update, before the panels' late pass.
public class UIColorAnimator : MonoBehaviour
{
    public UIWidget widget;
    public Color color = Color.white;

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
        Push();
    }

    public void Push()
    {
        if (widget != null)
            widget.SetColor(color);
    }
}
