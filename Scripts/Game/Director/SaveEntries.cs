using VexelEngine;

// The typed entries the save store keeps its values and check records in. A refused write
// raises PlayerPrefsException, as the player preferences do.
public interface ISaveEntries
{
    int GetInt(string key, int defaultValue);
    float GetFloat(string key, float defaultValue);
    string GetString(string key, string defaultValue);
    void SetInt(string key, int value);
    void SetFloat(string key, float value);
    void SetString(string key, string value);
    bool HasKey(string key);
    void DeleteKey(string key);
}

// The player preferences.
public sealed class PlayerPrefsEntries : ISaveEntries
{
    public int GetInt(string key, int defaultValue) { return PlayerPrefs.GetInt(key, defaultValue); }
    public float GetFloat(string key, float defaultValue) { return PlayerPrefs.GetFloat(key, defaultValue); }
    public string GetString(string key, string defaultValue) { return PlayerPrefs.GetString(key, defaultValue); }
    public void SetInt(string key, int value) { PlayerPrefs.SetInt(key, value); }
    public void SetFloat(string key, float value) { PlayerPrefs.SetFloat(key, value); }
    public void SetString(string key, string value) { PlayerPrefs.SetString(key, value); }
    public bool HasKey(string key) { return PlayerPrefs.HasKey(key); }
    public void DeleteKey(string key) { PlayerPrefs.DeleteKey(key); }
}
