using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Members that paths address.
    public class Holder : MonoBehaviour
    {
        public string s;
        public int i;
        public float f;
        public int i2;

        public int ro
        {
            get { return 9; }
        }
    }

    // UIPropertyPath's and UIValueLink's cases in the order of the driver's table.
    public static class PropertyPathCases
    {
        static UIValueLink Link(Holder from, string fromMember, Holder to, string toMember,
                                UIValueLink.SyncDirection direction)
        {
            UIValueLink link = new GameObject("link").AddComponent<UIValueLink>();
            link.source = new UIPropertyPath(from, fromMember);
            link.destination = new UIPropertyPath(to, toMember);
            link.direction = direction;
            return link;
        }

        public static double[] Paths()
        {
            Begin();
            Holder h = new GameObject("holder").AddComponent<Holder>();
            UIPropertyPath i = new UIPropertyPath(h, "i");
            Add(i.SetValue("42"));
            Add(h.i);
            Add(i.SetValue("4x2"));
            Add(h.i);
            Add(i.SetValue(2.5f));
            Add(h.i);
            Add(i.SetValue(3.5f));
            Add(h.i);
            Add(new UIPropertyPath(h, "f").SetValue(7));
            Add(new UIPropertyPath(h, "s").SetValue(7));
            Add(h.s == "7");
            Add(new UIPropertyPath(h, "s").SetValue(null) && h.s == null);
            UIPropertyPath ro = new UIPropertyPath(h, "ro");
            Add(ro.SetValue(5));
            Add(h.ro);
            Add(ro.GetMemberType() == typeof(int));
            Add(new UIPropertyPath(h, "absent").SetValue(1));
            Add(new UIPropertyPath(h, "absent").GetValue() == null);
            Add(i.ToString() == "Holder.i");
            Add(i.Equals(new UIPropertyPath(h, "i")) && i.GetHashCode() == new UIPropertyPath(h, "s").GetHashCode());
            Add(UIPropertyPath.CanConvert(typeof(float), typeof(string)));
            Add(UIPropertyPath.CanConvert(typeof(string), typeof(int)));

            h.i = 8;
            h.i2 = 20;
            Add((int)i.GetValue());
            i.memberName = "i2";
            Add((int)i.GetValue());

            h.s = "5";
            h.i = 1;
            UIValueLink mixed = Link(h, "s", h, "i", UIValueLink.SyncDirection.BothWays);
            mixed.Sync();
            Add(h.i);

            h.i = 3;
            UIValueLink both = Link(h, "i", h, "i2", UIValueLink.SyncDirection.BothWays);
            both.Sync();
            Add(h.i2);
            h.i2 = 8;
            both.Sync();
            Add(h.i);
            h.i = 11;
            h.i2 = 12;
            both.Sync();
            Add(h.i2);

            Holder doomed = new GameObject("doomed").AddComponent<Holder>();
            UIPropertyPath lost = new UIPropertyPath(doomed, "i");
            UIValueLink orphan = Link(doomed, "i", h, "i2", UIValueLink.SyncDirection.SourceToDestination);
            Object.DestroyImmediate(doomed.gameObject);
            Add(lost.IsValid());
            Add(lost.Equals(null));
            Add(lost.ToString() == null);
            h.i2 = 30;
            orphan.Sync();
            Add(h.i2);
            return End();
        }

        static Holder s_Started;
        static UIValueLink s_Once;

        // A link made to sync once; the driver steps a frame between the two calls.
        public static void StartOnce()
        {
            s_Started = new GameObject("started").AddComponent<Holder>();
            s_Started.i = 6;
            s_Once = Link(s_Started, "i", s_Started, "i2", UIValueLink.SyncDirection.SourceToDestination);
            s_Once.timing = UIValueLink.SyncTiming.OnStart;
        }

        public static double[] AfterStart()
        {
            Begin();
            Add(s_Started.i2);
            Add(s_Once.enabled);
            s_Started.i = 7;
            Frames.Step(0.1f);
            Add(s_Started.i2);
            return End();
        }
    }
}
