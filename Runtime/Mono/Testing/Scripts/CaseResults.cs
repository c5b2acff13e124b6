using System;
using System.Collections.Generic;
using VexelEngine;

namespace VexelTesting
{
    // What the case fixtures share: the results of one table, collected in order as doubles
    // (a float widens exactly; booleans as 1 or 0, a value type as its components in field
    // order) for the native test's table (Runtime/Mono/Testing/FixtureCases.h), and the
    // checks that a case raises.
    // A fixture imports it with "using static VexelTesting.CaseResults".
    public static class CaseResults
    {
        static List<double> s_Results;

        public static void Begin() { s_Results = new List<double>(); }
        public static double[] End() { return s_Results.ToArray(); }

        public static void Add(double value) { s_Results.Add(value); }
        public static void Add(bool value) { s_Results.Add(value ? 1 : 0); }

        public static void Add(params double[] components)
        {
            foreach (double component in components)
                s_Results.Add(component);
        }

        public static void Add(float[] values)
        {
            foreach (float value in values)
                s_Results.Add(value);
        }

        public static void Add(Vector2 v) { Add(v.x, v.y); }
        public static void Add(Vector3 v) { Add(v.x, v.y, v.z); }
        public static void Add(Vector4 v) { Add(v.x, v.y, v.z, v.w); }
        public static void Add(Quaternion q) { Add(q.x, q.y, q.z, q.w); }
        public static void Add(Color c) { Add(c.r, c.g, c.b, c.a); }
        public static void Add(Color32 c) { Add(c.r, c.g, c.b, c.a); }
        public static void Add(Rect r) { Add(r.x, r.y, r.width, r.height); }
        public static void Add(Bounds b) { Add(b.center); Add(b.size); }

        public static void Add(Vector3[] points)
        {
            foreach (Vector3 point in points)
                Add(point);
        }

        public static bool Raises<TException>(Action action) where TException : Exception
        {
            try
            {
                action();
                return false;
            }
            catch (TException)
            {
                return true;
            }
        }

        // The exception of exactly that type the action raised, or null; any other exception
        // passes on.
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
