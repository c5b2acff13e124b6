using VexelEngine;

// A chat line: the input's text, markup stripped, goes into a text log on submit.
public class SampleChatInput : MonoBehaviour
{
    public UITextLog textLog;
    public bool fillWithTestLines;

    UITextInput m_Input;

    void Start()
    {
        m_Input = GetComponent<UITextInput>();
        if (m_Input != null && m_Input.label != null)
            m_Input.label.SetMaxLines(1);
        if (fillWithTestLines && textLog != null)
        {
            for (int i = 0; i < 30; ++i)
                textLog.AddLine((i % 2 == 0 ? UIKitTexts.SampleChatEvenLine : UIKitTexts.SampleChatOddLine) +
                                 UIKitTexts.SampleChatTestText + i + UIKitTexts.SampleChatLineEnd);
        }
    }

    public void Submit()
    {
        if (textLog == null)
            return;
        if (m_Input == null)
            m_Input = GetComponent<UITextInput>();
        if (m_Input == null)
            return;
        string text = UIText.StripMarkup(m_Input.GetValue());
        if (string.IsNullOrEmpty(text))
            return;
        textLog.AddLine(text);
        m_Input.SetValue(string.Empty);
        m_Input.SetSelected(false);
    }
}
