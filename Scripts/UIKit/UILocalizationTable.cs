using System;
using System.Collections.Generic;
using VexelEngine;

// The process-wide table of translated texts: a key gives the text of the current language.
// Two sources: one CSV table of every language (a header row naming them, then a row per key),
// loaded once from a text asset, or a key/value asset per language. A key is looked up first
// with the mobile suffix, then as it is; a missing key answers itself. The chosen language is
// kept in the preferences, and every change is broadcast to the UI roots so that localised
// texts refresh. Main thread only; all state is static.
public static class UILocalizationTable
{
    // Used instead of the resources to fetch a named asset's bytes when set.
    public static UILocalizationLoader loaderHook;

    static bool isLoaded;
    static string[] languages;
    static Dictionary<string, string> keyValueTable = new Dictionary<string, string>();
    static Dictionary<string, string[]> csvTable = new Dictionary<string, string[]>();
    static int languageColumn = -1;
    static string currentLanguage;

    static string StoredLanguage()
    {
        return PlayerPrefs.GetString(UIKitTexts.LanguagePreferenceKey, UIKitTexts.DefaultLanguage);
    }

    public static Dictionary<string, string[]> GetTable()
    {
        if (!isLoaded)
            SetLanguage(StoredLanguage());
        return csvTable;
    }

    public static void SetTable(Dictionary<string, string[]> table)
    {
        csvTable = table ?? new Dictionary<string, string[]>();
        isLoaded = table != null;
    }

    public static string[] GetLanguages()
    {
        if (!isLoaded)
            LoadLanguageData(StoredLanguage());
        return languages;
    }

    public static string GetLanguage()
    {
        if (string.IsNullOrEmpty(currentLanguage))
        {
            string[] known = GetLanguages();
            currentLanguage = PlayerPrefs.GetString(UIKitTexts.LanguagePreferenceKey,
                                                    known != null && known.Length > 0 ? known[0]
                                                                                      : UIKitTexts.DefaultLanguage);
            ApplyLanguage(currentLanguage);
        }
        return currentLanguage;
    }

    public static void SetLanguage(string name)
    {
        if (string.Equals(name, currentLanguage, StringComparison.Ordinal))
            return;
        currentLanguage = name;
        ApplyLanguage(name);
    }

    static byte[] FetchAsset(string name)
    {
        if (loaderHook != null)
            return loaderHook(name);
        TextAsset asset = Resources.Load(name, typeof(TextAsset)) as TextAsset;
        return asset != null ? asset.bytes : null;
    }

    // The one-time CSV attempt, then the language's key/value asset.
    static bool LoadLanguageData(string name)
    {
        byte[] data = null;
        if (!isLoaded)
        {
            data = FetchAsset(UIKitTexts.LocalizationAssetName);
            isLoaded = true;
        }
        if (LoadCsvBytes(data))
            return true;
        if (string.IsNullOrEmpty(name))
            return false;
        data = FetchAsset(name);
        if (data == null)
            return false;
        LoadKeyValueBytes(name, data);
        return true;
    }

    static bool ApplyLanguage(string name)
    {
        if (!string.IsNullOrEmpty(name))
        {
            if (csvTable.Count == 0 && !LoadLanguageData(name))
                return false;
            if (SelectColumn(name))
                return true;
        }
        if (keyValueTable.Count > 0)
            return true;
        keyValueTable.Clear();
        csvTable.Clear();
        if (string.IsNullOrEmpty(name))
            PlayerPrefs.DeleteKey(UIKitTexts.LanguagePreferenceKey);
        return false;
    }

    static bool SelectColumn(string name)
    {
        languageColumn = -1;
        string[] header;
        if (csvTable.Count == 0 || !csvTable.TryGetValue(UIKitTexts.LocalizationKeyColumn, out header))
            return false;
        for (int i = 0; i < header.Length; ++i)
        {
            if (!string.Equals(header[i], name, StringComparison.Ordinal))
                continue;
            keyValueTable.Clear();
            languageColumn = i;
            currentLanguage = name;
            PlayerPrefs.SetString(UIKitTexts.LanguagePreferenceKey, name);
            UIScreenRoot.BroadcastToRoots(UIKitTexts.LocalizeMessage);
            return true;
        }
        return false;
    }

    public static bool LoadCsvAsset(TextAsset asset)
    {
        return LoadCsvBytes(asset.bytes);
    }

    // The header row names the languages from its second field on; its first field, whatever
    // it held (a byte-order mark included), becomes the key-column label.
    public static bool LoadCsvBytes(byte[] data)
    {
        if (data == null)
            return false;
        TextByteReader reader = new TextByteReader(data);
        BetterList<string> header = reader.ReadCsvRecord();
        if (header == null || header.count < 2)
            return false;
        header[0] = UIKitTexts.LocalizationKeyColumn;
        languages = new string[header.count - 1];
        for (int i = 1; i < header.count; ++i)
            languages[i - 1] = header[i];
        csvTable.Clear();
        for (BetterList<string> row = header; row != null; row = reader.ReadCsvRecord())
            AddCsvRow(row);
        return true;
    }

    // The first row of a key wins; a later one is reported and dropped.
    static void AddCsvRow(BetterList<string> row)
    {
        if (row.count < 2)
            return;
        string[] texts = new string[row.count - 1];
        for (int i = 1; i < row.count; ++i)
            texts[i - 1] = row[i];
        try
        {
            csvTable.Add(row[0], texts);
        }
        catch (Exception error)
        {
            Debug.LogError(UIKitTexts.LocalizationDuplicateKey + row[0] + UIKitTexts.LocalizationDuplicateKeyAfter +
                           error.Message);
        }
    }

    public static void LoadKeyValueAsset(TextAsset asset)
    {
        UseKeyValueTable(asset.name, new TextByteReader(asset.bytes).ReadKeyValuePairs());
    }

    public static void LoadKeyValueBytes(string name, byte[] data)
    {
        UseKeyValueTable(name, new TextByteReader(data).ReadKeyValuePairs());
    }

    // Takes the table over for the language; the next query makes the CSV attempt again.
    public static void UseKeyValueTable(string name, Dictionary<string, string> table)
    {
        currentLanguage = name;
        PlayerPrefs.SetString(UIKitTexts.LanguagePreferenceKey, name);
        keyValueTable = table;
        isLoaded = false;
        languageColumn = -1;
        languages = new string[] { name };
        UIScreenRoot.BroadcastToRoots(UIKitTexts.LocalizeMessage);
    }

    public static string Lookup(string key)
    {
        if (!isLoaded)
            SetLanguage(StoredLanguage());
        string mobileKey = key + UIKitTexts.MobileKeySuffix;
        string[] texts;
        string text;
        if (languageColumn != -1 && csvTable.TryGetValue(mobileKey, out texts))
        {
            if (languageColumn < texts.Length)
                return texts[languageColumn];
        }
        else if (keyValueTable.TryGetValue(mobileKey, out text))
        {
            return text;
        }
        if (languageColumn != -1 && csvTable.TryGetValue(key, out texts))
            return languageColumn < texts.Length ? texts[languageColumn] : key;
        if (keyValueTable.TryGetValue(key, out text))
            return text;
        return key;
    }

    public static string Translate(string key)
    {
        return Lookup(key);
    }

    // A text whose placeholders do not fit the arguments is reported and answered unformatted.
    public static string LookupFormat(string key, params object[] arguments)
    {
        string text = Lookup(key);
        try
        {
            return string.Format(text, arguments);
        }
        catch (FormatException)
        {
            Debug.LogError(UIKitTexts.LocalizationBadFormat + key);
            return text;
        }
    }

    public static bool HasKey(string key)
    {
        if (!isLoaded)
            SetLanguage(StoredLanguage());
        string mobileKey = key + UIKitTexts.MobileKeySuffix;
        if (csvTable.ContainsKey(mobileKey) || keyValueTable.ContainsKey(mobileKey))
            return true;
        return csvTable.ContainsKey(key) || keyValueTable.ContainsKey(key);
    }

    public static bool IsAvailable()
    {
        return true;
    }
}
