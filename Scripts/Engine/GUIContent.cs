namespace VexelEngine
{
    // What a GUI control shows.
    public class GUIContent
    {
        string m_Text = string.Empty;

        public GUIContent() { }

        public GUIContent(string text)
        {
            this.text = text;
        }

        // Never null: null is stored as the empty text.
        public string text
        {
            get { return m_Text; }
            set { m_Text = value ?? string.Empty; }
        }
    }
}
