using VexelEngine;

namespace BindingTests
{
    public static class ValueTypes
    {
        static BoneWeight Weight(float weight2)
        {
            BoneWeight weight = new BoneWeight();
            weight.weight0 = 0.5f;
            weight.weight2 = weight2;
            weight.boneIndex0 = 1;
            weight.boneIndex1 = 2;
            weight.boneIndex3 = 8;
            return weight;
        }

        // Weights 1e-6 apart: tolerant ==, exact Equals; then the hash of weight2 = -1.
        public static string BoneWeights()
        {
            BoneWeight a = Weight(0.25f);
            BoneWeight b = Weight(0.25f + 1e-6f);
            BoneWeight c = Weight(0.25f);
            c.boneIndex2 = 3;
            return (a == b) + " " + a.Equals(b) + " " + (a != b) + " " + (a == c) + " " + a.Equals((object)a) + " " +
                   a.Equals("a") + " " + Weight(-1.0f).GetHashCode();
        }

        // A combine instance whose mesh is set to `mesh`, boxed.
        public static object CombineWith(Mesh mesh)
        {
            CombineInstance instance = new CombineInstance();
            instance.mesh = mesh;
            return instance;
        }

        public static Mesh MeshOf(CombineInstance instance)
        {
            return instance.mesh;
        }

        // A particle system's particle turned 90 degrees, spinning at -180 degrees a second,
        // with the random value 1, boxed.
        public static object TurnedParticle()
        {
            ParticleSystem.Particle particle = new ParticleSystem.Particle();
            particle.rotation = 90.0f;
            particle.angularVelocity = -180.0f;
            particle.randomValue = 1.0f;
            return particle;
        }

        public static string ParticleAngles(ParticleSystem.Particle particle)
        {
            return particle.rotation.ToString("R") + " " + particle.angularVelocity.ToString("R") + " " +
                   particle.randomValue.ToString("R");
        }

        public static string Text(TextAsset asset)
        {
            return asset.ToString() + "|" + asset.text;
        }

        public static string InferenceRules()
        {
            return new TypeInferenceRuleAttribute(TypeInferenceRules.ArrayOfTypeFromFirstArgument) + "|" +
                   new TypeInferenceRuleAttribute("free text");
        }
    }
}
