using System;

namespace VexelEngine
{
    // Names a method as an item of the editor's context menu; the player does not read it.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class ContextMenuItemAttribute : Attribute
    {
        string m_ItemName;

        public ContextMenuItemAttribute(string itemName)
        {
            m_ItemName = itemName;
        }

        public string menuItem { get { return m_ItemName; } }
    }
}
