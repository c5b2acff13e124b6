using System;
using System.Collections.Generic;

namespace Rig
{
    // A named list of key tracks with a duration; the setup data keeps its animations and
    // finds them by name. Posing comes with the key tracks.
    public class Animation
    {
        readonly string m_Name;

        // Posed in list order.
        public List<IKeyTrack> keyTracks;
        public string name { get { return m_Name; } }
        // Seconds: the greatest last-key time of the tracks.
        public float duration;

        public Animation(string name, List<IKeyTrack> keyTracks, float duration)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            if (keyTracks == null)
                throw new ArgumentNullException("keyTracks");
            m_Name = name;
            this.keyTracks = keyTracks;
            this.duration = duration;
        }
    }
}
