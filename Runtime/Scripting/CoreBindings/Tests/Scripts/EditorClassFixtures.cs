using System;
using VexelEngine;

namespace CoreBindingTests
{
    // The classes that stand for the editor, which the player does not have.
    public static class EditorClassCases
    {
        static string Outcome(Func<object> action)
        {
            try
            {
                action();
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string[] Results()
        {
            EditorSession session = new EditorSession();
            session.Begin();
            session.End();
            EditorAssetStore store = new EditorAssetStore();
            return new string[] {
                Outcome(() => { session.OpenWindow("Inspector"); return null; }),
                Outcome(() => store.Load("Assets/a.png", typeof(Texture2D))),
                Outcome(() => { store.Save(null, "Assets/b.png"); return null; }),
            };
        }
    }
}
