using VexelEngine;

// The battle HUD: the character's level (a band icon and the number) and the combo gauge. The
// gauge fills while the player keeps touching, falls twice as fast without touches, takes one
// of three colours by band, sets the game speed of that band and shakes from half full on.
public class BattleHudPanel : MonoBehaviour
{
    public const string LevelIconName = "LevelIcon";
    public const string ComboGaugeName = "ComboGauge";
    public const string LevelLabelName = "LevelLabel";
    public const string LevelIconPrefix = "LevelIcon";

    public const float ComboMax = 300.0f;
    public const float ComboRise = 10.0f;
    public const float ComboFall = 20.0f;
    public const float LevelBandWidth = 24.5f;
    public const int LevelIconCount = 5;

    public static BattleHudPanel instance;

    public UIAtlasSprite levelIcon;
    public UIAtlasSprite comboFill;
    public Transform comboGauge;
    public UITextLabel levelLabel;
    public Color[] comboColors;
    public float combo;
    public Vector3 comboGaugeRest;

    // The combo summed in double: frame by frame in float, 15 s of 1/60 s frames would end
    // short of the band edges by round-off. Taken up again whenever combo is set from outside.
    [System.NonSerialized] double m_ComboSum;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void Start()
    {
        ResetGauge();
    }

    public void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        Transform t = transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            string name = child.name;
            if (name == LevelIconName)
                levelIcon = child.GetComponent<UIAtlasSprite>();
            else if (name == ComboGaugeName)
            {
                comboGauge = child;
                comboGaugeRest = child.localPosition;
                comboFill = child.childCount > 0 ? child.GetChild(0).GetComponent<UIAtlasSprite>() : null;
            }
            else if (name == LevelLabelName)
                levelLabel = child.GetComponent<UITextLabel>();
        }
        comboColors = new Color[] {
            new Color(0.2392f, 0.8235f, 1.0f, 1.0f),
            new Color(1.0f, 0.45f, 0.0039f, 1.0f),
            new Color(1.0f, 0.0039f, 0.0039f, 1.0f),
        };
    }

    public void ResetGauge()
    {
        if (comboFill == null)
            return;
        comboFill.SetFillAmount(0.0f);
        comboFill.SetColor(comboColors[0]);
    }

    public virtual void Update()
    {
        FollowSkillBar();
        StageDirector director = StageDirector.Instance;
        if (director == null)
            return;
        float d = Time.deltaTime;
        int activity = director.touchActivity;
        if ((float)m_ComboSum != combo)
            m_ComboSum = combo;
        if (activity > 0 && combo < ComboMax)
            m_ComboSum = System.Math.Min(m_ComboSum + (double)d * ComboRise, ComboMax);
        else if (activity == 0 && combo > 0.0f)
            m_ComboSum = System.Math.Max(m_ComboSum - (double)d * ComboFall, 0.0);
        combo = (float)m_ComboSum;
        if (comboFill == null)
            return;
        comboFill.SetFillAmount(combo / ComboMax);
        float f = comboFill.fillAmount;
        int band = f < 0.5f ? 0 : (f < 0.75f ? 1 : 2);
        float speed = band == 0 ? 1.0f : (band == 1 ? 1.4f : 2.0f);
        comboFill.SetColor(comboColors[band]);
        director.SetGameSpeed(speed);
        Shake();
    }

    // The gauge belongs to the battle: it shows while the skill bar does, which the stage
    // director shows for a stage and hides at the title.
    public void FollowSkillBar()
    {
        if (comboGauge == null)
            return;
        SkillButtonBar bar = SkillButtonBar.instance;
        bool shown = bar != null && bar.gameObject.activeSelf;
        if (comboGauge.gameObject.activeSelf != shown)
            comboGauge.gameObject.SetActive(shown);
    }

    public void Shake()
    {
        StageDirector director = StageDirector.Instance;
        if (comboFill == null || comboGauge == null || director == null)
            return;
        float f = comboFill.fillAmount;
        if (f < 0.5f || director.touchActivity == 0)
            return;
        float a = f > 0.75f ? 3.0f : 1.0f;
        comboGauge.localPosition = new Vector3(comboGaugeRest.x + Random.Range(-a, a),
                                               comboGaugeRest.y + Random.Range(-a, a), comboGaugeRest.z);
    }

    // Levels 1 to 25 show icon 1, each further 24.5 levels the next; past the fifth band the
    // icon stays as it is.
    public void ShowLevel(int level)
    {
        int band = Mathf.FloorToInt((level - 1) / LevelBandWidth);
        if (band < LevelIconCount && levelIcon != null)
            levelIcon.SetSpriteName(LevelIconPrefix + (band + 1));
        GameUiTools.SetText(levelLabel, level.ToString());
    }
}
