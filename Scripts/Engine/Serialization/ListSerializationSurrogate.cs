using System;
using System.Collections;
using System.Runtime.Serialization;

namespace VexelEngine.Serialization
{
    // Writes a generic list as its count, its elements as an array of the list's element
    // type and a constant 0, and reads that back into a new list of the same type.
    public class ListSerializationSurrogate : ISerializationSurrogate
    {
        public static readonly ISerializationSurrogate Default;

        const string kCountMember = "_size";
        const string kItemsMember = "_items";
        const string kVersionMember = "_version";

        static ListSerializationSurrogate()
        {
            Default = new ListSerializationSurrogate();
        }

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            IList list = (IList)obj;
            info.AddValue(kCountMember, list.Count);
            info.AddValue(kItemsMember, ElementArray(list));
            info.AddValue(kVersionMember, 0);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            IList list = (IList)Activator.CreateInstance(obj.GetType());
            int count = info.GetInt32(kCountMember);
            if (count == 0)
                return list;
            IEnumerator items = ((IEnumerable)info.GetValue(kItemsMember, typeof(IEnumerable))).GetEnumerator();
            for (int i = 0; i < count; ++i)
            {
                if (!items.MoveNext())
                    throw new InvalidOperationException("The stored list holds fewer elements than its count.");
                list.Add(items.Current);
            }
            return list;
        }

        static Array ElementArray(IList list)
        {
            Type elementType = list.GetType().GetGenericArguments()[0];
            Array elements = Array.CreateInstance(elementType, list.Count);
            list.CopyTo(elements, 0);
            return elements;
        }
    }
}
