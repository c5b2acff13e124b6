using VexelEngine;

// The upgrade list of the home screen; the interface director creates it in its screen layer
// and reaches it through the static instance. It shows the character level (current and next),
// the skill and touch levels as fill bars and the price of each upgrade; a buy button is enabled
// exactly when its level is below the maximum, the next level has a record and its price is at
// most the gold. Buying asks the confirm dialog; the stage director makes the purchase.
public class UpgradeListPanel : MonoBehaviour
{
    public const int MaxCharacterLevel = 99;
    public const int MaxSkillLevel = 25;
    public const string MaxText = "MAX";
    public const string LevelPrefix = "Lv.";
    public const string BuyMessage = "Buy this upgrade?";
    // The price the stage director reports when the next level has no record.
    public const long MissingRecordPrice = 9999999999999L;

    public const string LevelLabelName = "LevelLabel";
    public const string NextLevelLabelName = "NextLevelLabel";
    public static readonly string[] CostLabelNames = {"CharacterCost", "SkillCost", "TouchCost"};
    public static readonly string[] ButtonNames = {"CharacterButton", "SkillButton", "TouchButton"};
    public const string SkillFillName = "SkillFill";
    public const string TouchFillName = "TouchFill";

    public static UpgradeListPanel instance;

    public UITextLabel levelLabel;
    public UITextLabel nextLevelLabel;
    public UIPushButton[] upgradeButtons;
    public UITextLabel[] costLabels;
    public UIAtlasSprite skillFill;
    public UIAtlasSprite touchFill;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void Start() { }

    public virtual void OnEnable() { }

    public virtual void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        upgradeButtons = new UIPushButton[3];
        costLabels = new UITextLabel[3];
        foreach (UITextLabel label in GetComponentsInChildren<UITextLabel>(true))
        {
            string n = label.name;
            if (n == LevelLabelName)
                levelLabel = label;
            else if (n == NextLevelLabelName)
                nextLevelLabel = label;
            else
            {
                int i = System.Array.IndexOf(CostLabelNames, n);
                if (i >= 0)
                    costLabels[i] = label;
            }
        }
        foreach (UIAtlasSprite sprite in GetComponentsInChildren<UIAtlasSprite>(true))
        {
            if (sprite.name == SkillFillName)
                skillFill = sprite;
            else if (sprite.name == TouchFillName)
                touchFill = sprite;
        }
        foreach (UIPushButton button in GetComponentsInChildren<UIPushButton>(true))
        {
            int i = System.Array.IndexOf(ButtonNames, button.name);
            if (i >= 0)
                upgradeButtons[i] = button;
        }
    }

    public virtual void Hide()
    {
        gameObject.SetActive(false);
    }

    public virtual void Refresh()
    {
        StageDirector director = StageDirector.GetInstance();
        if (director == null)
            return;
        long gold = director.gold;
        int c = director.characterLevel;
        GameUiTools.SetText(levelLabel, c >= MaxCharacterLevel ? MaxText : LevelPrefix + c);
        GameUiTools.SetText(nextLevelLabel, c < MaxCharacterLevel ? LevelPrefix + (c + 1) : MaxText);
        ShowPrice(0, c < MaxCharacterLevel, director.NextCharacterCost(), gold);

        SetFill(skillFill, director.skillLevel);
        ShowPrice(1, director.skillLevel < MaxSkillLevel, director.NextSkillCost(), gold);

        SetFill(touchFill, director.touchLevel);
        ShowPrice(2, director.touchLevel < StageDirectorData.MaxTouchLevel, director.NextTouchCost(), gold);
    }

    // A missing next-level record reads as unaffordable whatever the gold, so the cap of gold
    // never buys a level that does not exist.
    void ShowPrice(int index, bool belowMax, long price, long gold)
    {
        UIPushButton button = upgradeButtons != null ? upgradeButtons[index] : null;
        if (button)
            button.SetIsEnabled(belowMax && price < MissingRecordPrice && price <= gold);
        GameUiTools.SetText(costLabels != null ? costLabels[index] : null, price.ToString());
    }

    static void SetFill(UIAtlasSprite sprite, int level)
    {
        if (sprite)
            sprite.SetFillAmount(LevelFill(level));
    }

    public static float LevelFill(int level)
    {
        return (float)(level * (double)0.03716f + (level / 5) * (double)0.01775f);
    }

    public virtual void OnCloseButton()
    {
        StageDirector director = StageDirector.GetInstance();
        if (director != null)
            director.PlayButtonSound();
        SceneryBuilder scenery = SceneryBuilder.GetInstance();
        if (scenery != null && scenery.homeSwitchProp != null)
            scenery.SetHomePropVariant(false);
        Hide();
    }

    public virtual void OnBuyCharacter() { OfferPurchase(2); }
    public virtual void OnBuySkill() { OfferPurchase(3); }
    public virtual void OnBuyTouch() { OfferPurchase(4); }

    void OfferPurchase(int action)
    {
        StageDirector director = StageDirector.GetInstance();
        if (director == null || director.gold <= 1)
            return;
        director.PlayButtonSound();
        ConfirmDialogPanel dialog = ConfirmDialogPanel.instance;
        if (dialog == null)
            return;
        dialog.gameObject.SetActive(true);
        dialog.Show(BuyMessage, action, 0);
    }
}
