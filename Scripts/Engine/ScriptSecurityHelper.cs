using System;
using System.Reflection;
using System.Security;

namespace VexelEngine
{
    // Finds a public method of the security helper type, which lives in a script assembly of
    // its own (this player ships none, so the look-up always raises), renders eight bytes as
    // text, and answers five fixed queries.
    public sealed class ScriptSecurityHelper
    {
        const string kHelperTypeName = "VexelEngine.Security.ScriptSecurityChecks";
        const string kHelperAssemblyName = "VexelSecurity";
        const string kMissingHelperMessage = "The script security helper is not available";
        const string kMissingMethodPrefix = "The script security helper has no method named ";
        const string kEightBytesFormat = "{0:x2}{1:x2}{2:x2}{3:x2}{4:x2}{5:x2}{6:x2}{7:x2}";

        public static MethodInfo GetHelperMethod(string methodName)
        {
            Type helper = FindTypeInAssembly(kHelperTypeName, kHelperAssemblyName);
            if (helper == null)
                throw new SecurityException(kMissingHelperMessage);
            MethodInfo method = helper.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static |
                                                                 BindingFlags.Instance);
            if (method == null)
                throw new SecurityException(kMissingMethodPrefix + methodName);
            return method;
        }

        // Null when the assembly does not load or lacks the type; nothing is raised.
        public static Type FindTypeInAssembly(string typeName, string assemblyName)
        {
            try
            {
                Assembly assembly = AppDomain.CurrentDomain.Load(assemblyName);
                return assembly.GetType(typeName, false);
            }
            catch (Exception)
            {
                return null;
            }
        }

        // The first eight bytes as hexadecimal digits; the empty text for fewer.
        public static string FormatEightBytes(byte[] bytes)
        {
            if (bytes == null || bytes.Length < 8)
                return string.Empty;
            var arguments = new object[8];
            for (int i = 0; i < 8; ++i)
                arguments[i] = bytes[i];
            return string.Format(kEightBytesFormat, arguments);
        }

        public static int FixedQuery1(object first, object second)
        {
            return 0;
        }

        public static int FixedQuery2(object value)
        {
            return 0;
        }

        public static int FixedQuery3(object value)
        {
            return 0;
        }

        public static int FixedQuery4(object first, object second)
        {
            return 1;
        }

        public static int FixedQuery5(object first, object second, object third)
        {
            return 1;
        }
    }
}
