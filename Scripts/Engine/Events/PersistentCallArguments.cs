using System;

namespace VexelEngine.Events
{
    // The fixed argument of a persistent listener.
    [Serializable]
    public class PersistentCallArguments
    {
        [SerializeField] Object m_ObjectArgument;
        [SerializeField] string m_ObjectArgumentAssemblyTypeName;
        [SerializeField] string m_StringArgument;
        [SerializeField] int m_IntArgument;
        // Stored with the record; the player gives it no meaning.
#pragma warning disable 169
        [SerializeField] int m_Reserved;
#pragma warning restore 169
        [SerializeField] float m_FloatArgument;

        // Storing an object also records its runtime class, or "" for an object that compares
        // equal to null.
        public Object objectArgument
        {
            get { return m_ObjectArgument; }
            set
            {
                m_ObjectArgument = value;
                m_ObjectArgumentAssemblyTypeName = value != null ? value.GetType().AssemblyQualifiedName : String.Empty;
            }
        }

        public string objectArgumentAssemblyTypeName { get { return m_ObjectArgumentAssemblyTypeName; } }
        public string stringArgument { get { return m_StringArgument; } set { m_StringArgument = value; } }
        public int intArgument { get { return m_IntArgument; } set { m_IntArgument = value; } }
        public float floatArgument { get { return m_FloatArgument; } set { m_FloatArgument = value; } }
    }
}
