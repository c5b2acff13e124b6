using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using VexelEngine;

// One event callback of a control: a method of a script component named by the component and
// the method's name (with argument records for its parameters), or a bound handler. The name
// is resolved on first use and cached: a method without parameters becomes a bound handler, one
// with parameters is invoked reflectively with the values of the argument records. Only the
// target, the method name, the one-shot flag and the argument records are saved; the rest is
// rebuilt on first use. Main thread only.
[Serializable]
public class UICallbackEntry
{
    // Where one argument of a resolved method comes from: a fixed value, a public field or
    // property of an object, or the object itself.
    [Serializable]
    public class Argument
    {
        public VexelEngine.Object source;
        public string memberName;
        public object explicitValue;

        // The declared type of the parameter this record feeds; void until the entry resolves.
        [NonSerialized] public Type expectedType = typeof(void);
        [NonSerialized] FieldInfo m_CachedField;
        [NonSerialized] PropertyInfo m_CachedProperty;
        [NonSerialized] bool m_IsLookedUp;

        public Argument() { }

        public Argument(VexelEngine.Object source, string memberName)
        {
            this.source = source;
            this.memberName = memberName;
        }

        public Argument(object value)
        {
            explicitValue = value;
        }

        // The fixed value; else the member of the source (looked up once for the record's
        // life); else the source itself; else null.
        public object GetValue()
        {
            if (explicitValue != null)
                return explicitValue;
            if (!m_IsLookedUp)
            {
                m_IsLookedUp = true;
                m_CachedField = null;
                m_CachedProperty = null;
                if (source != null && !string.IsNullOrEmpty(memberName))
                {
                    const BindingFlags flags = BindingFlags.Public | BindingFlags.Instance | BindingFlags.Static;
                    Type type = source.GetType();
                    m_CachedField = type.GetField(memberName, flags);
                    if (m_CachedField == null)
                        m_CachedProperty = type.GetProperty(memberName, flags);
                }
            }
            if (m_CachedField != null)
                return m_CachedField.GetValue(source);
            if (m_CachedProperty != null)
                return m_CachedProperty.GetValue(source, null);
            if (source != null)
                return source;
            return null;
        }

        public void SetValue(object value)
        {
            explicitValue = value;
        }

        // For error texts: the fixed value's type, else the source's own type, else void.
        public Type GetValueType()
        {
            if (explicitValue != null)
                return explicitValue.GetType();
            if (source == null)
                return typeof(void);
            return source.GetType();
        }
    }

    // Every entry answers this hash code: hashed containers rely on Equals.
    static readonly int sharedHash = UIKitTexts.CallbackHashSeed.GetHashCode();

    [SerializeField] MonoBehaviour m_Target;
    [SerializeField] string m_MethodName;
    [SerializeField] Argument[] m_Arguments;
    public bool runOnce;

    [NonSerialized] UICallbackHandler m_CachedHandler;
    [NonSerialized] MethodInfo m_ResolvedMethod;
    [NonSerialized] object[] m_ArgumentValues;
    [NonSerialized] bool m_IsRawHandler;
    [NonSerialized] bool m_IsResolved;

    public UICallbackEntry() { }

    public UICallbackEntry(UICallbackHandler handler)
    {
        Assign(handler);
    }

    public UICallbackEntry(MonoBehaviour target, string methodName)
    {
        Assign(target, methodName);
    }

    // Setting either drops the resolution and the argument records.
    public MonoBehaviour target
    {
        get { return m_Target; }
        set
        {
            m_Target = value;
            DropResolution();
        }
    }

    public string methodName
    {
        get { return m_MethodName; }
        set
        {
            m_MethodName = value;
            DropResolution();
        }
    }

    // The argument records of the resolved method; null for one without parameters.
    public Argument[] arguments
    {
        get
        {
            if (!m_IsResolved)
                Resolve();
            return m_Arguments;
        }
    }

    // The reused value buffer of reflective calls; every element is null between calls.
    public object[] argumentValues
    {
        get { return m_ArgumentValues; }
    }

    public bool isRawHandler
    {
        get { return m_IsRawHandler; }
    }

    public bool IsCallable()
    {
        if (!m_IsResolved)
            Resolve();
        if (m_IsRawHandler && m_CachedHandler != null)
            return true;
        return m_Target != null && !string.IsNullOrEmpty(m_MethodName);
    }

    public bool IsActive()
    {
        if (!m_IsResolved)
            Resolve();
        if (m_IsRawHandler && m_CachedHandler != null)
            return true;
        if (m_Target == null)
            return false;
        return m_Target.enabled;
    }

    void DropResolution()
    {
        m_CachedHandler = null;
        m_IsRawHandler = false;
        m_IsResolved = false;
        m_ResolvedMethod = null;
        m_Arguments = null;
    }

    public void Assign(UICallbackHandler handler)
    {
        Reset();
        if (!IsHandlerValid(handler))
            return;
        m_Target = handler.Target as MonoBehaviour;
        if (m_Target == null)
        {
            m_IsRawHandler = true;
            m_CachedHandler = handler;
            m_MethodName = null;
        }
        else
        {
            m_MethodName = HandlerMethodName(handler);
            m_IsRawHandler = false;
        }
    }

    public void Assign(MonoBehaviour target, string methodName)
    {
        Reset();
        m_Target = target;
        m_MethodName = methodName;
    }

    // Everything but the one-shot flag.
    public void Reset()
    {
        m_Target = null;
        m_MethodName = null;
        m_CachedHandler = null;
        m_Arguments = null;
        m_ResolvedMethod = null;
        m_ArgumentValues = null;
        m_IsRawHandler = false;
        m_IsResolved = false;
    }

    public static string HandlerMethodName(UICallbackHandler handler)
    {
        return handler.Method.Name;
    }

    public static bool IsHandlerValid(UICallbackHandler handler)
    {
        return handler != null && handler.Method != null;
    }

    // Finds the method by name on the target's class chain (private ones and those of base
    // classes included, the nearest class first) and caches how it is called.
    public void Resolve()
    {
        m_IsResolved = true;
        if (m_IsRawHandler)
            return;
        if (m_CachedHandler != null && (m_CachedHandler.Target as MonoBehaviour) == m_Target &&
            string.Equals(HandlerMethodName(m_CachedHandler), m_MethodName, StringComparison.Ordinal))
            return;
        if (m_Target == null || string.IsNullOrEmpty(m_MethodName))
            return;

        m_ResolvedMethod = null;
        const BindingFlags flags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        for (Type type = m_Target.GetType(); type != null; type = type.BaseType)
        {
            try
            {
                m_ResolvedMethod = type.GetMethod(m_MethodName, flags | BindingFlags.DeclaredOnly);
            }
            catch (AmbiguousMatchException)
            {
                m_ResolvedMethod = null;
            }
            if (m_ResolvedMethod != null)
                break;
        }

        if (m_ResolvedMethod == null)
        {
            Debug.LogError(UIKitTexts.CallbackMethodMissing + m_MethodName + UIKitTexts.CallbackMethodMissingOn +
                               m_Target.GetType().ToString(),
                           m_Target);
            return;
        }
        if (m_ResolvedMethod.ReturnType != typeof(void))
        {
            Debug.LogError(m_Target.GetType().ToString() + UIKitTexts.CallbackNotVoidBefore + m_MethodName +
                               UIKitTexts.CallbackNotVoidAfter,
                           m_Target);
            return;
        }

        ParameterInfo[] parameters = m_ResolvedMethod.GetParameters();
        if (parameters.Length == 0)
        {
            m_CachedHandler = (UICallbackHandler)Delegate.CreateDelegate(typeof(UICallbackHandler), m_Target,
                                                                         m_ResolvedMethod);
            m_ArgumentValues = null;
            m_Arguments = null;
            return;
        }

        m_CachedHandler = null;
        if (m_Arguments == null || m_Arguments.Length != parameters.Length)
        {
            m_Arguments = new Argument[parameters.Length];
            for (int i = 0; i < parameters.Length; ++i)
                m_Arguments[i] = new Argument();
        }
        for (int i = 0; i < parameters.Length; ++i)
            m_Arguments[i].expectedType = parameters[i].ParameterType;
    }

    // Calls the method; true when something was called. Errors raised by the called method
    // reach the caller; arguments the runtime refuses are logged instead.
    public bool Invoke()
    {
        if (!m_IsResolved)
            Resolve();
        if (m_CachedHandler != null)
        {
            m_CachedHandler();
            return true;
        }
        if (m_ResolvedMethod == null)
            return false;

        int count = m_Arguments == null ? 0 : m_Arguments.Length;
        if (count == 0)
        {
            m_ResolvedMethod.Invoke(m_Target, null);
            return true;
        }

        if (m_ArgumentValues == null || m_ArgumentValues.Length != count)
            m_ArgumentValues = new object[count];
        try
        {
            for (int i = 0; i < count; ++i)
                m_ArgumentValues[i] = m_Arguments[i].GetValue();
            m_ResolvedMethod.Invoke(m_Target, m_ArgumentValues);
        }
        catch (ArgumentException error)
        {
            Debug.LogError(DescribeRefusedArguments(error));
        }
        finally
        {
            for (int i = 0; i < m_ArgumentValues.Length; ++i)
                m_ArgumentValues[i] = null;
        }
        return true;
    }

    string DescribeRefusedArguments(ArgumentException error)
    {
        StringBuilder text = new StringBuilder(UIKitTexts.CallbackArgumentsRefused);
        if (m_Target == null)
            text.Append(m_ResolvedMethod.Name);
        else
            text.Append(m_Target.GetType().ToString()).Append(UIKitTexts.FilePathSeparator).Append(m_ResolvedMethod.Name);
        text.Append(UIKitTexts.CallbackErrorOpen).Append(error.Message).Append(UIKitTexts.CallbackErrorClose);
        ParameterInfo[] parameters = m_ResolvedMethod.GetParameters();
        if (parameters.Length == 0)
            text.Append(UIKitTexts.CallbackNoTypes);
        for (int i = 0; i < parameters.Length; ++i)
            text.Append(i == 0 ? "" : UIKitTexts.CallbackTypeSeparator).Append(parameters[i].ParameterType.ToString());
        text.Append(UIKitTexts.CallbackGivenTypes);
        if (m_Arguments.Length == 0)
            text.Append(UIKitTexts.CallbackNoTypes);
        for (int i = 0; i < m_Arguments.Length; ++i)
            text.Append(i == 0 ? "" : UIKitTexts.CallbackTypeSeparator).Append(m_Arguments[i].GetValueType().ToString());
        text.Append(UIKitTexts.CallbackTypesEnd);
        return text.ToString();
    }

    // null equals an entry that cannot be called; a handler equals the entry it made or one
    // naming its target and method; an entry equals one with the same target and method name.
    public override bool Equals(object other)
    {
        if (other == null)
            return !IsCallable();
        UICallbackHandler handler = other as UICallbackHandler;
        if (handler != null)
        {
            if (handler.Equals(m_CachedHandler))
                return true;
            return (handler.Target as MonoBehaviour) == m_Target &&
                   string.Equals(HandlerMethodName(handler), m_MethodName, StringComparison.Ordinal);
        }
        UICallbackEntry entry = other as UICallbackEntry;
        if (entry != null)
            return entry.m_Target == m_Target && string.Equals(entry.m_MethodName, m_MethodName, StringComparison.Ordinal);
        return false;
    }

    public override int GetHashCode()
    {
        return sharedHash;
    }

    public override string ToString()
    {
        if (m_Target != null)
        {
            string type = m_Target.GetType().ToString();
            int dot = type.LastIndexOf('.');
            if (dot > 0)
                type = type.Substring(dot + 1);
            return string.IsNullOrEmpty(m_MethodName) ? type + UIKitTexts.CallbackNoMethodSuffix
                                                       : type + UIKitTexts.FilePathSeparator + m_MethodName;
        }
        return m_IsRawHandler ? UIKitTexts.CallbackRawHandlerText : null;
    }

    // Runs the entries in order, tolerating callbacks that add, remove or replace entries of
    // the list: an entry that ran is found again by reference, so no entry runs twice in a pass
    // and a one-shot entry is removed wherever it moved to.
    public static void RunList(List<UICallbackEntry> list)
    {
        if (list == null)
            return;
        int i = 0;
        while (i < list.Count)
        {
            UICallbackEntry entry = list[i];
            if (entry == null)
            {
                ++i;
                continue;
            }
            try
            {
                entry.Invoke();
            }
            catch (Exception error)
            {
                Debug.LogError(error.InnerException != null ? error.InnerException.Message : error.Message);
            }
            if (i >= list.Count || !ReferenceEquals(list[i], entry))
            {
                int at = FindByReference(list, entry, i - 1);
                if (at < 0)
                    continue;
                i = at;
            }
            if (entry.runOnce)
                list.RemoveAt(i);
            else
                ++i;
        }
    }

    // The index of the entry, searched from `from` on and then before it; -1 when it is gone.
    static int FindByReference(List<UICallbackEntry> list, UICallbackEntry entry, int from)
    {
        if (from < 0)
            from = 0;
        for (int j = from; j < list.Count; ++j)
            if (ReferenceEquals(list[j], entry))
                return j;
        for (int j = 0; j < from && j < list.Count; ++j)
            if (ReferenceEquals(list[j], entry))
                return j;
        return -1;
    }

    public static bool ListHasValid(List<UICallbackEntry> list)
    {
        if (list == null)
            return false;
        int count = list.Count;
        for (int i = 0; i < count; ++i)
            if (list[i] != null && list[i].IsCallable())
                return true;
        return false;
    }

    public static UICallbackEntry AddToList(List<UICallbackEntry> list, UICallbackHandler handler)
    {
        return AddToListEx(list, handler, false);
    }

    // The entry already made from the handler (its one-shot flag unchanged), or a new one.
    public static UICallbackEntry AddToListEx(List<UICallbackEntry> list, UICallbackHandler handler, bool oneShot)
    {
        if (list == null)
        {
            Debug.LogWarning(UIKitTexts.CallbackListMissing);
            return null;
        }
        int count = list.Count;
        for (int i = 0; i < count; ++i)
        {
            UICallbackEntry present = list[i];
            if (present != null && present.Equals(handler))
                return present;
        }
        UICallbackEntry entry = new UICallbackEntry(handler);
        entry.runOnce = oneShot;
        list.Add(entry);
        return entry;
    }

    public static void AddEntryToList(List<UICallbackEntry> list, UICallbackEntry entry)
    {
        AddEntryToListEx(list, entry, entry.runOnce);
    }

    // Adds a copy of the entry (sharing its argument records) unless an equal one is present;
    // the given entry itself never enters the list.
    public static void AddEntryToListEx(List<UICallbackEntry> list, UICallbackEntry entry, bool oneShot)
    {
        if (entry.m_IsRawHandler || entry.m_Target == null || string.IsNullOrEmpty(entry.m_MethodName))
        {
            AddToListEx(list, entry.m_CachedHandler, oneShot);
            return;
        }
        if (list == null)
        {
            Debug.LogWarning(UIKitTexts.CallbackListMissing);
            return;
        }
        for (int i = 0; i < list.Count; ++i)
            if (list[i] != null && list[i].Equals(entry))
                return;
        UICallbackEntry copy = new UICallbackEntry(entry.m_Target, entry.m_MethodName);
        copy.runOnce = oneShot;
        if (entry.m_Arguments != null && entry.m_Arguments.Length > 0)
            copy.m_Arguments = (Argument[])entry.m_Arguments.Clone();
        list.Add(copy);
    }

    public static UICallbackEntry ReplaceInListWithHandler(List<UICallbackEntry> list, UICallbackHandler handler)
    {
        if (list == null)
            return null;
        UICallbackEntry entry = new UICallbackEntry(handler);
        list.Clear();
        list.Add(entry);
        return entry;
    }

    public static void ReplaceInList(List<UICallbackEntry> list, UICallbackEntry entry)
    {
        if (list == null)
            return;
        list.Clear();
        list.Add(entry);
    }

    public static bool RemoveFromList(List<UICallbackEntry> list, UICallbackHandler handler)
    {
        return RemoveFirstEqual(list, handler);
    }

    public static bool RemoveEntryFromList(List<UICallbackEntry> list, UICallbackEntry entry)
    {
        return RemoveFirstEqual(list, entry);
    }

    static bool RemoveFirstEqual(List<UICallbackEntry> list, object match)
    {
        if (list == null)
            return false;
        int count = list.Count;
        for (int i = 0; i < count; ++i)
        {
            if (list[i] != null && list[i].Equals(match))
            {
                list.RemoveAt(i);
                return true;
            }
        }
        return false;
    }
}
