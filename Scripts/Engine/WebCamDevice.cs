namespace VexelEngine
{
    // A camera of the device as WebCamTexture.devices lists it.
    public struct WebCamDevice
    {
        // Laid out as the native device list writes it: the name, then the flags.
        internal string m_Name;
        internal int m_Flags;

        // Unique among the listed cameras.
        public string name
        {
            get { return m_Name; }
        }

        public bool isFrontFacing
        {
            get { return (m_Flags & 1) == 1; }
        }
    }
}
