using System;
using VexelEngine;

namespace BindingTests
{
    // The managed overloads and wrappers of classes whose natives the test records.
    public static class Overloads
    {
        // The argument-less Emit `times` times, then the five-argument one.
        public static void Emit(int times)
        {
            ParticleEmitter emitter = new ParticleEmitter();
            for (int i = 0; i < times; ++i)
                emitter.Emit();
            emitter.Emit(7);
            emitter.Emit(Vector3.one, Vector3.up, 2, 3, Color.red);
        }

        // A colour read and changed, read again, then assigned back.
        public static string TextColor()
        {
            TextMesh text = new TextMesh();
            Color color = text.color;
            color.g = 0.5f;
            string before = text.color.g.ToString();
            text.color = color;
            return before + " " + text.color.g;
        }

        public static void ClearAndAliases()
        {
            new Mesh().Clear();
            Projector projector = new Projector();
#pragma warning disable 618
            projector.isOrthoGraphic = projector.isOrthoGraphic;
            projector.orthoGraphicSize = projector.orthoGraphicSize + 1;
            Mesh mesh = new Mesh();
            mesh.uv1 = mesh.uv1;
#pragma warning restore 618
        }
    }
}
