using System.Globalization;
using VexelEngine;

// The director's progress and its saving: the eight values through the save store, written
// on quit and when the application goes to the background, and kept within their ranges when
// they are read back.
public partial class StageDirector
{
    // Saving runs on quit and when the application goes to the background; the preference
    // store is written out afterwards so that nothing waits for a later flush.
    public virtual void SaveProgressHook()
    {
        SaveProgress();
        PlayerPrefs.Save();
    }

    public virtual void OnApplicationQuit() { SaveProgressHook(); }

    public virtual void OnApplicationPause(bool paused)
    {
        if (paused)
            SaveProgressHook();
    }

    // Saving and loading the eight progress values through the save store.
    public virtual void SaveProgress()
    {
        SaveStore.SetString(StageDirectorData.GoldKey, gold.ToString(CultureInfo.InvariantCulture));
        SaveStore.SetInt(StageDirectorData.CharacterLevelKey, characterLevel);
        SaveStore.SetInt(StageDirectorData.SkillLevelKey, skillLevel);
        SaveStore.SetInt(StageDirectorData.TouchLevelKey, touchLevel);
        SaveStore.SetInt(StageDirectorData.UnlockedStagesKey, unlockedStages);
        SaveStore.SetInt(StageDirectorData.CurrentStageKey, currentStage);
        SaveStore.SetInt(StageDirectorData.WaveNumberKey, waveNumber);
        SaveStore.SetInt(StageDirectorData.SoundFlagsKey, SoundFlags());
    }

    public int SoundFlags()
    {
        int flags = 0;
        if (!IsMusicMuted())
            flags |= StageDirectorData.MusicFlag;
        if (!effectsMuted)
            flags |= StageDirectorData.EffectsFlag;
        if (!vibrationOff)
            flags |= StageDirectorData.VibrationFlag;
        return flags;
    }

    // Every value is kept within its range, so an entry from an older or a broken save cannot
    // leave a level without its table record.
    public virtual void LoadProgress()
    {
        gold = ParseGold(SaveStore.GetString(StageDirectorData.GoldKey, StageDirectorData.DefaultGoldText));
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.SyncGold();
        SetCharacterLevel(SaveStore.GetInt(StageDirectorData.CharacterLevelKey, 1));
        skillLevel = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.SkillLevelKey, 1), 1, StageDirectorData.MaxSkillLevel);
        touchLevel = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.TouchLevelKey, 1), 1, StageDirectorData.MaxTouchLevel);
        GameKinds kinds = GameTables.Kinds;
        unlockedStages = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.UnlockedStagesKey, 1), 1, kinds.stages);
        currentStage = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.CurrentStageKey, 0), 0, kinds.stages);
        waveNumber = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.WaveNumberKey, 0), 0, kinds.waves);
        ApplySoundFlags(SaveStore.GetInt(StageDirectorData.SoundFlagsKey, StageDirectorData.AllSoundFlags));
    }

    public void ApplySoundFlags(int flags)
    {
        m_MusicMuted = (flags & StageDirectorData.MusicFlag) == 0;
        ReplaceableEngineCalls.SetMute(musicSource, m_MusicMuted);
        effectsMuted = (flags & StageDirectorData.EffectsFlag) == 0;
        vibrationOff = (flags & StageDirectorData.VibrationFlag) == 0;
    }

    // Decimal text in the invariant culture, within 0 and the cap; anything else is 0.
    public static long ParseGold(string text)
    {
        long value;
        if (!long.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out value))
        {
            Debug.LogError(StageDirectorData.BadGoldError + text);
            return 0;
        }
        return value > StageDirectorData.GoldCap ? StageDirectorData.GoldCap : value;
    }
}
