using VexelEngine;

// A script whose fields own native records, for the script-field serialization of them.
namespace BindingTests
{
    public class RecordFields
    {
        public Gradient gradient;
        public AnimationCurve curve;
        public RectOffset offset;
        public GUIStyle style;
        public RectOffset[] offsets;

        public static RecordFields Make()
        {
            RecordFields fields = new RecordFields();
            fields.gradient = new Gradient();
            fields.gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1, 0, 0), 0),
                                                             new GradientColorKey(new Color(0, 0, 1), 1) },
                                    new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(0, 1) });
            fields.curve = new AnimationCurve();
            fields.offset = new RectOffset();
            fields.style = new GUIStyle();
            fields.offsets = new RectOffset[] { new RectOffset(), null };
            return fields;
        }

        public static string Describe(RecordFields fields)
        {
            Color middle = fields.gradient.Evaluate(0.5f);
            return middle.r + " " + middle.b + " " + middle.a + " " + (fields.curve != null) + " " +
                   (fields.style != null) + " " + fields.offsets.Length + " " + (fields.offsets[1] != null);
        }
    }
}
