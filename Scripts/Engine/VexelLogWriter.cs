using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VexelEngine
{
    // The class library's console output, redirected to the engine's console printing.
    public sealed class VexelLogWriter : TextWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WriteStringToVexelLog(string s);

        public static void Init()
        {
            Console.SetOut(new VexelLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToVexelLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToVexelLog(s);
        }
    }
}
