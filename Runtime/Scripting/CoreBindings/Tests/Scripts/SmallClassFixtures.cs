using System;
using VexelEngine;

namespace CoreBindingTests
{
    // The small script classes: yield instructions, the parameter-default attribute's equality
    // and the platform wrappers' factories.
    public static class SmallClassCases
    {
        static PlatformError s_Error;
        static PlatformNotification s_Notification;

        // Wraps the two platform objects, which the wrappers retain.
        public static string[] Wrap(IntPtr error, IntPtr notification)
        {
            s_Error = PlatformError.CreateNSError(error);
            s_Notification = PlatformNotification.CreateNSNotification(notification);
            return new string[0];
        }

        // What the wrappers answer; then they are dropped and finalised, which releases them.
        public static string[] ReadAndDrop()
        {
            string[] answers = {
                s_Error.code + "|" + s_Error.description + "|" + s_Error.reason,
                s_Notification.name,
            };
            s_Error = null;
            s_Notification = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return answers;
        }

        public static string[] Answers()
        {
            ParameterDefaultAttribute one = new ParameterDefaultAttribute(1);
            ParameterDefaultAttribute none = new ParameterDefaultAttribute(null);
            return new string[] {
                one.Equals(new ParameterDefaultAttribute(1)) + " " + one.Equals(none) + " " +
                    none.Equals(new ParameterDefaultAttribute(null)) + " " + one.Equals("1"),
                (one.GetHashCode() == 1.GetHashCode()).ToString(),
                (PlatformError.CreateNSError(IntPtr.Zero) == null) + " " +
                    (PlatformNotification.CreateNSNotification(IntPtr.Zero) == null),
                (new WaitForSeconds(2.5f) is YieldInstruction) + " " + (new WaitForEndOfFrame() is YieldInstruction),
                new ComponentMenuAttribute("Game/Monster").componentOrder.ToString(),
            };
        }
    }
}
