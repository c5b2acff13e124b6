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

        // The contents the controls' text and image overloads wrap their argument in; cleared
        // after every GUI callback so they keep nothing alive.
        static readonly GUIContent s_Text = new GUIContent();
        static readonly GUIContent s_Image = new GUIContent();
        static readonly GUIContent s_TextImage = new GUIContent();

        public GUIContent() { }

        public GUIContent(string text)
        {
            this.text = text;
        }

        public GUIContent(Texture image)
        {
            m_Image = image;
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

        public GUIContent(Texture image, string tooltip)
        {
            m_Image = image;
            this.tooltip = tooltip;
        }

        public GUIContent(string text, Texture image, string tooltip)
        {
            this.text = text;
            m_Image = image;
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

        // The control-ID hint of a content: 0 without text.
        internal int hash
        {
            get { return string.IsNullOrEmpty(m_Text) ? 0 : unchecked(m_Text.GetHashCode() * 37); }
        }

        internal static GUIContent Temp(string text)
        {
            s_Text.m_Text = text ?? string.Empty;
            return s_Text;
        }

        internal static GUIContent Temp(Texture image)
        {
            s_Image.m_Image = image;
            return s_Image;
        }

        internal static GUIContent Temp(string text, Texture image)
        {
            s_TextImage.m_Text = text ?? string.Empty;
            s_TextImage.m_Image = image;
            return s_TextImage;
        }

        internal static GUIContent[] Temp(string[] texts)
        {
            var contents = new GUIContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIContent(texts[i]);
            return contents;
        }

        internal static GUIContent[] Temp(Texture[] images)
        {
            var contents = new GUIContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIContent(images[i]);
            return contents;
        }

        internal static void ClearStaticCache()
        {
            s_Text.m_Text = string.Empty;
            s_Image.m_Image = null;
            s_TextImage.m_Text = string.Empty;
            s_TextImage.m_Image = null;
        }
    }
}
