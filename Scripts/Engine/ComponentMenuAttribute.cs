using System;

namespace VexelEngine
{
    // Where a script component is offered in the editor's menus; the player does not read it.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ComponentMenuAttribute : Attribute
    {
        string m_AddComponentMenu;
        int m_Ordering;

        public ComponentMenuAttribute(string menuName) : this(menuName, 0)
        {
        }

        public ComponentMenuAttribute(string menuName, int order)
        {
            m_AddComponentMenu = menuName;
            m_Ordering = order;
        }

        public string componentMenu { get { return m_AddComponentMenu; } }
        public int componentOrder { get { return m_Ordering; } }
    }
}
