using System;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;
using VexelEngine;

// The player's progress in the preferences, each value guarded by a check record: the index
// of a salt drawn at random and the MD5 of tag, phrase, salt and the value's text, under two
// keys derived from the value's key. A value is returned only while its check record matches;
// anything else (an outside edit, a missing or damaged check record) reads as the default.
//
// The constants below are part of every saved game: changing any of them makes every
// player's progress read as the defaults.
public static class SaveStore
{
    static string fixedPhrase;
    static string[] saltTable;

    public const string Separator = "|";
    public const string IntTag = "i";
    public const string FloatTag = "f";
    public const string TextTag = "s";
    public const string DigestKeySuffix = ".sum";
    public const string SaltIndexKeySuffix = ".pep";
    public const int SaltCount = 10;

    // Where the entries live, and the draw of the salt index (a value in [0, 1)); tests
    // replace both.
    public static ISaveEntries Entries = new PlayerPrefsEntries();
    public static Func<float> RandomSource = () => VexelEngine.Random.value;

    static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);
    // Made once: creating the hash object costs far more than hashing a short text. Main
    // thread only, as the whole store is.
    static MD5 md5;
    static readonly char[] HexDigits = "0123456789abcdef".ToCharArray();

    static SaveStore()
    {
        InitSaltTable();
    }

    static void InitSaltTable()
    {
        fixedPhrase = "bramble-keep.hoard";
        saltTable = new string[SaltCount] {
            "k3Vq", "Tz8m", "Rw1p", "Hc6s", "Yn0d", "Lb4f", "Xg7u", "Pe2j", "Mo9a", "Ci5t",
        };
    }

    public static void SetInt(string key, int value)
    {
        Entries.SetInt(key, value);
        WriteCheck(key, IntTag, IntValueText(value));
    }

    public static void SetFloat(string key, float value)
    {
        Entries.SetFloat(key, value);
        WriteCheck(key, FloatTag, FloatValueText(value));
    }

    public static void SetString(string key, string value)
    {
        Entries.SetString(key, value);
        WriteCheck(key, TextTag, value);
    }

    public static int GetInt(string key, int defaultValue)
    {
        int value = Entries.GetInt(key, 0);
        return VerifyCheck(key, IntTag, IntValueText(value)) ? value : defaultValue;
    }

    public static float GetFloat(string key, float defaultValue)
    {
        float value = Entries.GetFloat(key, 0f);
        return VerifyCheck(key, FloatTag, FloatValueText(value)) ? value : defaultValue;
    }

    public static string GetString(string key, string defaultValue)
    {
        string value = Entries.GetString(key, "");
        return VerifyCheck(key, TextTag, value) ? value : defaultValue;
    }

    public static int GetInt(string key) { return GetInt(key, 0); }
    public static float GetFloat(string key) { return GetFloat(key, 0f); }
    public static string GetString(string key) { return GetString(key, ""); }

    public static bool HasKey(string key)
    {
        return Entries.HasKey(key);
    }

    public static void DeleteKey(string key)
    {
        Entries.DeleteKey(key);
        Entries.DeleteKey(key + DigestKeySuffix);
        Entries.DeleteKey(key + SaltIndexKeySuffix);
    }

    // The text an integer enters the digest as.
    public static string IntValueText(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    // The text a float enters the digest as: floor(value x 1000) as a float in the general
    // format (at most 7 significant digits), so floats that agree to the thousandth share it.
    public static string FloatValueText(float value)
    {
        float thousandths = (float)Math.Floor((double)value * 1000.0);
        return thousandths.ToString("G7", CultureInfo.InvariantCulture);
    }

    // The MD5 of the text's UTF-8 bytes as 32 lowercase hexadecimal digits.
    public static string DigestHex(string text)
    {
        if (md5 == null)
            md5 = MD5.Create();
        byte[] hash = md5.ComputeHash(Utf8.GetBytes(text ?? ""));
        char[] hex = new char[hash.Length * 2];
        for (int i = 0; i < hash.Length; ++i)
        {
            hex[2 * i] = HexDigits[hash[i] >> 4];
            hex[2 * i + 1] = HexDigits[hash[i] & 15];
        }
        return new string(hex).PadLeft(32, '0');
    }

    // What the digest of a check record is computed from.
    public static string DigestInput(string tag, int saltIndex, string valueText)
    {
        return tag + Separator + fixedPhrase + Separator + saltTable[saltIndex] + Separator + valueText;
    }

    public static void WriteCheck(string key, string tag, string valueText)
    {
        int saltIndex = DrawSaltIndex();
        string digest = DigestHex(DigestInput(tag, saltIndex, valueText));
        Entries.SetString(key + DigestKeySuffix, digest);
        Entries.SetInt(key + SaltIndexKeySuffix, saltIndex);
    }

    public static bool VerifyCheck(string key, string tag, string valueText)
    {
        int saltIndex = Entries.GetInt(key + SaltIndexKeySuffix, 0);
        if (saltIndex < 0 || saltIndex >= SaltCount)
            return false;
        string digestKey = key + DigestKeySuffix;
        if (!Entries.HasKey(digestKey))
            return false;
        string computed = DigestHex(DigestInput(tag, saltIndex, valueText));
        return string.Equals(Entries.GetString(digestKey, ""), computed, StringComparison.Ordinal);
    }

    // floor(draw x 10), kept within the table even for a draw of 1 or more (or below 0).
    static int DrawSaltIndex()
    {
        double scaled = Math.Floor((double)RandomSource() * SaltCount);
        if (!(scaled >= 0))
            return 0;
        return scaled > SaltCount - 1 ? SaltCount - 1 : (int)scaled;
    }
}
