namespace VexelEngine
{
    // The distances a slider may move between.
    public struct JointTranslationLimits2D
    {
        float m_LowerTranslation;
        float m_UpperTranslation;

        public float lowerTranslation
        {
            get { return m_LowerTranslation; }
            set { m_LowerTranslation = value; }
        }

        public float upperTranslation
        {
            get { return m_UpperTranslation; }
            set { m_UpperTranslation = value; }
        }
    }
}
