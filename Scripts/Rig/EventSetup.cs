using System;

namespace Rig
{
    // One named event of a skeleton and its default payload.
    public class EventSetup
    {
        readonly string m_Name;

        public string name { get { return m_Name; } }
        public int intValue;
        public string textValue;
        public float floatValue;

        public EventSetup(string name)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            m_Name = name;
        }

        public override string ToString()
        {
            return m_Name;
        }
    }
}
