using VexelEngine;

// Fills the drop-down list on its object with the known languages, shows the current one,
// and switches the localization whenever the player picks another entry.
public class UILanguagePicker : MonoBehaviour
{
    public UIDropDownList list;

    void Start()
    {
        list = GetComponent<UIDropDownList>();
        if (list == null)
            return;
        string[] known = UILocalizationTable.GetLanguages();
        if (known != null)
        {
            list.ClearItems();
            for (int i = 0; i < known.Length; ++i)
                list.AddItem(known[i]);
            list.SetValue(UILocalizationTable.GetLanguage());
        }
        // Added after the notification above, so setting up does not switch the language.
        UICallbackEntry.AddToList(list.onChange, OnLanguageChosen);
    }

    public void OnLanguageChosen()
    {
        UIDropDownList chosen = UIDropDownList.current;
        if (chosen != null && chosen.value != null)
            UILocalizationTable.SetLanguage(chosen.value);
    }
}
