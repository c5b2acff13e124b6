using VexelEngine;

// The tooltip: one registered instance shows a text at the pointer, sized to the text and
// kept on screen, fading (and optionally growing) in and out in real time.
public class UITooltipBox : MonoBehaviour
{
    public static UITooltipBox instance;

    public Camera uiCamera;
    public UITextLabel textLabel;
    public UIWidget background;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIWidget[] widgets;
    public float appearSpeed = 10f;
    public bool growIn = true;
    [System.NonSerialized] public float targetAlpha;
    [System.NonSerialized] public float currentAlpha;
    [System.NonSerialized] public Vector3 position;
    [System.NonSerialized] public Vector3 size;

    public static void Display(string text)
    {
        if (instance != null)
            instance.PlaceText(text);
    }

    public static bool IsShowing()
    {
        return instance != null && instance.targetAlpha == 1f;
    }

    protected void Awake()
    {
        instance = this;
    }

    protected void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    public virtual void Start()
    {
        cachedTransform = transform;
        widgets = GetComponentsInChildren<UIWidget>();
        position = cachedTransform.localPosition;
        if (uiCamera == null)
            uiCamera = UITools.FindCameraForLayer(gameObject.layer);
        ApplyAlpha(0f);
    }

    public virtual void ApplyAlpha(float a)
    {
        if (widgets == null)
            return;
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget w = widgets[i];
            if (w == null)
                continue;
            Color c = w.color;
            c.a = a;
            w.SetColor(c);
        }
    }

    // The y of the parent's lossy scale: 1 without a parent.
    float ParentScaleY()
    {
        Transform parent = (cachedTransform != null ? cachedTransform : transform).parent;
        return parent == null ? 1f : parent.lossyScale.y;
    }

    public virtual void PlaceText(string text)
    {
        if (textLabel == null || string.IsNullOrEmpty(text))
        {
            targetAlpha = 0f;
            return;
        }
        if (cachedTransform == null)
            cachedTransform = transform;
        targetAlpha = 1f;
        textLabel.SetText(text);
        position = Input.mousePosition;
        Transform labelTransform = textLabel.transform;
        Vector3 o = labelTransform.localPosition;
        Vector3 k = labelTransform.localScale;
        Vector2 printed = textLabel.GetPrintedSize();
        size = new Vector3(printed.x * k.x, printed.y * k.y, 0f);
        if (background != null)
        {
            Vector4 b = background.GetBorder();
            size.x += b.x + b.z + (o.x - b.x) * 2f;
            size.y += b.y + b.w + (-o.y - b.y) * 2f;
            background.SetWidth(Mathf.RoundToInt(size.x));
            background.SetHeight(Mathf.RoundToInt(size.y));
        }
        float screenWidth = Screen.width;
        float screenHeight = Screen.height;
        if (uiCamera != null)
        {
            float scaleY = ParentScaleY();
            if (!(scaleY > 0f) || float.IsInfinity(scaleY) || screenWidth <= 0f || screenHeight <= 0f)
            {
                // No usable scale: the box goes to the pointer without the screen clamp.
                cachedTransform.position = uiCamera.ScreenToWorldPoint(position);
            }
            else
            {
                float x = Mathf.Clamp01(position.x / screenWidth);
                float y = Mathf.Clamp01(position.y / screenHeight);
                float s = uiCamera.orthographicSize / scaleY;
                float r = screenHeight * 0.5f / s;
                float mx = r * size.x / screenWidth;
                float my = r * size.y / screenHeight;
                x = Mathf.Min(x, 1f - mx);
                y = Mathf.Max(y, my);
                cachedTransform.position = uiCamera.ViewportToWorldPoint(new Vector3(x, y, position.z));
            }
            position = cachedTransform.localPosition;
            position.x = Mathf.Round(position.x);
            position.y = Mathf.Round(position.y);
            cachedTransform.localPosition = position;
        }
        else
        {
            if (position.x + size.x > screenWidth)
                position.x = screenWidth - size.x;
            if (position.y - size.y < 0f)
                position.y = size.y;
            position.x -= screenWidth * 0.5f;
            position.y -= screenHeight * 0.5f;
        }
    }

    public virtual void Update()
    {
        if (currentAlpha == targetAlpha)
            return;
        currentAlpha = Mathf.Lerp(currentAlpha, targetAlpha, UIRealClock.GetDeltaTime() * appearSpeed);
        if (Mathf.Abs(currentAlpha - targetAlpha) < 0.001f)
            currentAlpha = targetAlpha;
        ApplyAlpha(currentAlpha * currentAlpha);
        if (growIn && cachedTransform != null)
        {
            Vector3 off = size * 0.25f;
            off.y = -off.y;
            float factor = 1.5f - currentAlpha * 0.5f;
            cachedTransform.localPosition = Vector3.Lerp(position - off, position, currentAlpha);
            cachedTransform.localScale = Vector3.one * factor;
        }
    }
}
