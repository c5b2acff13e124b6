using System;
using System.Collections.Generic;

namespace RigTesting
{
    // The results of one table of cases, collected in order as doubles (a float widens
    // exactly; booleans as 1 or 0), for the native driver to compare with its expected values.
    // A fixture imports it with "using static".
    public static class CaseResults
    {
        static List<double> s_Results;

        public static void Begin() { s_Results = new List<double>(); }
        public static double[] End() { return s_Results.ToArray(); }

        public static void Add(double value) { s_Results.Add(value); }
        public static void Add(bool value) { s_Results.Add(value ? 1 : 0); }

        public static void Add(params double[] values)
        {
            foreach (double value in values)
                s_Results.Add(value);
        }

        public static void Add(float[] values)
        {
            foreach (float value in values)
                s_Results.Add(value);
        }

        // The exception of exactly that type the action raised, or null.
        public static TException Raised<TException>(Action action) where TException : Exception
        {
            try
            {
                action();
            }
            catch (Exception exception)
            {
                if (exception.GetType() == typeof(TException))
                    return (TException)exception;
                throw;
            }
            return null;
        }

        // Whether the action raised an argument-null error naming the parameter.
        public static bool RaisesNull(Action action, string parameter)
        {
            ArgumentNullException raised = Raised<ArgumentNullException>(action);
            return raised != null && raised.ParamName == parameter;
        }

        // Whether the action raised TException with exactly that message.
        public static bool RaisesWith<TException>(Action action, string message) where TException : Exception
        {
            TException raised = Raised<TException>(action);
            return raised != null && raised.Message == message;
        }
    }
}
