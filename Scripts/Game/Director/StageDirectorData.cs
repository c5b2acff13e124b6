using VexelEngine;

// The stage director's game data: resource paths, the loss notice and the battle's pacing
// numbers. The data generator writes the resources under these paths. The stage, wave and
// boss counts and the monsters' prefabs come from the kinds table (GameTables.Kinds).
public static class StageDirectorData
{
    public const string MusicPath = "Sounds/music_battle";
    public const string HitSoundPath = "Sounds/hit";
    public const string CoinSoundsFolder = "Sounds/Coins";
    public const string ButtonSoundPath = "Sounds/button";
    public const string RecordsSoundPath = "Sounds/records";
    public const string TitleSoundPath = "Sounds/title";
    public const string StageSoundPath = "Sounds/stage";
    public const string StrikePrefabAPath = "Effects/StrikeA";
    public const string StrikePrefabBPath = "Effects/StrikeB";
    public const string CharacterPrefabPath = "Actors/Character";
    public const string EffectFramesAFolder = "Effects/StrikeFramesA";
    public const string EffectFramesBFolder = "Effects/StrikeFramesB";

    public const string LossText = "Too many monsters!\nThe village has been overrun.";
    public const string MissingWaveError = "No wave record for wave ";

    // The back key.
    public const int BackKey = 27;
    // The action code and the mode of the loss notice.
    public const int LossAction = 6;
    public const int LossMode = 1;

    public const int PooledPerKind = 10;
    public const int PooledTexts = 10;
    public const float WaveSeconds = 120.0f;
    public const float ExtraSpawnSeconds = 90.0f;
    public const float StageClearSeconds = 3.0f;
    public const float TouchWindowSeconds = 0.2f;
    public const float MoveThresholdPixels = 5.0f;
    public const float FullCombo = 300.0f;
    public const int LossCount = 26;

    // The progress entries of the save store.
    public const string GoldKey = "progress.gold";
    public const string CharacterLevelKey = "progress.characterLevel";
    public const string SkillLevelKey = "progress.skillLevel";
    public const string TouchLevelKey = "progress.touchLevel";
    public const string UnlockedStagesKey = "progress.unlockedStages";
    public const string CurrentStageKey = "progress.currentStage";
    public const string WaveNumberKey = "progress.waveNumber";
    public const string SoundFlagsKey = "progress.soundFlags";
    public const string DefaultGoldText = "0";
    // Set bits of the sound flags mean on.
    public const int MusicFlag = 16;
    public const int EffectsFlag = 4;
    public const int VibrationFlag = 1;
    public const int AllSoundFlags = MusicFlag | EffectsFlag | VibrationFlag;

    // The character's looks are named by this prefix and 1 to 5.
    public const string LookPrefix = "look";
    public const int MaxCharacterLevel = 99;
    public const int MaxSkillLevel = 25;
    public const int MaxTouchLevel = 25;
    // The most gold, and the price of a level missing from the tables.
    public const long GoldCap = 9999999999999L;
    // Monsters this near the skill's strike point, or nearer, are spared.
    public const float StrikeRadius = 70.0f;

    public const string RefusedPurchaseWarning = "Purchase refused at price ";
    public const string NegativeRewardError = "A kill cannot pay a negative reward: ";
    public const string BadGoldError = "Saved gold is not a decimal number: ";

    public static readonly Vector3 TitlePosition = new Vector3(2000f, 0f, 0f);
}
