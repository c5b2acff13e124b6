using System;

namespace Rig
{
    // What a slot shows: a quad, a mesh on one bone, a mesh weighted over several bones, or
    // an invisible hit polygon. Made by an attachment factory while the skeleton file is
    // read, kept in attachment sets.
    public abstract class Attachment
    {
        readonly string m_Name;

        public string name { get { return m_Name; } }

        protected Attachment(string name)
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
