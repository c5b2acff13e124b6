using VexelEngine;

// The damage number shown where a monster was hit: it rises 500 units a second, up to just
// below the HUD, and fades out in about half a second, then switches itself off and goes back
// to the pool.
public class FloatingTextEffect : MonoBehaviour
{
    public const string PrefabPath = "UI/Effects/FloatingText";
    public static readonly Color Highlight = new Color(0.9f, 0.27f, 0.27f, 1f);
    public const float Speed = 500f;
    // The numbers rise no higher than this: the HUD's bars, labels and buttons lie above it.
    public const float TopY = 140f;

    public UITextLabel label;
    public Color textColour = Color.white;
    public Vector3 floatPosition;
    // Opacity on a 0 to 255 scale.
    public float fadeAlpha;

    public static FloatingTextEffect Create()
    {
        InterfaceDirector director = InterfaceDirector.GetInstance();
        return director != null ? director.LoadPart<FloatingTextEffect>(PrefabPath, director.popupLayer) : null;
    }

    public void Awake()
    {
        Bind();
    }

    public void Bind()
    {
        label = transform.GetComponent<UITextLabel>();
    }

    public void Show(Vector3 position, int amount, bool highlight)
    {
        floatPosition = position;
        floatPosition.y = Mathf.Min(floatPosition.y, TopY);
        textColour = highlight ? Highlight : Color.white;
        GameUiTools.SetText(label, amount.ToString());
        fadeAlpha = 255f;
        transform.localPosition = floatPosition;
    }

    public void Update()
    {
        float d = Time.deltaTime;
        floatPosition.y = Mathf.Min(floatPosition.y + d * Speed, TopY);
        transform.localPosition = floatPosition;
        fadeAlpha -= d * Speed;
        if (fadeAlpha < 0f)
        {
            gameObject.SetActive(false);
            return;
        }
        textColour.a = fadeAlpha / 255f;
        if (label != null)
            label.SetColor(textColour);
    }
}
