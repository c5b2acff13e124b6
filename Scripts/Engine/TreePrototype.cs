namespace VexelEngine
{
    // A kind of tree a terrain places: its model and how much it bends in the wind.
    // The terrain reads the fields by name, so they keep these names.
    public sealed class TreePrototype
    {
        internal GameObject m_Prefab;
        internal float m_BendFactor;

        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }
}
