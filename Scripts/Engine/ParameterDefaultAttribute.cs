using System;

namespace VexelEngine
{
    // The default value of an optional script parameter.
    [AttributeUsage(AttributeTargets.Parameter)]
    public sealed class ParameterDefaultAttribute : Attribute
    {
        object m_Value;

        public ParameterDefaultAttribute(object value)
        {
            m_Value = value;
        }

        public object value { get { return m_Value; } }

        // Equal when the values are equal or both null.
        public override bool Equals(object obj)
        {
            ParameterDefaultAttribute other = obj as ParameterDefaultAttribute;
            if (other == null)
                return false;
            if (m_Value == null)
                return other.m_Value == null;
            return m_Value.Equals(other.m_Value);
        }

        public override int GetHashCode()
        {
            return m_Value == null ? base.GetHashCode() : m_Value.GetHashCode();
        }
    }
}
