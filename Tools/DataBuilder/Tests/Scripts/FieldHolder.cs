using System.Collections.Generic;
using System.Text;

namespace BuilderTests
{
    // A behaviour whose fields a description sets: a number, a text, lists of numbers and
    // texts and references to objects of its prefab.
    public class FieldHolder : VexelEngine.MonoBehaviour
    {
        public int count;
        public string title;
        public List<int> numbers;
        public string[] tags;
        public VexelEngine.GameObject owner;
        public FieldHolder partner;
        // Not described: keeps its initial value.
        public int untouched = 5;
    }

    public static class FieldReadback
    {
        // The holder's fields as one line, for the test to compare.
        public static string Describe(VexelEngine.Object target)
        {
            FieldHolder holder = target as FieldHolder;
            if (holder == null)
                return "not a holder";
            StringBuilder text = new StringBuilder();
            text.Append("count=").Append(holder.count);
            text.Append(" title=").Append(holder.title);
            text.Append(" numbers=");
            if (holder.numbers != null)
                for (int i = 0; i < holder.numbers.Count; ++i)
                    text.Append(i > 0 ? "," : "").Append(holder.numbers[i]);
            text.Append(" tags=");
            if (holder.tags != null)
                text.Append(string.Join(",", holder.tags));
            text.Append(" owner=").Append(holder.owner != null ? holder.owner.name : "null");
            text.Append(" partner=").Append(holder.partner != null ? holder.partner.count.ToString() : "null");
            text.Append(" untouched=").Append(holder.untouched);
            return text.ToString();
        }
    }
}
