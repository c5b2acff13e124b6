namespace Rig
{
    // One fired event, handed to listeners. The payload starts empty whatever the setup's
    // defaults are: whoever creates the event (the file loader, for an event key) fills it.
    public class Event
    {
        readonly EventSetup m_Setup;

        // Which event fired; may be null.
        public EventSetup setup { get { return m_Setup; } }
        public int intValue;
        public string textValue;
        public float floatValue;

        public Event(EventSetup setup)
        {
            m_Setup = setup;
        }

        public override string ToString()
        {
            return m_Setup != null ? m_Setup.name : null;
        }
    }
}
