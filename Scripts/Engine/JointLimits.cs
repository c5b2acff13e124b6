namespace VexelEngine
{
    // A hinge's angle limits (degrees) and their bounces; the hardness values stay 0.
    public struct JointLimits
    {
        float m_Min;
        float m_MinBounce;
#pragma warning disable 169 // kept for the engine's layout, never read here
        float m_MinHardness;
        float m_Max;
        float m_MaxBounce;
        float m_MaxHardness;
#pragma warning restore 169

        public float min
        {
            get { return m_Min; }
            set { m_Min = value; }
        }

        public float minBounce
        {
            get { return m_MinBounce; }
            set { m_MinBounce = value; }
        }

        public float max
        {
            get { return m_Max; }
            set { m_Max = value; }
        }

        public float maxBounce
        {
            get { return m_MaxBounce; }
            set { m_MaxBounce = value; }
        }
    }
}
