namespace VexelEngine
{
    // The thumb and button styles of a scrollbar given by one style: the skin's styles named
    // after it with fixed suffixes. A scroll view asks on every event, so the lookup is kept
    // while the skin's style table, the style and its name stay the same; a missing name is
    // therefore reported once per change, not once per event.
    internal sealed class GUIScrollbarStyles
    {
        readonly string m_ThumbSuffix, m_MinSuffix, m_MaxSuffix;
        object m_Table;
        GUIStyle m_Style;
        string m_Name;

        public GUIStyle thumb, min, max;

        public GUIScrollbarStyles(string thumbSuffix, string minSuffix, string maxSuffix)
        {
            m_ThumbSuffix = thumbSuffix;
            m_MinSuffix = minSuffix;
            m_MaxSuffix = maxSuffix;
        }

        public void Find(GUISkin skin, GUIStyle style)
        {
            string name = style.name;
            if (skin != null && m_Table != null && ReferenceEquals(skin.styleTable, m_Table) &&
                ReferenceEquals(style, m_Style) && name == m_Name)
                return;
            thumb = skin.GetStyle(name + m_ThumbSuffix);
            min = skin.GetStyle(name + m_MinSuffix);
            max = skin.GetStyle(name + m_MaxSuffix);
            m_Table = skin != null ? skin.styleTable : null;
            m_Style = style;
            m_Name = name;
        }
    }
}
