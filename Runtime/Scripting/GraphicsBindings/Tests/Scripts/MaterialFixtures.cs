using System;
using VexelEngine;

namespace BindingTests
{
    public static class Materials
    {
        // A call of each kind on a material that may be dead: an int property, a float
        // setter, a pass.
        public static string TouchMaterial(Material material)
        {
            return Outcomes.Of(() => { int queue = material.renderQueue; }) + "|" +
                   Outcomes.Of(() => material.SetFloat("_Cutoff", 9)) + "|" +
                   Outcomes.Of(() => material.SetPass(0));
        }

        public static string TouchShader(Shader shader)
        {
            return Outcomes.Of(() => { int lod = shader.maximumLOD; }) + "|" +
                   Outcomes.Of(() => shader.maximumLOD = 100);
        }

        public static string EnableKeyword(string name)
        {
            Shader.EnableKeyword(name);
            return "ok";
        }

        public static string SetPass(Material material, int pass)
        {
            return material.SetPass(pass).ToString();
        }

        public static string Absent(Material material)
        {
            Matrix4x4 matrix = material.GetMatrix("_Absent");
            Vector2 scale = material.GetTextureScale("_Absent");
            Vector2 offset = material.GetTextureOffset("_Absent");
            return matrix.m00 + " " + matrix.m11 + " " + matrix.m22 + " " + matrix.m33 + " " + matrix.m03 + " " + scale.x + " " + scale.y + " " + offset.x + " " + offset.y;
        }

        public static string Lerp(Material material, Material start, Material end, float t)
        {
            material.Lerp(start, end, t);
            return material.GetFloat("_Cutoff") + " " + material.GetColor("_Color").r;
        }

        public static string Colors(Material material)
        {
            material.SetColor("_Color", new Color(0.5f, 0.5f, 0.5f, 0.5f));
            Shader.SetGlobalColor("_GlobalTint", new Color(0.5f, 0.5f, 0.5f, 0.5f));
            return "ok";
        }

        public static string RenderQueue(Material material)
        {
            material.renderQueue = 3000;
            string text = material.renderQueue.ToString();
            material.renderQueue = -1;
            return text + " " + material.renderQueue + " " + material.shader.renderQueue;
        }

        public static string CopyFromNull(Material material)
        {
            return Outcomes.Of(() => material.CopyPropertiesFromMaterial(null));
        }

        public static string MatrixName(string propertyName, string matrixName)
        {
            return Outcomes.Of(() => Shader.SetGlobalTextureMatrixName(propertyName, matrixName));
        }

        public static string Conversions(Material material)
        {
            material.SetInt("_Cutoff", 3);
            string text = material.GetFloat("_Cutoff").ToString();
            material.SetFloat("_Cutoff", 2.9f);
            text += " " + material.GetInt("_Cutoff");
            material.SetFloat("_Cutoff", -2.9f);
            text += " " + material.GetInt("_Cutoff");
            material.SetVector("_Tint", new Vector4(1, 2, 3, 4));
            Color color = material.GetColor("_Tint");
            text += " " + color.r + " " + color.g + " " + color.b + " " + color.a;
            Shader.SetGlobalInt("_GlobalInt", 7);
            Shader.SetGlobalFloat("_GlobalFloat", 7.0f);
            return text + " [" + material.GetTag("x", false) + "] [" + material.GetTag("RenderType", true) + "]";
        }

        public static string Keywords(Material material)
        {
            material.shaderKeywords = new string[] { "B_ON", "A_ON" };
            material.EnableKeyword("C_ON");
            material.DisableKeyword("B_ON");
            string text = string.Join(",", material.shaderKeywords);
            material.shaderKeywords = null;
            return text + " " + material.shaderKeywords.Length;
        }

        public static string Create(Shader shader)
        {
            Material fromShader = new Material(shader);
            fromShader.SetFloat("_Cutoff", 0.75f);
            Material copy = new Material(fromShader);
            Material missing = null;
            return copy.GetFloat("_Cutoff") + " " + (copy.shader == shader) + " " +
                   Outcomes.Of(() => new Material(missing));
        }

        // A new material of the shader drawing in `r, g, b, a`, its first pass set up; null
        // when the pass was refused.
        public static Material PassInColour(Shader shader, float r, float g, float b, float a)
        {
            Material material = new Material(shader);
            return RecolourPass(material, r, g, b, a) ? material : null;
        }

        public static bool RecolourPass(Material material, float r, float g, float b, float a)
        {
            material.SetColor("_Color", new Color(r, g, b, a));
            return material.SetPass(0);
        }
    }
}
