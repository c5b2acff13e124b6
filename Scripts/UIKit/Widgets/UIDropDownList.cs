using VexelEngine;

// Declared so the kit's other components can refer to it; its behaviour comes later.
public class UIDropDownList : MonoBehaviour
{
    // The list whose change callbacks are running.
    public static UIDropDownList current;
    // The chosen item, and whether items are keys of the localization table.
    public string value;
    public bool localizeItems;
}
