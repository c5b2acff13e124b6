using VexelEngine;

// The stage director's game data: resource paths, the loss notice and the battle's pacing
// numbers. The data generator writes the resources under these paths.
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
    public static readonly string[] MonsterPrefabPaths = {
        "Actors/Monster0", "Actors/Monster1", "Actors/Monster2", "Actors/Monster3", "Actors/Boss",
    };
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
    public const int WavesPerStage = 24;
    public const int WavesPerBoss = 8;
    public const int LastStage = 9;
    public const float WaveSeconds = 120.0f;
    public const float ExtraSpawnSeconds = 90.0f;
    public const float StageClearSeconds = 3.0f;
    public const float TouchWindowSeconds = 0.2f;
    public const float MoveThresholdPixels = 5.0f;
    public const float FullCombo = 300.0f;
    public const int LossCount = 26;

    public static readonly Vector3 TitlePosition = new Vector3(2000f, 0f, 0f);
}
