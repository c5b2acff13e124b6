using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // TextByteReader's cases in the order of the driver's table.
    public static class TextByteReaderCases
    {
        static TextByteReader Of(string text)
        {
            return new TextByteReader(Encoding.UTF8.GetBytes(text));
        }

        static bool Lines(TextByteReader reader, bool skip, params string[] expected)
        {
            foreach (string line in expected)
                if (reader.NextLine(skip) != line)
                    return false;
            return true;
        }

        static bool Record(string text, params string[] expected)
        {
            BetterList<string> fields = Of(text).ReadCsvRecord();
            if (fields == null)
                return expected == null;
            if (expected == null || fields.count != expected.Length)
                return false;
            for (int i = 0; i < expected.Length; ++i)
                if (fields[i] != expected[i])
                    return false;
            return true;
        }

        public static double[] Reading()
        {
            Begin();
            Add(Lines(Of("a\r\nb"), true, "a", "b", null));
            Add(Lines(Of("a\r\nb"), false, "a", "", "b"));
            Add(Lines(Of("\t\tx"), true, "x"));
            TextByteReader last = Of("last");
            Add(Lines(last, true, "last", null));
            Add(last.position);
            Add(new TextByteReader((byte[])null).HasMore());
            Add(new TextByteReader((byte[])null).NextLine() == null);

            Dictionary<string, string> pairs = Of("k = v = w\n=x\ny=\n// c=d\nk2 = one\\ntwo\nk2=again\n").ReadKeyValuePairs();
            Add(pairs.Count);
            Add(pairs["k"] == "v = w");
            Add(pairs["k2"] == "again");
            Add(Of("").ReadKeyValuePairs().Count);

            Add(Record("a,b,,c", "a", "b", "", "c"));
            Add(Record("a,b,", "a", "b"));
            Add(Record("\"x,y\",z", "x,y", "z"));
            Add(Record("\"say \"\"hi\"\"\",z", "say \"hi\"", "z"));
            Add(Record("\"a\r\nb\",c", "a\nb", "c"));
            Add(Record("\"a\" ,b", "a", "b"));
            Add(Record("x,\"open", null));
            Add(Record("a,\"\nb", "a"));
            Add(Record("", null));
            TextByteReader twoRecords = Of("a,b\nc\n");
            BetterList<string> shared = twoRecords.ReadCsvRecord();
            Add(ReferenceEquals(shared, twoRecords.ReadCsvRecord()) && shared.count == 1 && shared[0] == "c");
            Add(twoRecords.ReadCsvRecord() == null);
            return End();
        }

        static int s_Seed;

        static int Next(int bound)
        {
            s_Seed = s_Seed * 1103515245 + 12345;
            return (int)((uint)s_Seed >> 8) % bound;
        }

        // Every operation over every prefix of a sample and over random bytes biased to the
        // characters the reader treats specially. Answers the exceptions seen, or -1 when a
        // read stopped making progress.
        public static double[] Robustness()
        {
            Begin();
            byte[] alphabet = Encoding.UTF8.GetBytes("\r\n\t,\"=/\\n aé");
            List<byte[]> inputs = new List<byte[]>();
            byte[] sample = Encoding.UTF8.GetBytes("KEY,\"a \"\"b\"\"\r\nc\",d\n// x=y\nk = v\\n\n\"open,");
            for (int length = 0; length <= sample.Length; ++length)
            {
                byte[] prefix = new byte[length];
                Array.Copy(sample, prefix, length);
                inputs.Add(prefix);
            }
            s_Seed = 94;
            for (int n = 0; n < 400; ++n)
            {
                byte[] data = new byte[Next(48)];
                for (int i = 0; i < data.Length; ++i)
                    data[i] = Next(4) == 0 ? (byte)Next(256) : alphabet[Next(alphabet.Length)];
                inputs.Add(data);
            }

            int failures = 0;
            foreach (byte[] data in inputs)
            {
                try
                {
                    TextByteReader lines = new TextByteReader(data);
                    for (int guard = 0; lines.NextLine(guard % 2 == 0) != null; ++guard)
                        if (guard > data.Length)
                            return new double[] { -1 };
                    new TextByteReader(data).ReadKeyValuePairs();
                    TextByteReader records = new TextByteReader(data);
                    for (int guard = 0; records.ReadCsvRecord() != null; ++guard)
                        if (guard > data.Length)
                            return new double[] { -1 };
                }
                catch (Exception)
                {
                    ++failures;
                }
            }
            Add(failures);
            return End();
        }

        // A file larger than one read delivers comes back whole.
        public static double[] Files()
        {
            Begin();
            string path = Path.Combine(Application.persistentDataPath, "large.txt");
            byte[] data = new byte[3 * 1024 * 1024];
            for (int i = 0; i < data.Length; ++i)
                data[i] = (byte)('a' + i % 26);
            File.WriteAllBytes(path, data);
            TextByteReader reader = TextByteReader.FromFile(path);
            Add(reader.bytes.Length);
            bool same = true;
            for (int i = 0; i < data.Length && same; ++i)
                same = reader.bytes[i] == data[i];
            Add(same);
            File.Delete(path);
            Add(Raises<FileNotFoundException>(() => TextByteReader.FromFile(path)));
            return End();
        }
    }
}
