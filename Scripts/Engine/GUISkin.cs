using System;
using System.Collections;
using System.Collections.Generic;

namespace VexelEngine
{
    // A loadable set of GUI styles: a font, the twenty styles the controls take by default,
    // any number of named custom styles and the text settings. Styles are found by name,
    // ignoring case; a custom style may take a standard style's name in lookups.
    public sealed class GUISkin : ScriptableObject, IEnumerable
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_scrollView;
        [SerializeField] GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        // Name to style; made on the first lookup and again by every change of a style.
        Dictionary<string, GUIStyle> m_Styles;

        static GUIStyle s_Error;

        // The skin made current last.
        internal static GUISkin current;

        internal delegate void SkinChangedDelegate();

        // Told whenever a skin becomes current.
        internal static SkinChangedDelegate m_SkinChanged;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        void OnEnable()
        {
            Apply();
        }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFontForStyles(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb
        {
            get { return m_horizontalSliderThumb; }
            set { m_horizontalSliderThumb = value; Apply(); }
        }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb
        {
            get { return m_verticalSliderThumb; }
            set { m_verticalSliderThumb = value; Apply(); }
        }
        public GUIStyle horizontalScrollbar
        {
            get { return m_horizontalScrollbar; }
            set { m_horizontalScrollbar = value; Apply(); }
        }
        public GUIStyle horizontalScrollbarThumb
        {
            get { return m_horizontalScrollbarThumb; }
            set { m_horizontalScrollbarThumb = value; Apply(); }
        }
        public GUIStyle horizontalScrollbarLeftButton
        {
            get { return m_horizontalScrollbarLeftButton; }
            set { m_horizontalScrollbarLeftButton = value; Apply(); }
        }
        public GUIStyle horizontalScrollbarRightButton
        {
            get { return m_horizontalScrollbarRightButton; }
            set { m_horizontalScrollbarRightButton = value; Apply(); }
        }
        public GUIStyle verticalScrollbar
        {
            get { return m_verticalScrollbar; }
            set { m_verticalScrollbar = value; Apply(); }
        }
        public GUIStyle verticalScrollbarThumb
        {
            get { return m_verticalScrollbarThumb; }
            set { m_verticalScrollbarThumb = value; Apply(); }
        }
        public GUIStyle verticalScrollbarUpButton
        {
            get { return m_verticalScrollbarUpButton; }
            set { m_verticalScrollbarUpButton = value; Apply(); }
        }
        public GUIStyle verticalScrollbarDownButton
        {
            get { return m_verticalScrollbarDownButton; }
            set { m_verticalScrollbarDownButton = value; Apply(); }
        }
        public GUIStyle scrollView { get { return m_scrollView; } set { m_scrollView = value; Apply(); } }

        public GUIStyle[] customStyles
        {
            get { return m_CustomStyles; }
            set { m_CustomStyles = value; Apply(); }
        }

        public GUISettings settings
        {
            get { return m_Settings; }
        }

        // Red text that stretches in height: what a lookup of a missing style answers.
        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("The skin's custom styles are null");
            BuildStyleCache();
        }

        void BuildStyleCache()
        {
            GUIStyle[] slots = Slots();
            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            for (int i = 0; i < slots.Length; ++i)
            {
                GUIStyle style = slots[i];
                m_Styles[kSlotNames[i]] = style;
                style.name = kSlotNames[i];
            }
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        m_Styles[style.name] = style;
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = new Color(1, 0, 0, 1);
        }

        static readonly string[] kSlotNames = {
            "box", "button", "toggle", "label", "textField", "textArea", "window",
            "horizontalSlider", "horizontalSliderThumb", "verticalSlider", "verticalSliderThumb",
            "horizontalScrollbar", "horizontalScrollbarThumb", "horizontalScrollbarLeftButton",
            "horizontalScrollbarRightButton", "verticalScrollbar", "verticalScrollbarThumb",
            "verticalScrollbarUpButton", "verticalScrollbarDownButton", "scrollView",
        };

        // The twenty slots in field order, each given a style when it has none.
        GUIStyle[] Slots()
        {
            return new[] {
                Slot(ref m_box), Slot(ref m_button), Slot(ref m_toggle), Slot(ref m_label), Slot(ref m_textField),
                Slot(ref m_textArea), Slot(ref m_window), Slot(ref m_horizontalSlider),
                Slot(ref m_horizontalSliderThumb), Slot(ref m_verticalSlider), Slot(ref m_verticalSliderThumb),
                Slot(ref m_horizontalScrollbar), Slot(ref m_horizontalScrollbarThumb),
                Slot(ref m_horizontalScrollbarLeftButton), Slot(ref m_horizontalScrollbarRightButton),
                Slot(ref m_verticalScrollbar), Slot(ref m_verticalScrollbarThumb),
                Slot(ref m_verticalScrollbarUpButton), Slot(ref m_verticalScrollbarDownButton), Slot(ref m_scrollView),
            };
        }

        static GUIStyle Slot(ref GUIStyle style)
        {
            if (style == null)
                style = new GUIStyle();
            return style;
        }

        // The lookup table of the styles by name; a new one after every change of the styles.
        internal object styleTable
        {
            get { return m_Styles; }
        }

        // The style of that name, ignoring case; null when there is none.
        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            return styleName != null && m_Styles.TryGetValue(styleName, out style) ? style : null;
        }

        // As FindStyle, but a missing style is reported and answered with the error style.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (Event.current != null ? Event.current.type.ToString() : EventType.Ignore.ToString()));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFontForStyles(font);
            if (m_SkinChanged != null)
                m_SkinChanged();
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
