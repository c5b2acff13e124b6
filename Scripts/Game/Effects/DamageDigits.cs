using VexelEngine;

// A damage number of up to five digit sprites (the first five children, ten-thousands first)
// that rises and fades out; leading zeros stay hidden.
public class DamageDigits : MonoBehaviour
{
    public const int Largest = 99999;
    static readonly Color Highlight = new Color(0.9f, 0.27f, 0.27f, 1);
    static readonly Color Hidden = new Color(0, 0, 0, 0);

    public SpriteRenderer[] digitRenderers;
    public Sprite[] digitSprites;
    public Vector3 position;
    public float alpha;
    public Color tint;

    protected virtual Sprite[] LoadDigits(string path)
    {
        return Resources.LoadAll<Sprite>(path);
    }

    public void Awake()
    {
        digitSprites = LoadDigits(SceneryData.DigitSheetPath);
        digitRenderers = new SpriteRenderer[5];
        for (int i = 0; i < 5 && i < transform.childCount; ++i)
            digitRenderers[i] = transform.GetChild(i).GetComponent<SpriteRenderer>();
    }

    // Numbers outside 0..99999 are clamped, so five digits always hold them.
    public void Show(Vector3 point, int number, bool highlight)
    {
        position = point;
        tint = highlight ? Highlight : Color.white;
        alpha = 255;
        int shown = 5;
        bool started = false;
        int divisor = 10000;
        int n = Mathf.Clamp(number, 0, Largest);
        for (int i = 0; i < 5; ++i)
        {
            int d = n / divisor;
            n %= divisor;
            SpriteRenderer renderer = digitRenderers[i];
            if (!started)
            {
                if (d > 0)
                    started = true;
                else
                {
                    if (renderer != null)
                        renderer.color = Hidden;
                    --shown;
                }
            }
            if (started && renderer != null)
            {
                renderer.color = Color.white;
                if (digitSprites != null && d < digitSprites.Length)
                    renderer.sprite = digitSprites[d];
            }
            divisor /= 10;
        }
        position.x -= transform.localScale.x * 1.4f - 18 * shown;
        transform.localPosition = position;
    }

    public void Update()
    {
        position.y += Time.deltaTime * 500;
        transform.localPosition = position;
        alpha -= Time.deltaTime * 500;
        if (alpha < 0)
            gameObject.SetActive(false);
        tint.a = alpha / 255;
        foreach (SpriteRenderer renderer in digitRenderers)
            if (renderer != null && renderer.color.a > 0)
                renderer.color = tint;
    }
}
