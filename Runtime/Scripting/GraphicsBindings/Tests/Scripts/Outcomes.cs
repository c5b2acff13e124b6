using System;

namespace BindingTests
{
    // What a script's call ended with: "ok", or the exception's type and message.
    public static class Outcomes
    {
        public static string Of(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + " '" + exception.Message + "'";
            }
        }
    }
}
