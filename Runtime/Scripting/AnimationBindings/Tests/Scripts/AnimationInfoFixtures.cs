using System.Reflection;
using VexelEngine;

namespace AnimationBindingTests
{
    // An animator's clip entry for a clip instance ID, read back as the clip's name.
    public static class AnimationInfoReader
    {
        public static string ClipName(int instanceID)
        {
            object info = new AnimationInfo();
            typeof(AnimationInfo).GetField("m_ClipInstanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(info, instanceID);
            AnimationClip clip = ((AnimationInfo)info).clip;
            return clip == null ? "null" : clip.name;
        }
    }
}
