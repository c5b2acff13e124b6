using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace CoreBindingTests
{
    // The reports in the caches folder: each as its time and the first line of its text.
    public static class CrashReportCases
    {
        static string Describe(CrashReport report)
        {
            if (report == null)
                return "null";
            string text = report.reportText == null ? "null" : report.reportText.Split('\n')[0];
            return report.reportTime.ToString("yyyy-MM-dd HH:mm:ss.fff") + " " + text;
        }

        public static string[] Reports()
        {
            List<string> texts = new List<string>();
            foreach (CrashReport report in CrashReport.allReports)
                texts.Add(Describe(report));
            texts.Add("newest " + Describe(CrashReport.newestReport));
            return texts.ToArray();
        }

        public static string[] DeleteOldest()
        {
            CrashReport.allReports[0].Delete();
            return Reports();
        }

        public static string[] DeleteAll()
        {
            CrashReport.DeleteAll();
            return Reports();
        }

        static object CallNative(string name, object[] arguments)
        {
            MethodInfo method = typeof(CrashReport).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            return method.Invoke(null, arguments);
        }

        // The natives given identifiers that are no file name of the folder.
        public static string[] OutsideNames(string[] names)
        {
            List<string> answers = new List<string>();
            foreach (string name in names)
            {
                object[] arguments = { name, 7.0, "kept" };
                CallNative("GetReportData", arguments);
                answers.Add(CallNative("RemoveReport", new object[] { name }) + " " + arguments[1] + " " +
                            arguments[2]);
            }
            return answers.ToArray();
        }
    }
}
