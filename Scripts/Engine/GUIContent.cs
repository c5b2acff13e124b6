using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What a GUI control shows: a text, an image and a tooltip. The engine reads the three
    // fields in this order.
    [StructLayout(LayoutKind.Sequential)]
    public class GUIContent
    {
        string m_Text = string.Empty;
        Texture m_Image;
        string m_Tooltip = string.Empty;

        // The empty content.
        public static GUIContent none = new GUIContent("");

        public GUIContent() { }

        public GUIContent(string text)
        {
            this.text = text;
        }

        public GUIContent(string text, Texture image)
        {
            this.text = text;
            m_Image = image;
        }

        public GUIContent(string text, string tooltip)
        {
            this.text = text;
            this.tooltip = tooltip;
        }

        public GUIContent(GUIContent source)
        {
            m_Text = source.m_Text;
            m_Image = source.m_Image;
            m_Tooltip = source.m_Tooltip;
        }

        // Never null: null is stored as the empty text.
        public string text
        {
            get { return m_Text; }
            set { m_Text = value ?? string.Empty; }
        }

        public Texture image
        {
            get { return m_Image; }
            set { m_Image = value; }
        }

        // Never null: null is stored as the empty text.
        public string tooltip
        {
            get { return m_Tooltip; }
            set { m_Tooltip = value ?? string.Empty; }
        }
    }
}
