using System.Collections;
using System.Globalization;
using VexelEngine;

// The director's economy and upgrades: the character's levels and looks, damage, prices,
// rewards with the gold cap, the purchases behind the confirm dialog and quitting.
public partial class StageDirector
{
    // Progress, levels and prices.
    public virtual void SetCharacterLevel(int level)
    {
        characterLevel = Mathf.Clamp(level, 1, StageDirectorData.MaxCharacterLevel);
        int step = LookStep(characterLevel);
        ApplyCharacterStats();
        if (BattleHudPanel.instance != null)
            BattleHudPanel.instance.ShowLevel(characterLevel);
        if (step == characterLook)
            return;
        characterLook = step;
        ApplyCharacterLook(StageDirectorData.LookPrefix + (step + 1).ToString(CultureInfo.InvariantCulture));
    }

    // The appearance step of a level: 0 for 1 to 25, 1 for 26 to 49, 2 for 50 to 74, 3 for 75 to
    // 98 and 4 for 99, from float arithmetic.
    public static int LookStep(int level)
    {
        return Mathf.FloorToInt((float)(level - 1) / 24.5f);
    }

    // The character takes the named look.
    public virtual void ApplyCharacterLook(string look)
    {
        if (character != null)
            character.SetupSkeleton(look);
    }

    public virtual void RaiseCharacterLevel() { SetCharacterLevel(characterLevel + 1); }
    public virtual void LowerCharacterLevel() { SetCharacterLevel(characterLevel - 1); }

    // The base damage of a hit is drawn from [minDamage, maxDamage).
    public virtual void ApplyCharacterStats()
    {
        CharacterAtt record = GameTables.GetInstance().GetCharacter(characterLevel);
        if (record == null)
            return;
        maxDamage = record.power + 1;
        minDamage = maxDamage * 95 / 100 - 1;
    }

    public int DrawBaseDamage() { return Random.Range(minDamage, maxDamage); }

    public virtual void UpgradeSkill()
    {
        if (skillLevel >= StageDirectorData.MaxSkillLevel)
            return;
        ++skillLevel;
        currentSkill = GameTables.GetInstance().GetSkill(skillLevel);
    }

    public virtual void UpgradeTouch()
    {
        if (touchLevel >= StageDirectorData.MaxTouchLevel)
            return;
        ++touchLevel;
        currentTouch = GameTables.GetInstance().GetTouch(touchLevel);
    }

    // The price of the next level: 0 at the top, the cap when the table has no record for it.
    public virtual long NextCharacterCost()
    {
        if (characterLevel == StageDirectorData.MaxCharacterLevel)
            return 0;
        CharacterAtt next = GameTables.GetInstance().GetCharacter(characterLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    public virtual long NextSkillCost()
    {
        if (skillLevel == StageDirectorData.MaxSkillLevel)
            return 0;
        SkillAtt next = GameTables.GetInstance().GetSkill(skillLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    public virtual long NextTouchCost()
    {
        if (touchLevel == StageDirectorData.MaxTouchLevel)
            return 0;
        TouchAtt next = GameTables.GetInstance().GetTouch(touchLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    // Rewards: the gauge, the kill count, the monsters alive and the gold up to its cap.
    public virtual void OnMonsterKilled(long reward)
    {
        skillGauge += 2.0f;
        ++killCount;
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.ShowKills(killCount);
        --aliveCount;
        if (SkillButtonBar.instance != null)
            SkillButtonBar.instance.Show(skillGauge, skillGaugeMax);
        // A negative reward pays nothing, and the cap is compared without overflowing.
        if (reward < 0)
        {
            Debug.LogError(StageDirectorData.NegativeRewardError + reward.ToString(CultureInfo.InvariantCulture));
            reward = 0;
        }
        if (reward > StageDirectorData.GoldCap - gold)
        {
            reward = StageDirectorData.GoldCap - gold;
            gold = StageDirectorData.GoldCap;
        }
        else
        {
            gold += reward;
        }
        if (reward > 0)
            ShowGoldGain(reward);
    }

    // Menu actions behind the confirm dialog.
    public virtual void OnDialogConfirm(int action)
    {
        switch (action)
        {
        case 0:
            InterfaceDirector.GetInstance().StartCover();
            QuitGame();
            break;
        case 1:
            if (Time.timeScale == 0.0f)
                Time.timeScale = 1.0f;
            InterfaceDirector.GetInstance().StartCover();
            SetState(2);
            break;
        case 2:
            if (Spend(NextCharacterCost()))
                RaiseCharacterLevel();
            RefreshAfterPurchase();
            break;
        case 3:
            if (Spend(NextSkillCost()))
                UpgradeSkill();
            RefreshAfterPurchase();
            break;
        case 4:
            if (Spend(NextTouchCost()))
                UpgradeTouch();
            RefreshAfterPurchase();
            break;
        case 5:
            BeginStage(currentStage, true);
            break;
        case 6:
            Time.timeScale = 1.0f;
            SetState(2);
            break;
        }
    }

    // A price that is missing from the tables or above the gold buys nothing, so the gold never
    // goes below 0.
    bool Spend(long price)
    {
        if (price < 0 || price >= StageDirectorData.GoldCap || price > gold)
        {
            Debug.LogWarning(StageDirectorData.RefusedPurchaseWarning + price.ToString(CultureInfo.InvariantCulture));
            return false;
        }
        gold -= price;
        return true;
    }

    void RefreshAfterPurchase()
    {
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.SyncGold();
        if (UpgradeListPanel.instance != null)
            UpgradeListPanel.instance.Refresh();
    }

    public virtual void OnDialogCancel(int action)
    {
        // Cancelling the dialog that offered to go on with a stage starts it afresh.
        if (action == 5)
            BeginStage(currentStage, false);
    }

    public virtual void QuitGame()
    {
        Time.timeScale = 1.0f;
        StartCoroutine(QuitRoutine());
    }

    public IEnumerator QuitRoutine()
    {
        yield return new WaitForSeconds(1.0f);
        QuitApplication();
    }

    public virtual void QuitApplication() { Application.Quit(); }
}
