using System;
using System.Collections.Generic;

namespace Rig
{
    // The one search behind every finder by name: from index 0, exact and case-sensitive, the
    // first match wins; a null name raises even when the list is empty.
    static class NameSearch
    {
        internal static int IndexOf<T>(List<T> list, string name, Func<T, string> nameOf)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            for (int i = 0; i < list.Count; ++i)
            {
                if (nameOf(list[i]) == name)
                    return i;
            }
            return -1;
        }

        internal static T Find<T>(List<T> list, string name, Func<T, string> nameOf) where T : class
        {
            int index = IndexOf(list, name, nameOf);
            return index < 0 ? null : list[index];
        }
    }
}
