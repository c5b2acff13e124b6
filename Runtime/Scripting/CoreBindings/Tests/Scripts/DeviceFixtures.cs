using System.IO;
using VexelEngine;

namespace CoreBindingTests
{
    // iPhone over the platform's device services and a file the native test names.
    public static class DeviceCases
    {
        public static string[] Identifiers()
        {
            string vendor = iPhone.vendorIdentifier;
            return new string[] {
                iPhone.generation.ToString(),
                (vendor == iPhone.vendorIdentifier) + " " + vendor.Length,
                "[" + iPhone.advertisingIdentifier + "] " + iPhone.advertisingTrackingEnabled,
            };
        }

        public static string[] Backup(string path)
        {
            iPhone.SetNoBackupFlag(path);
            return new string[0];
        }

        public static string[] Restore(string path)
        {
            iPhone.ResetNoBackupFlag(path);
            // A missing file is ignored.
            iPhone.SetNoBackupFlag(path + ".missing");
            return new string[0];
        }
    }
}
