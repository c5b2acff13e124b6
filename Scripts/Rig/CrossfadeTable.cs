using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Rig
{
    // How long the switch from one animation to another is crossfaded: a default and the
    // durations of particular ordered pairs of one setup's animations. A duration of 0 or
    // less means no crossfade.
    public class CrossfadeTable
    {
        // An ordered pair of animations, compared by identity: (A, B) and (B, A) differ.
        struct Pair : IEquatable<Pair>
        {
            readonly Animation m_From;
            readonly Animation m_To;

            public Pair(Animation from, Animation to)
            {
                m_From = from;
                m_To = to;
            }

            public bool Equals(Pair other)
            {
                return ReferenceEquals(m_From, other.m_From) && ReferenceEquals(m_To, other.m_To);
            }

            public override bool Equals(object other)
            {
                return other is Pair && Equals((Pair)other);
            }

            public override int GetHashCode()
            {
                return RuntimeHelpers.GetHashCode(m_From) * 31 + RuntimeHelpers.GetHashCode(m_To);
            }
        }

        readonly SkelSetup m_SkeletonSetup;
        readonly Dictionary<Pair, float> m_PairFades = new Dictionary<Pair, float>();

        // Whose animations the table names; also where the state finds animations by name.
        public SkelSetup skeletonSetup { get { return m_SkeletonSetup; } }
        public float defaultFade;

        public CrossfadeTable(SkelSetup skeletonSetup)
        {
            m_SkeletonSetup = skeletonSetup;
        }

        // The from name is looked up first; nothing is stored unless both are found.
        public void SetFadeByName(string fromName, string toName, float duration)
        {
            Animation from = m_SkeletonSetup.AnimationNamed(fromName);
            if (from == null)
                throw new ArgumentException(RigMessages.AnimationNotFound + fromName);
            Animation to = m_SkeletonSetup.AnimationNamed(toName);
            if (to == null)
                throw new ArgumentException(RigMessages.AnimationNotFound + toName);
            SetFade(from, to, duration);
        }

        // The last setting of a pair wins.
        public void SetFade(Animation from, Animation to, float duration)
        {
            if (from == null)
                throw new ArgumentNullException("from");
            if (to == null)
                throw new ArgumentNullException("to");
            m_PairFades[new Pair(from, to)] = duration;
        }

        public float FadeFor(Animation from, Animation to)
        {
            float duration;
            return m_PairFades.TryGetValue(new Pair(from, to), out duration) ? duration : defaultFade;
        }
    }
}
