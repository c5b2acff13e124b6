using System.Collections.Generic;
using System.Runtime.Serialization;

namespace VexelEngine.Serialization
{
    // Lets a generic dictionary write itself, and reads what it wrote into a new dictionary
    // with the stored comparer and the stored pairs in their order.
    public class DictionarySerializationSurrogate<TKey, TValue> : ISerializationSurrogate
    {
        // The members the class library's dictionary writes: its version, comparer and table
        // size always, the pairs only once it has a table.
        const string kComparerMember = "Comparer";
        const string kPairsMember = "KeyValuePairs";
        const int kMembersWithoutPairs = 3;

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            ((Dictionary<TKey, TValue>)obj).GetObjectData(info, context);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            IEqualityComparer<TKey> comparer =
                (IEqualityComparer<TKey>)info.GetValue(kComparerMember, typeof(IEqualityComparer<TKey>));
            Dictionary<TKey, TValue> dictionary = new Dictionary<TKey, TValue>(comparer);
            if (info.MemberCount > kMembersWithoutPairs)
            {
                KeyValuePair<TKey, TValue>[] pairs =
                    (KeyValuePair<TKey, TValue>[])info.GetValue(kPairsMember, typeof(KeyValuePair<TKey, TValue>[]));
                if (pairs != null)
                {
                    for (int i = 0; i < pairs.Length; ++i)
                        dictionary.Add(pairs[i].Key, pairs[i].Value);
                }
            }
            return dictionary;
        }
    }
}
