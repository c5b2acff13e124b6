using System;
using System.Reflection;
using VexelEngine;

namespace CoreBindingTests
{
    [RequiredComponents(typeof(Transform))]
    public class NeedsTransform : MonoBehaviour { }

    [RequiredComponents(typeof(Light))]
    public class BaseNeedsLight : MonoBehaviour { }

    [RequiredComponents(typeof(Camera), null, typeof(Renderer))]
    public class AlsoNeedsCameraAndRenderer : BaseNeedsLight { }

    [RequiredComponents(typeof(Transform), null, typeof(Light))]
    public class BaseWithOneAttribute : MonoBehaviour { }

    public class DerivedWithout : BaseWithOneAttribute { }

    [SingleComponent, EditorScript]
    public class SingleBase : MonoBehaviour { }

    public class SingleDerived : SingleBase { }

    [SingleComponent]
    public class SingleAgain : SingleBase { }

    // The engine's attribute queries; each answer as a text ("null" for null, types by name).
    public static class AttributeCases
    {
        static object Ask(string name, Type type)
        {
            Type helper = typeof(MonoBehaviour).Assembly.GetType("VexelEngine.AttributeHelperEngine");
            return helper.GetMethod(name).Invoke(null, new object[] { type });
        }

        static string Required(Type type)
        {
            Type[] types = (Type[])Ask("GetRequiredComponents", type);
            if (types == null)
                return "null";
            string[] names = new string[types.Length];
            for (int i = 0; i < types.Length; i++)
                names[i] = types[i] == null ? "null" : types[i].Name;
            return String.Join(",", names);
        }

        static string Single(Type type)
        {
            Type answer = (Type)Ask("GetParentTypeDisallowingMultipleInclusion", type);
            return answer == null ? "null" : answer.Name;
        }

        static string Editor(Type type) { return Ask("CheckIsEditorScript", type).ToString(); }

        public static string[] Answers()
        {
            return new string[] {
                Required(typeof(NeedsTransform)), Required(typeof(AlsoNeedsCameraAndRenderer)),
                Required(typeof(DerivedWithout)), Required(typeof(SingleBase)), Required(null),
                Single(typeof(SingleDerived)), Single(typeof(SingleAgain)), Single(typeof(NeedsTransform)),
                Single(null), Editor(typeof(SingleDerived)), Editor(typeof(MonoBehaviour)),
                Editor(typeof(NeedsTransform)), Editor(null),
            };
        }
    }
}
