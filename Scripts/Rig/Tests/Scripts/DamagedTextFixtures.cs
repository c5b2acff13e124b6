using System;
using System.Collections.Generic;
using System.IO;
using Rig;
using RigFuzz;
using static VexelTesting.CaseResults;

namespace RigTests
{
    // Damaged skeleton texts made from one whole file with the runtime's own JSON reader and
    // writer: every value of the file in turn replaced by a value of each kind, or its entry
    // removed. Each goes through the fuzz feed's three readers, where only the runtime's own
    // errors may come out.
    public static class DamagedTextFixtures
    {
        // Bones, a reach constraint, slots, every attachment kind, an event and a motion of
        // every track kind, eases included.
        const string kWhole =
            "{'info':{'stamp':'s','revision':'r'},'bones':[{'name':'r','length':2},{'name':'c','parent':'r'," +
            "'turn':30,'mirrorX':true}],'reaches':[{'name':'k','bones':['c'],'target':'r','bendUp':false}]," +
            "'slots':[{'name':'s0','bone':'r','tint':'ff000080','show':'q'},{'name':'s1','bone':'c'," +
            "'addBlend':true},{'name':'s2','bone':'c'}]," +
            "'sets':{'base':{'s0':{'q':{'width':4,'height':4,'turn':5},'m':{'kind':'mesh','points':[0,0,1,0,1,1]," +
            "'tris':[0,1,2],'texcoords':[0,0,1,0,1,1],'hull':3}},'s1':{'w':{'kind':'weightedMesh'," +
            "'points':[1,0,1,2,1,1,1,3,4,1],'tris':[],'texcoords':[0,0,1,1]}},'s2':{'h':{'kind':'hitPolygon'," +
            "'points':[0,0,1,1]}}}},'events':{'hit':{'intValue':7,'textValue':'thud'}}," +
            "'motions':{'go':{'slots':{'s0':{'tint':[{'t':0,'tint':'ffffffff','ease':'hold'},{'t':1," +
            "'tint':'00000000'}],'show':[{'t':0,'name':'m'}]}},'bones':{'c':{'turns':[{'t':0,'degrees':10," +
            "'ease':[0.1,0.2,0.3,0.4]},{'t':1,'degrees':-10}],'moves':[{'t':0,'x':1,'y':2}],'scales':[{'t':0," +
            "'x':2}],'mirrorX':[{'t':0,'x':true}]}},'reaches':{'k':[{'t':0,'blend':0.5}]}," +
            "'morph':{'base':{'s0':{'m':[{'t':0,'from':2,'points':[1,1]}]},'s1':{'w':[{'t':0,'points':[1]}]}}}," +
            "'drawing':[{'t':0,'shifts':[{'slot':'s2','from':-1}]}],'events':[{'t':0.5,'name':'hit'}]}}}";

        // A value of each kind the JSON reader makes, to stand where another was.
        static readonly Func<object>[] s_Stand = {
            () => null, () => "x", () => 2f, () => -1e9f, () => true, () => new JsonMap(), () => new List<object>(),
        };

        // Every value under node with a way to set it and, for map entries, to remove it.
        static void Collect(object node, List<Action<object>> setters, List<Action> removers)
        {
            JsonMap map = node as JsonMap;
            if (map != null)
            {
                List<string> keys = new List<string>(map.Keys);
                foreach (string key in keys)
                {
                    object child = map[key];
                    setters.Add(value => map[key] = value);
                    removers.Add(() => map.Remove(key));
                    Collect(child, setters, removers);
                }
                return;
            }
            List<object> list = node as List<object>;
            if (list == null)
                return;
            for (int i = 0; i < list.Count; i++)
            {
                int at = i;
                setters.Add(value => list[at] = value);
                removers.Add(() => list.RemoveAt(at));
                Collect(list[i], setters, removers);
            }
        }

        static object Whole()
        {
            return JsonText.ReadValue(new StringReader(kWhole.Replace('\'', '"')));
        }

        public static List<string> DamagedTexts()
        {
            List<Action<object>> setters = new List<Action<object>>();
            Collect(Whole(), setters, new List<Action>());
            List<string> texts = new List<string>();
            for (int node = 0; node < setters.Count; node++)
                for (int kind = 0; kind <= s_Stand.Length; kind++)
                {
                    object tree = Whole();
                    List<Action<object>> fresh = new List<Action<object>>();
                    List<Action> removers = new List<Action>();
                    Collect(tree, fresh, removers);
                    if (kind == s_Stand.Length)
                        removers[node]();
                    else
                        fresh[node](s_Stand[kind]());
                    texts.Add(JsonText.WriteValue(tree));
                }
            return texts;
        }

        // Results: the readers that refuse the whole file (the atlas alone); whether there are
        // 400 damaged texts or more and whether the loader refused 100 or more; how many raised
        // anything but the runtime's own errors (the first such text and error are printed).
        public static double[] Refusals()
        {
            Begin();
            Add(RigTextFeed.Feed(kWhole.Replace('\'', '"')));
            List<string> texts = DamagedTexts();
            int refused = 0, escaped = 0;
            foreach (string text in texts)
            {
                try
                {
                    refused += RigTextFeed.Feed(text) > 1 ? 1 : 0;
                }
                catch (Exception error)
                {
                    if (escaped++ == 0)
                        Console.Error.WriteLine(text + "\n" + error);
                }
            }
            Add(texts.Count >= 400);
            Add(refused >= 100);
            Add(escaped);
            return End();
        }
    }
}
