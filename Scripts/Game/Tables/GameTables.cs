using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VexelEngine;

// The game's balance tables, read from four text assets when the singleton is first
// resolved, and the kinds table (Tables/Kinds, below), read on first use: one record per
// line ("\n" between lines, "," between fields, field 0 the key). A blank line, or a "\r"
// before the line break, reads as if absent. A bad line (too few fields, a field that is not
// a number, a key below 1 or seen before, a factor that is not finite, a negative count, cost
// or factor, a NUL or a byte that is not UTF-8) logs one error and ends that file: the records
// before it stay and the other files still load. A missing file leaves its table empty; an
// empty one, and else the first key that skips levels, are logged (the game keeps its
// defaults for what is missing): one message a file at most. Numbers are read in the
// invariant culture whatever the process's culture is.
public class GameTables : SceneSingleton<GameTables>
{
    public const string CharacterPath = "Tables/Character";
    public const string SkillAndTouchPath = "Tables/SkillTouch";
    public const string MonsterWavePath = "Tables/MonsterWave";
    public const string MonsterPath = "Tables/Monster";
    public const string KindsPath = "Tables/Kinds";

    internal const char LineSeparator = '\n';
    internal const char FieldSeparator = ',';

    // Where the tables' texts come from: the text asset at the path, or null when there is
    // none (or the resource is not a text asset). Tests put their texts here.
    public static Func<string, string> TextSource = LoadTextAsset;

    Dictionary<int, CharacterAtt> characterTable;
    Dictionary<int, SkillAtt> skillTable;
    Dictionary<int, TouchAtt> touchTable;
    Dictionary<int, MonsterWaveAtt> monsterWaveTable;
    Dictionary<int, MonsterAtt> monsterTable;
    // Read on first use, by whoever needs the kinds first (the director, a monster), and again
    // after the balance tables are loaded again.
    static GameKinds s_Kinds;

    public override void Init()
    {
        LoadCharacterTable();
        LoadSkillAndTouchTables();
        LoadMonsterWaveTable();
        LoadMonsterTable();
        s_Kinds = null;
    }

    // The kinds table: lines "stages,<n>", "waves,<n>", "bosses,<n>" (counts from 1, each once),
    // "kind,<name>" for the walking kinds in order and "boss,<name>" once after them. A bad line
    // logs one error and ends the file, as in the balance tables; a table without its three
    // counts, or without a kind and the boss, is logged as incomplete.
    public static GameKinds Kinds
    {
        get
        {
            if (s_Kinds == null)
                s_Kinds = LoadKinds();
            return s_Kinds;
        }
    }

    static GameKinds LoadKinds()
    {
        GameKinds kinds = new GameKinds();
        bool bossSeen = false;
        bool read = LoadLines(KindsPath, 2, (lineIndex, fields) => bossSeen = AddKindsLine(kinds, fields, bossSeen));
        if (read && (kinds.stages == 0 || kinds.waves == 0 || kinds.bosses == 0 || !bossSeen || kinds.names.Count < 2))
            Debug.LogError("Game table \"" + KindsPath + "\" is incomplete: the three counts, a kind and the boss are needed");
        return kinds;
    }

    // Whether the boss was seen, after the line.
    static bool AddKindsLine(GameKinds kinds, string[] fields, bool bossSeen)
    {
        string key = fields[0];
        if (key == "kind" || key == "boss")
        {
            if (bossSeen)
                throw new BadLine("a kind after the boss");
            if (!IsKindName(fields[1]))
                throw new BadLine("kind \"" + fields[1] + "\" is not 1 to 32 letters and digits");
            if (kinds.names.Contains(fields[1]))
                throw new BadLine("kind \"" + fields[1] + "\" appears twice");
            kinds.names.Add(fields[1]);
            return key == "boss";
        }
        int value = IntField(fields, 1);
        if (value < 1)
            throw new BadLine("field 1 \"" + fields[1] + "\" is below 1");
        if (key == "stages" && kinds.stages == 0)
            kinds.stages = value;
        else if (key == "waves" && kinds.waves == 0)
            kinds.waves = value;
        else if (key == "bosses" && kinds.bosses == 0)
            kinds.bosses = value;
        else
            throw new BadLine("\"" + key + "\" is an unknown key or a count given twice");
        return false;
    }

    // Kind names become resource paths: letters and digits only.
    static bool IsKindName(string name)
    {
        if (name.Length < 1 || name.Length > 32)
            return false;
        foreach (char c in name)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
                return false;
        return true;
    }

    public void LoadCharacterTable()
    {
        characterTable = new Dictionary<int, CharacterAtt>();
        LoadFile(CharacterPath, 3, (key, fields) =>
        {
            CharacterAtt record = new CharacterAtt(CountField(fields, 1), CostField(fields, 2));
            AddUnique(characterTable, key, record);
        });
    }

    public void LoadSkillAndTouchTables()
    {
        skillTable = new Dictionary<int, SkillAtt>();
        touchTable = new Dictionary<int, TouchAtt>();
        LoadFile(SkillAndTouchPath, 6, (key, fields) =>
        {
            SkillAtt skill = new SkillAtt(FactorField(fields, 1), FactorField(fields, 3), CostField(fields, 2));
            TouchAtt touch = new TouchAtt(FactorField(fields, 4), CostField(fields, 5));
            AddUnique(skillTable, key, skill);
            touchTable.Add(key, touch);
        });
    }

    public void LoadMonsterWaveTable()
    {
        monsterWaveTable = new Dictionary<int, MonsterWaveAtt>();
        LoadFile(MonsterWavePath, MonsterWaveAtt.FieldCount,
                 (key, fields) => AddUnique(monsterWaveTable, key, new MonsterWaveAtt(fields)));
    }

    public void LoadMonsterTable()
    {
        monsterTable = new Dictionary<int, MonsterAtt>();
        LoadFile(MonsterPath, 3, (key, fields) =>
        {
            MonsterAtt record = new MonsterAtt(CountField(fields, 1), CountField(fields, 2));
            AddUnique(monsterTable, key, record);
        });
    }

    public CharacterAtt GetCharacter(int level) { return Find(characterTable, level); }
    public SkillAtt GetSkill(int level) { return Find(skillTable, level); }
    public TouchAtt GetTouch(int level) { return Find(touchTable, level); }
    public MonsterWaveAtt GetWave(int wave) { return Find(monsterWaveTable, wave); }
    public MonsterAtt GetMonster(int bossNumber) { return Find(monsterTable, bossNumber); }

    void Awake()
    {
    }

    void Start()
    {
    }

    static TRecord Find<TRecord>(Dictionary<int, TRecord> table, int key) where TRecord : class
    {
        TRecord record;
        if (table == null || !table.TryGetValue(key, out record))
            return null;
        return record;
    }

    static void AddUnique<TRecord>(Dictionary<int, TRecord> table, int key, TRecord record)
    {
        if (table.ContainsKey(key))
            throw new BadLine("key " + key + " appears twice");
        table.Add(key, record);
    }

    static string LoadTextAsset(string path)
    {
        TextAsset asset = Resources.Load(path, typeof(TextAsset)) as TextAsset;
        return asset != null ? TableText(asset.bytes) : null;
    }

    // The asset's bytes as text. The asset's own text is empty for bytes that are not UTF-8
    // and stops at a NUL, which would pass for a short table; here a damaged sequence becomes
    // U+FFFD and a NUL stays, so the line that holds either is refused by its number.
    internal static string TableText(byte[] bytes)
    {
        return new UTF8Encoding(false, false).GetString(bytes);
    }

    static string LineErrorText(string path, int lineIndex, string reason)
    {
        return "Game table \"" + path + "\" line " + (lineIndex + 1) + ": " + reason;
    }

    // Reads every line of the file at path into records until the first bad line.
    static void LoadFile(string path, int fieldCount, Action<int, string[]> addRecord)
    {
        int records = 0;
        int lastKey = 0;
        // One message a file at most: a skipped level is told only when no line is refused.
        string firstGap = null;
        bool read = LoadLines(path, fieldCount, (lineIndex, fields) =>
        {
            int key = IntField(fields, 0);
            if (key < 1)
                throw new BadLine("key " + key + " is below 1");
            addRecord(key, fields);
            if (key > lastKey + 1 && firstGap == null)
                firstGap = LineErrorText(path, lineIndex,
                                         key == lastKey + 2
                                             ? "key " + (lastKey + 1) + " is missing"
                                             : "keys " + (lastKey + 1) + " to " + (key - 1) + " are missing");
            lastKey = key;
            ++records;
        });
        if (!read)
            return;
        if (records == 0)
            Debug.LogError("Game table \"" + path + "\" holds no records");
        else if (firstGap != null)
            Debug.LogError(firstGap);
    }

    // Hands the fields of every line of the file at path, with the line's index, to addLine
    // until the first bad line, which is logged (false); a missing file is logged too (false).
    static bool LoadLines(string path, int fieldCount, Action<int, string[]> addLine)
    {
        string text = TextSource != null ? TextSource(path) : null;
        if (text == null)
        {
            Debug.LogError("Game table \"" + path + "\" is missing or not a text asset");
            return false;
        }
        string[] lines = text.Split(LineSeparator);
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i];
            if (line.Length > 0 && line[line.Length - 1] == '\r')
                line = line.Substring(0, line.Length - 1);
            if (string.IsNullOrWhiteSpace(line))
                continue;
            try
            {
                if (line.IndexOf('\0') >= 0)
                    throw new BadLine("it holds a NUL byte");
                if (line.IndexOf('\uFFFD') >= 0)
                    throw new BadLine("it is not well-formed UTF-8");
                string[] fields = line.Split(FieldSeparator);
                if (fields.Length < fieldCount)
                    throw new BadLine(fieldCount + " fields expected, " + fields.Length + " found");
                addLine(i, fields);
            }
            catch (BadLine bad)
            {
                Debug.LogError(LineErrorText(path, i, bad.Message));
                return false;
            }
        }
        return true;
    }

    // Field conversions: decimal integers with surrounding white space and a leading sign,
    // decimal floats as the default float parse reads them, both in the invariant culture.
    public static int IntField(string[] fields, int index)
    {
        int value;
        if (!int.TryParse(fields[index], NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            throw NotANumber(fields, index);
        return value;
    }

    public static long LongField(string[] fields, int index)
    {
        long value;
        if (!long.TryParse(fields[index], NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            throw NotANumber(fields, index);
        return value;
    }

    // "NaN", "Infinity" and numbers past the float range are no numbers a table can use.
    public static float FloatField(string[] fields, int index)
    {
        float value;
        if (!float.TryParse(fields[index], NumberStyles.Float | NumberStyles.AllowThousands,
                            CultureInfo.InvariantCulture, out value) ||
            float.IsNaN(value) || float.IsInfinity(value))
            throw NotANumber(fields, index);
        return value;
    }

    // Hit points, rewards and power: counts, 0 or more (a wave's unused slot has 0 hit points).
    public static int CountField(string[] fields, int index)
    {
        int value = IntField(fields, index);
        if (value < 0)
            throw Negative(fields, index);
        return value;
    }

    static long CostField(string[] fields, int index)
    {
        long value = LongField(fields, index);
        if (value < 0)
            throw Negative(fields, index);
        return value;
    }

    static float FactorField(string[] fields, int index)
    {
        float value = FloatField(fields, index);
        if (value < 0)
            throw Negative(fields, index);
        return value;
    }

    static BadLine NotANumber(string[] fields, int index)
    {
        return new BadLine("field " + index + " \"" + fields[index] + "\" is not a number");
    }

    static BadLine Negative(string[] fields, int index)
    {
        return new BadLine("field " + index + " \"" + fields[index] + "\" is negative");
    }

    // A line the tables cannot take; its message is the reason.
    sealed class BadLine : Exception
    {
        public BadLine(string reason) : base(reason)
        {
        }
    }
}
