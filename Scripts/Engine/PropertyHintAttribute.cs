using System;

namespace VexelEngine
{
    // The base of the field-display hints. The player reads none of them; they exist so that
    // script classes that use them load and run.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public abstract class PropertyHintAttribute : Attribute
    {
        int m_Order;

        public int order
        {
            get { return m_Order; }
            set { m_Order = value; }
        }
    }
}
