using VexelEngine;

// Colours a widget by the current drop-down list's choice (run as the list's change callback).
public class SampleColorFromDropDown : MonoBehaviour
{
    public UIWidget widget;

    static readonly Color[] s_Colors = {
        new Color(1f, 1f, 1f, 1f),          new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f),
        new Color(0f, 0f, 1f, 1f),          new Color(1f, 0.92156863f, 0.015686275f, 1f),
        new Color(0f, 1f, 1f, 1f),          new Color(1f, 0f, 1f, 1f)};

    public void ApplyChoice()
    {
        UIDropDownList list = UIDropDownList.current;
        if (list == null)
            return;
        if (widget == null)
            widget = GetComponent<UIWidget>();
        string value = list.GetValue();
        if (widget == null || value == null)
            return;
        for (int i = 0; i < UIKitTexts.SampleColorChoices.Length && i < s_Colors.Length; ++i)
        {
            if (value == UIKitTexts.SampleColorChoices[i])
            {
                widget.SetColor(s_Colors[i]);
                return;
            }
        }
    }
}
