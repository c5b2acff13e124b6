using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A report that the crash reporter left in the caches folder after an earlier run
    // crashed. The list of reports is read once per run, oldest first, and every read and
    // change of it happens under one lock.
    public sealed class CrashReport
    {
        static List<CrashReport> s_Reports;
        static readonly object s_ReportsLock = new object();

        readonly string reportId;
        // From the report's own time stamp; the Unix epoch for a report that cannot be read.
        public readonly DateTime reportTime;
        // The report as crash-log text; null for a report that cannot be read.
        public readonly string reportText;

        CrashReport(string id, DateTime time, string text)
        {
            reportId = id;
            reportTime = time;
            reportText = text;
        }

        public static CrashReport[] allReports
        {
            get
            {
                PopulateReports();
                lock (s_ReportsLock)
                    return s_Reports.ToArray();
            }
        }

        public static CrashReport newestReport
        {
            get
            {
                PopulateReports();
                lock (s_ReportsLock)
                    return s_Reports.Count > 0 ? s_Reports[s_Reports.Count - 1] : null;
            }
        }

        public static void DeleteAll()
        {
            foreach (CrashReport report in allReports)
                report.Delete();
        }

        // Deletes the report's file; the report leaves the list only when that succeeded.
        public void Delete()
        {
            if (!RemoveReport(reportId))
                return;
            lock (s_ReportsLock)
                s_Reports.Remove(this);
        }

        static void PopulateReports()
        {
            lock (s_ReportsLock)
            {
                if (s_Reports != null)
                    return;
                string[] ids = GetReports();
                s_Reports = new List<CrashReport>(ids.Length);
                foreach (string id in ids)
                {
                    // A report that cannot be read leaves both as they are.
                    double secondsSinceEpoch = 0;
                    string text = null;
                    GetReportData(id, out secondsSinceEpoch, out text);
                    DateTime time = new DateTime(1970, 1, 1).AddSeconds(secondsSinceEpoch);
                    s_Reports.Add(new CrashReport(id, time, text));
                }
                s_Reports.Sort(CompareTimes);
            }
        }

        static int CompareTimes(CrashReport a, CrashReport b)
        {
            long ta = a.reportTime.Ticks, tb = b.reportTime.Ticks;
            return ta > tb ? 1 : ta < tb ? -1 : 0;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string[] GetReports();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetReportData(string id, out double secondsSinceEpoch, out string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RemoveReport(string id);
    }
}
