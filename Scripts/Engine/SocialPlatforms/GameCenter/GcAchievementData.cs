using System;
using System.Runtime.InteropServices;
using VexelEngine.SocialPlatforms.Impl;

namespace VexelEngine.SocialPlatforms.GameCenter
{
    // An achievement as the native bridge writes it: the last report in whole seconds since
    // 1970-01-01 00:00:00.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate;

        public Achievement ToAchievement()
        {
            return new Achievement(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                   new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(m_LastReportedDate));
        }
    }
}
