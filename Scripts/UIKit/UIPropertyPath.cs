using System;
using System.Reflection;
using VexelEngine;

// One public field or property of one component, named by the component and the member's
// name, read and written with light conversion (anything to text, text and float to int, text
// to float). The member is looked up on first use and cached; a missing one is looked up again
// on every use.
[Serializable]
public class UIPropertyPath
{
    static readonly int sharedHash = UIKitTexts.PropertyPathHashSeed.GetHashCode();

    [SerializeField] Component m_Target;
    [SerializeField] string m_MemberName;

    [NonSerialized] FieldInfo m_Field;
    [NonSerialized] PropertyInfo m_Property;

    public UIPropertyPath() { }

    public UIPropertyPath(Component target, string memberName)
    {
        m_Target = target;
        m_MemberName = memberName;
    }

    // Setting either forgets the resolved member.
    public Component target
    {
        get { return m_Target; }
        set
        {
            m_Target = value;
            ForgetMember();
        }
    }

    public string memberName
    {
        get { return m_MemberName; }
        set
        {
            m_MemberName = value;
            ForgetMember();
        }
    }

    // Stores both and keeps the resolved member.
    public void Set(Component target, string memberName)
    {
        m_Target = target;
        m_MemberName = memberName;
    }

    public void Clear()
    {
        m_Target = null;
        m_MemberName = null;
    }

    public void ForgetMember()
    {
        m_Field = null;
        m_Property = null;
    }

    public bool IsValid()
    {
        return m_Target != null && !string.IsNullOrEmpty(m_MemberName);
    }

    public bool IsEnabled()
    {
        if (m_Target == null)
            return false;
        Behaviour behaviour = m_Target as Behaviour;
        return behaviour == null || behaviour.enabled;
    }

    bool Resolve()
    {
        if (m_Target != null && !string.IsNullOrEmpty(m_MemberName))
        {
            const BindingFlags flags = BindingFlags.Public | BindingFlags.Instance | BindingFlags.Static;
            Type type = m_Target.GetType();
            m_Field = type.GetField(m_MemberName, flags);
            m_Property = type.GetProperty(m_MemberName, flags);
        }
        else
        {
            m_Field = null;
            m_Property = null;
        }
        return m_Field != null || m_Property != null;
    }

    void ResolveIfNeeded()
    {
        if (m_Field == null && m_Property == null && IsValid())
            Resolve();
    }

    public Type GetMemberType()
    {
        ResolveIfNeeded();
        if (m_Property != null)
            return m_Property.PropertyType;
        if (m_Field != null)
            return m_Field.FieldType;
        return typeof(void);
    }

    public object GetValue()
    {
        ResolveIfNeeded();
        if (m_Property != null)
            return m_Property.CanRead ? m_Property.GetValue(m_Target, null) : null;
        if (m_Field != null)
            return m_Field.GetValue(m_Target);
        return null;
    }

    public bool SetValue(object value)
    {
        ResolveIfNeeded();
        if (m_Property == null && m_Field == null)
            return false;
        if (value == null)
        {
            try
            {
                if (m_Property != null)
                {
                    if (!m_Property.CanWrite)
                        return false;
                    m_Property.SetValue(m_Target, null, null);
                    return true;
                }
                m_Field.SetValue(m_Target, null);
                return true;
            }
            catch (Exception)
            {
                return false;
            }
        }
        if (!ConvertForMember(ref value))
        {
            if (Application.isPlaying)
                Debug.LogError(UIKitTexts.PropertyConvertFailed + value.GetType() + UIKitTexts.PropertyConvertFailedTo +
                               GetMemberType());
            return false;
        }
        if (m_Field != null)
        {
            m_Field.SetValue(m_Target, value);
            return true;
        }
        if (m_Property.CanWrite)
        {
            m_Property.SetValue(m_Target, value, null);
            return true;
        }
        return false;
    }

    bool ConvertForMember(ref object value)
    {
        if (m_Target == null)
            return false;
        Type to = GetMemberType();
        Type from;
        if (value == null)
        {
            if (!to.IsClass)
                return false;
            from = to;
        }
        else
        {
            from = value.GetType();
        }
        return Convert(ref value, from, to);
    }

    // The conversion table, first match wins: a type the member accepts as it is; anything to
    // text; text or float to int (floats rounded half to even); text to float.
    public static bool Convert(ref object value, Type from, Type to)
    {
        if (to.IsAssignableFrom(from))
            return true;
        if (to == typeof(string))
        {
            value = value != null ? value.ToString() : UIKitTexts.NullValueText;
            return true;
        }
        if (value == null)
            return false;
        if (to == typeof(int))
        {
            if (from == typeof(string))
            {
                int parsed;
                if (!int.TryParse((string)value, out parsed))
                    return false;
                value = parsed;
                return true;
            }
            if (from == typeof(float))
            {
                value = (int)Math.Round((float)value, MidpointRounding.ToEven);
                return true;
            }
            return false;
        }
        if (to == typeof(float) && from == typeof(string))
        {
            float parsed;
            if (!float.TryParse((string)value, out parsed))
                return false;
            value = parsed;
            return true;
        }
        return false;
    }

    public static bool CanConvert(Type from, Type to)
    {
        object value = null;
        return Convert(ref value, from, to);
    }

    public static bool CanConvert(object value, Type to)
    {
        object copy = value;
        return Convert(ref copy, value != null ? value.GetType() : to, to);
    }

    // null equals an invalid path; two paths are equal when they name the same member of the
    // same component.
    public override bool Equals(object other)
    {
        if (other == null)
            return !IsValid();
        UIPropertyPath path = other as UIPropertyPath;
        if (path == null)
            return false;
        return path.m_Target == m_Target && string.Equals(path.m_MemberName, m_MemberName, StringComparison.Ordinal);
    }

    public override int GetHashCode()
    {
        return sharedHash;
    }

    public override string ToString()
    {
        return Describe(m_Target, m_MemberName);
    }

    // "Type.member" with the namespace left out, "Type" and a suffix without a member, null
    // without a component.
    public static string Describe(Component component, string memberName)
    {
        if (component == null)
            return null;
        string name = component.GetType().ToString();
        int dot = name.IndexOf('.');
        if (dot > 0)
            name = name.Substring(dot + 1);
        if (!string.IsNullOrEmpty(memberName))
            return name + UIKitTexts.PropertyPathSeparator + memberName;
        return name + UIKitTexts.PropertyPathNoMember;
    }
}
