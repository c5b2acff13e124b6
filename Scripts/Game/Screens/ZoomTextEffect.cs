using VexelEngine;

// The gold-gain text at the top right: it pops from scale 1 to 1.5 and back, then slides up
// and switches itself off past y 330.
public class ZoomTextEffect : MonoBehaviour
{
    public const string PrefabPath = "UI/Effects/ZoomText";
    public const string TextPrefix = "+";
    public const string TextSuffix = " G";
    public static readonly Vector3 Origin = new Vector3(426, 265, 0);
    public const float ZoomSpeed = 10f;
    public const float RiseSpeed = 300f;
    public const float EndY = 330f;

    public UITextLabel label;
    // 0 growing, 1 shrinking, any other value rising.
    public int phase;

    public static ZoomTextEffect Create()
    {
        InterfaceDirector director = InterfaceDirector.GetInstance();
        return director != null ? director.LoadPart<ZoomTextEffect>(PrefabPath, director.topLayer) : null;
    }

    public void Awake()
    {
        Bind();
    }

    public void Bind()
    {
        label = transform.GetComponent<UITextLabel>();
    }

    public void Show(long amount)
    {
        GameUiTools.SetText(label, TextPrefix + amount + TextSuffix);
        transform.localPosition = Origin;
        transform.localScale = Vector3.one;
        phase = 0;
    }

    public void Update()
    {
        float d = Time.deltaTime;
        if (phase == 0 || phase == 1)
        {
            float s = transform.localScale.x;
            if (phase == 0)
            {
                s += d * ZoomSpeed;
                if (s > 1.5f)
                {
                    s = 1.5f;
                    phase = 1;
                }
            }
            else
            {
                s -= d * ZoomSpeed;
                if (s < 1f)
                {
                    s = 1f;
                    phase = 2;
                }
            }
            transform.localScale = new Vector3(s, s, 1);
            return;
        }
        Vector3 p = transform.localPosition;
        float y = p.y + d * RiseSpeed;
        transform.localPosition = new Vector3(p.x, y, 0);
        if (y > EndY)
            gameObject.SetActive(false);
    }
}
