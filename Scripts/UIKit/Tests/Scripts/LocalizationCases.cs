using System.Collections.Generic;
using System.Reflection;
using System.Text;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Counts the table's broadcasts below a UI root.
    public class LocalizeCounter : MonoBehaviour
    {
        public static int count;

        void OnLocalize()
        {
            ++count;
        }
    }

    // UILocalizationTable's cases in the order of the driver's table, over assets held in
    // memory and fetched through the loader hook.
    public static class LocalizationCases
    {
        static readonly Dictionary<string, byte[]> s_Assets = new Dictionary<string, byte[]>();

        // Every scenario starts from the table's state at start-up, without a stored language.
        internal static void Fresh(params string[] namesAndTexts)
        {
            const BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Static;
            System.Type table = typeof(UILocalizationTable);
            table.GetField("isLoaded", flags).SetValue(null, false);
            table.GetField("languages", flags).SetValue(null, null);
            table.GetField("keyValueTable", flags).SetValue(null, new Dictionary<string, string>());
            table.GetField("csvTable", flags).SetValue(null, new Dictionary<string, string[]>());
            table.GetField("languageColumn", flags).SetValue(null, -1);
            table.GetField("currentLanguage", flags).SetValue(null, null);
            PlayerPrefs.DeleteKey(UIKitTexts.LanguagePreferenceKey);
            s_Assets.Clear();
            for (int i = 0; i + 1 < namesAndTexts.Length; i += 2)
                s_Assets[namesAndTexts[i]] = Encoding.UTF8.GetBytes(namesAndTexts[i + 1]);
            UILocalizationTable.loaderHook = name => s_Assets.TryGetValue(name, out byte[] data) ? data : null;
            LocalizeCounter.count = 0;
        }

        static string Stored()
        {
            return PlayerPrefs.GetString(UIKitTexts.LanguagePreferenceKey, "<none>");
        }

        public static double[] Tables()
        {
            Begin();
            GameObject root = new GameObject("root");
            root.AddComponent<UIScreenRoot>();
            new GameObject("label").transform.parent = root.transform;
            root.transform.GetChild(0).gameObject.AddComponent<LocalizeCounter>();

            string mobile = UIKitTexts.MobileKeySuffix;
            Fresh("Localization", "KEY,English,Deutsch\nhi,Hello,Hallo\nhi" + mobile + ",Hi!,Hallo!\nx,only\n" +
                                      "hi,Again,Wieder\nfmt,{0} of {1},{0} von {1}\n");
            Add(UILocalizationTable.Lookup("hi") == "Hi!");
            Add(UILocalizationTable.Lookup("KEY") == "English");
            Add(UILocalizationTable.GetTable()["hi"][0] == "Hello");
            Add(LocalizeCounter.count);
            PlayerPrefs.DeleteKey(UIKitTexts.LanguagePreferenceKey);
            UILocalizationTable.SetLanguage("English");
            Add(LocalizeCounter.count);
            Add(PlayerPrefs.HasKey(UIKitTexts.LanguagePreferenceKey));
            UILocalizationTable.SetLanguage("Deutsch");
            Add(UILocalizationTable.Lookup("hi") == "Hallo!");
            Add(Stored() == "Deutsch");
            Add(LocalizeCounter.count);
            Add(UILocalizationTable.Lookup("x") == "x");
            Add(UILocalizationTable.HasKey("hi"));
            Add(UILocalizationTable.HasKey("absent"));
            Add(UILocalizationTable.Lookup("absent") == "absent");
            Add(UILocalizationTable.LookupFormat("fmt", 3, 4) == "3 von 4");
            Add(UILocalizationTable.LookupFormat("fmt", 3) == "{0} von {1}");

            Fresh("Localization", "KEY\nhi,Hello\n", "English", "hi = from the key/value file");
            Add(UILocalizationTable.Lookup("hi") == "from the key/value file");

            Fresh("Localization", "\uFEFFKEY,English\nhi,Hello\n");
            Add(UILocalizationTable.GetTable().ContainsKey("KEY"));
            Add(UILocalizationTable.Lookup("hi") == "Hello");

            Fresh("French", "a=b");
            UILocalizationTable.SetLanguage("French");
            Add(UILocalizationTable.Lookup("a") == "b");
            string[] languages = UILocalizationTable.GetLanguages();
            Add(languages.Length == 1 && languages[0] == "French");
            UILocalizationTable.SetLanguage("Nope");
            Add(UILocalizationTable.Lookup("a") == "b");

            Fresh();
            Add(UILocalizationTable.Lookup("k") == "k");
            PlayerPrefs.SetString(UIKitTexts.LanguagePreferenceKey, "Klingon");
            UILocalizationTable.SetLanguage("");
            Add(PlayerPrefs.HasKey(UIKitTexts.LanguagePreferenceKey));
            UILocalizationTable.loaderHook = null;
            return End();
        }
    }
}
