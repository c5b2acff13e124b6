using System;
using System.Collections.Generic;

namespace VexelEngine
{
    // The engine's questions about a script class's attributes, found by name at start-up.
    // Each walks the class and its bases up to MonoBehaviour (never MonoBehaviour itself)
    // and reads only the attributes declared on each class.
    internal class AttributeHelperEngine
    {
        // The class nearest MonoBehaviour in the ancestry that carries SingleComponentAttribute.
        public static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> ancestry = new Stack<Type>();
            for (; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
                ancestry.Push(type);
            while (ancestry.Count > 0)
            {
                Type candidate = ancestry.Pop();
                if (candidate.GetCustomAttributes(typeof(SingleComponentAttribute), false).Length != 0)
                    return candidate;
            }
            return null;
        }

        // The components the class and its bases require, the nearest class's first. A class
        // right below MonoBehaviour with one attribute, and nothing met before it, answers that
        // attribute's three entries as they are, nulls included.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            for (; klass != null && klass != typeof(MonoBehaviour); klass = klass.BaseType)
            {
                object[] attributes = klass.GetCustomAttributes(typeof(RequiredComponentsAttribute), false);
                foreach (RequiredComponentsAttribute attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && klass.BaseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
            }
            return required == null ? null : required.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            for (; klass != null && klass != typeof(MonoBehaviour); klass = klass.BaseType)
            {
                if (klass.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length != 0)
                    return true;
            }
            return false;
        }
    }
}
