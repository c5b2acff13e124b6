using System;
using System.Runtime.InteropServices;
using VexelEngine.SocialPlatforms.Impl;

namespace VexelEngine.SocialPlatforms.GameCenter
{
    // A score as the native bridge writes it: the 64-bit value in two halves, low first; the
    // date in whole seconds since 1970-01-01 00:00:00.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public int m_ValueLow;
        public int m_ValueHigh;
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        public long value { get { return ((long)m_ValueHigh << 32) | (uint)m_ValueLow; } }

        public Score ToScore()
        {
            return new Score(m_Category, value, m_PlayerID, new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(m_Date),
                             m_FormattedValue, m_Rank);
        }
    }
}
