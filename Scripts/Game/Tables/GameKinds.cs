using System.Collections.Generic;

// The game's kinds table: the stage, wave and boss counts and the monster kinds, the walking
// kinds in order and the boss last. A kind's prefab and sound names derive from its name.
public class GameKinds
{
    public const string PrefabFolder = "Actors/";

    public readonly List<string> names = new List<string>();
    public int stages;
    public int waves;
    public int bosses;

    // The kind of the boss, the last; -1 without kinds.
    public int BossKind { get { return names.Count - 1; } }
    // At least 1, so that an incomplete table (already logged) divides by nothing worse.
    public int WavesPerStage { get { return System.Math.Max(1, stages > 0 ? waves / stages : 0); } }
    public int WavesPerBoss { get { return System.Math.Max(1, bosses > 0 ? waves / bosses : 0); } }

    public bool IsBoss(int kind) { return kind == BossKind; }

    public string Name(int kind) { return kind >= 0 && kind < names.Count ? names[kind] : ""; }

    public string PrefabPath(int kind) { return PrefabFolder + Name(kind); }

    // The name in lower case, as the sound paths hold it.
    public string SoundName(int kind) { return Name(kind).ToLowerInvariant(); }
}
