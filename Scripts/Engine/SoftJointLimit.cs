namespace VexelEngine
{
    // A limit that may give: the limit (degrees for an angle, else a distance), a spring and
    // damper that soften it, and its bounce.
    public struct SoftJointLimit
    {
        float m_Limit;
        float m_Bounciness;
        float m_Spring;
        float m_Damper;

        public float limit
        {
            get { return m_Limit; }
            set { m_Limit = value; }
        }

        public float spring
        {
            get { return m_Spring; }
            set { m_Spring = value; }
        }

        public float damper
        {
            get { return m_Damper; }
            set { m_Damper = value; }
        }

        public float bounciness
        {
            get { return m_Bounciness; }
            set { m_Bounciness = value; }
        }

        // The bounce under its older spelling.
        public float bouncyness
        {
            get { return m_Bounciness; }
            set { m_Bounciness = value; }
        }
    }
}
