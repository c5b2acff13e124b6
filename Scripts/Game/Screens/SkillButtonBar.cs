using VexelEngine;

// The skill bar of the battle: the skill charge as a fill bar and the skill button, whose
// sprite and availability follow the charge. A full charge fires the full skill, any other
// the small one.
public class SkillButtonBar : MonoBehaviour
{
    public const string SkillFillName = "SkillFill";
    public const string SkillButtonName = "SkillButton";
    public const string NotReadySprite = "SkillNotReady";
    public const string HalfChargeSprite = "SkillHalf";
    public const string FullChargeSprite = "SkillFull";

    public static SkillButtonBar instance;

    public UIAtlasSprite skillFill;
    public UIPushButton skillButton;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void Start()
    {
        ResetDisplay();
    }

    public virtual void OnDisable()
    {
    }

    public virtual void OnDestroy()
    {
    }

    public void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        Transform t = transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (child.name == SkillFillName)
                skillFill = child.GetComponent<UIAtlasSprite>();
            else if (child.name == SkillButtonName)
                skillButton = child.GetComponent<UIPushButton>();
        }
    }

    public void ResetDisplay()
    {
        if (skillFill != null)
            skillFill.SetFillAmount(0.0f);
        SetButton(false, NotReadySprite);
    }

    // The charge and capacity shown last.
    public float charge;
    public float capacity;

    // A capacity of 0 or less has no ratio: any charge then counts as full, none as empty.
    public void Show(float value, float max)
    {
        charge = value;
        capacity = max;
        float ratio;
        if (capacity <= 0.0f)
            ratio = charge > 0.0f ? 1.0f : 0.0f;
        else
            ratio = capacity >= charge ? charge / capacity : 1.0f;
        if (skillFill != null)
            skillFill.SetFillAmount(ratio);
        if (ratio < 0.5f)
            SetButton(false, NotReadySprite);
        else if (ratio == 1.0f)
            SetButton(true, FullChargeSprite);
        else
            SetButton(true, HalfChargeSprite);
    }

    void SetButton(bool enabledState, string sprite)
    {
        if (skillButton == null)
            return;
        skillButton.SetIsEnabled(enabledState);
        skillButton.SetNormalSpriteName(sprite);
    }

    // A paused game spends nothing: the button does nothing while the time scale is 0.
    public void OnSkillButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director == null || Time.timeScale == 0.0f)
            return;
        director.PlayButtonSound();
        if (skillFill == null || skillFill.fillAmount != 1.0f)
            director.UseSmallSkill();
        else
            director.UseFullSkill();
    }
}
