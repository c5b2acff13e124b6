using System;
using VexelEngine;

namespace CoreBindingTests
{
    // The small script classes: yield instructions, the parameter-default attribute's equality
    // and the platform wrappers' factories.
    public static class SmallClassCases
    {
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
