using VexelEngine;

namespace GameTests
{
    // Eight values of the player's progress through the save store over the player
    // preferences, as the game saves and loads them.
    public static class ProgressFixtures
    {
        public static void Write()
        {
            SaveStore.Entries = new PlayerPrefsEntries();
            SaveStore.SetInt("gold", 123456);
            SaveStore.SetInt("characterLevel", 12);
            SaveStore.SetInt("skillLevel", 4);
            SaveStore.SetInt("touchLevel", 7);
            SaveStore.SetInt("stage", 3);
            SaveStore.SetInt("soundOn", 1);
            SaveStore.SetInt("musicOn", 0);
            SaveStore.SetString("playerName", "Brambl\u00e9");
            PlayerPrefs.Save();
        }

        // The eight values read with -1 (or "none") as the default.
        public static string[] Read()
        {
            SaveStore.Entries = new PlayerPrefsEntries();
            string[] keys = { "gold", "characterLevel", "skillLevel", "touchLevel", "stage", "soundOn", "musicOn" };
            string[] results = new string[keys.Length + 1];
            for (int i = 0; i < keys.Length; ++i)
                results[i] = SaveStore.GetInt(keys[i], -1).ToString(System.Globalization.CultureInfo.InvariantCulture);
            results[keys.Length] = SaveStore.GetString("playerName", "none");
            return results;
        }
    }
}
