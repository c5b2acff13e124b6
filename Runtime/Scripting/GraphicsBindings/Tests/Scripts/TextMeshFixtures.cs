using System;
using System.Collections.Generic;
using System.Globalization;
using VexelEngine;

namespace BindingTests
{
    public static class TextMeshes
    {
        static string F(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }
        static string Of(Color c) { return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a); }

        // Every setting given a new value twice in a row, then all read back.
        public static string SetEachTwice(TextMesh mesh, Font font)
        {
            for (int i = 0; i < 2; ++i)
            {
                mesh.text = "Hi";
                mesh.font = font;
                mesh.fontSize = 24;
                mesh.fontStyle = FontStyle.Italic;
                mesh.offsetZ = 3;
                mesh.alignment = TextAlignment.Right;
                mesh.anchor = TextAnchor.MiddleCenter;
                mesh.characterSize = 2;
                mesh.lineSpacing = 1.5f;
                mesh.tabSize = 8;
                mesh.richText = false;
                mesh.color = new Color(1, 0, 0, 1);
            }
            return mesh.text + "|" + (mesh.font == font ? "same" : "other") + "|" + mesh.fontSize + "|" +
                   mesh.fontStyle + "|" + F(mesh.offsetZ) + "|" + mesh.alignment + "|" + mesh.anchor + "|" +
                   F(mesh.characterSize) + "|" + F(mesh.lineSpacing) + "|" + F(mesh.tabSize) + "|" +
                   mesh.richText + "|" + Of(mesh.color);
        }

        public static string SetText(TextMesh mesh, string text)
        {
            mesh.text = text;
            return "[" + mesh.text + "]";
        }

        public static string SetFont(TextMesh mesh, Font font)
        {
            mesh.font = font;
            return mesh.font == null ? "null" : mesh.font == font ? "same" : "other";
        }

        // The channels as floats: clamped, rounded to bytes and read back as bytes / 255. A
        // changed copy of the colour read leaves the component's alone.
        public static string SetColor(TextMesh mesh, float r, float g, float b, float a)
        {
            mesh.color = new Color(r, g, b, a);
            Color read = mesh.color;
            read.r = 0;
            return Of(mesh.color);
        }

        // Codes beyond 16 bits keep their low 16 bits.
        public static string SetCodes(TextMesh mesh, int alignment, int anchor)
        {
            mesh.alignment = (TextAlignment)alignment;
            mesh.anchor = (TextAnchor)anchor;
            return (int)mesh.alignment + "|" + (int)mesh.anchor;
        }

        // What each of the component's calls ended with.
        public static string EveryCall(TextMesh mesh)
        {
            var actions = new List<Action>
            {
                () => { var v = mesh.text; }, () => mesh.text = "x",
                () => { var v = mesh.font; }, () => mesh.font = null,
                () => { var v = mesh.fontSize; }, () => mesh.fontSize = 1,
                () => { var v = mesh.fontStyle; }, () => mesh.fontStyle = FontStyle.Bold,
                () => { var v = mesh.offsetZ; }, () => mesh.offsetZ = 1,
                () => { var v = mesh.alignment; }, () => mesh.alignment = TextAlignment.Center,
                () => { var v = mesh.anchor; }, () => mesh.anchor = TextAnchor.LowerLeft,
                () => { var v = mesh.characterSize; }, () => mesh.characterSize = 1,
                () => { var v = mesh.lineSpacing; }, () => mesh.lineSpacing = 1,
                () => { var v = mesh.tabSize; }, () => mesh.tabSize = 1,
                () => { var v = mesh.richText; }, () => mesh.richText = true,
                () => { var v = mesh.color; }, () => mesh.color = new Color(0, 0, 0, 0),
            };
            var outcomes = new List<string>();
            foreach (Action action in actions)
                outcomes.Add(Outcomes.Of(action));
            return string.Join("|", outcomes.ToArray());
        }
    }
}
