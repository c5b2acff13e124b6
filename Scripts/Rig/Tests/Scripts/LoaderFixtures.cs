using System;
using System.Collections.Generic;
using System.IO;
using Rig;
using static VexelTesting.CaseResults;

namespace RigTests
{
    // Skeleton files as small inline texts, written with ' for " to stay readable.
    public static class LoaderFixtures
    {
        // Makes bare attachments of every kind, or none for names that start with "skip".
        sealed class PlainFactory : IAttachmentFactory
        {
            public int calls;
            bool Skips(string name)
            {
                ++calls;
                return name.StartsWith("skip", StringComparison.Ordinal);
            }
            public QuadAttachment NewQuadAttachment(AttachmentSet set, string name, string path)
            {
                return Skips(name) ? null : new QuadAttachment(name);
            }
            public MeshedAttachment NewMeshedAttachment(AttachmentSet set, string name, string path)
            {
                return Skips(name) ? null : new MeshedAttachment(name);
            }
            public WeightedMeshAttachment NewWeightedMeshAttachment(AttachmentSet set, string name, string path)
            {
                return Skips(name) ? null : new WeightedMeshAttachment(name);
            }
            public HitPolygonAttachment NewHitPolygonAttachment(AttachmentSet set, string name)
            {
                return Skips(name) ? null : new HitPolygonAttachment(name);
            }
        }

        public static SkelSetup Load(string text, float scale = 1)
        {
            SkeletonFileLoader loader = new SkeletonFileLoader(new PlainFactory());
            loader.Scale = scale;
            return loader.LoadFromReader(new StringReader(text.Replace('\'', '"')));
        }

        // A file of five bones, "r" and four more, the given slots on r and the given sets.
        public static string WithSets(string sets, string slots = "{'name':'s','bone':'r'}")
        {
            return "{'bones':[{'name':'r'},{'name':'b1'},{'name':'b2'},{'name':'b3'},{'name':'b4'}],'slots':[" + slots +
                   "],'sets':" + sets + "}";
        }

        static Attachment Entry(string entry, float scale = 1)
        {
            SkelSetup data = Load(WithSets("{'base':{'s':{'a':" + entry + "}}}"), scale);
            return data.defaultSet.Lookup(0, "a");
        }

        public static double[] Structure()
        {
            Begin();
            SkelSetup empty = Load("{'bones':[]}");
            Add(empty.boneSetups.Count + empty.slotSetups.Count + empty.attachmentSets.Count + empty.eventSetups.Count +
                empty.animations.Count + empty.reachSetups.Count);
            Add(empty.headerTextA == null && empty.headerTextB == null && empty.defaultSet == null);
            Add(empty.width, empty.height);
            Add(RaisesWith<RigException>(() => Load("{'slots':[]}"), RigMessages.KeyMissing + "bones"));
            Add(RaisesWith<RigException>(() => Load("[{'bones':[]}]"), RigMessages.SkeletonFileInvalid));
            Add(RaisesWith<RigException>(() => Load(""), RigMessages.SkeletonFileInvalid));

            SkelBoneSetup plain = Load("{'bones':[{'name':'b'}]}").boneSetups[0];
            Add(plain.boneLength, plain.offsetX, plain.offsetY, plain.angle, plain.scaleX, plain.scaleY);
            Add(!plain.mirrorX && !plain.mirrorY && plain.takesParentScale && plain.takesParentAngle &&
                plain.parent == null);

            SkelSetup scaled = Load("{'info':{'stamp':'s1','revision':'r1','width':50,'height':60},'bones':[" +
                                        "{'name':'r'},{'name':'b','parent':'r','x':3,'y':4,'length':5,'turn':30," +
                                        "'sx':2,'sy':3,'mirrorX':true,'takesTurn':false}]}",
                                    2);
            SkelBoneSetup bone = scaled.boneSetups[1];
            Add(bone.offsetX, bone.offsetY, bone.boneLength, bone.angle, bone.scaleX, bone.scaleY);
            Add(bone.parent == scaled.boneSetups[0] && bone.mirrorX && !bone.takesParentAngle);
            Add(scaled.width, scaled.height);
            Add(scaled.headerTextB == "s1" && scaled.headerTextA == "r1");
            Add(RaisesWith<RigException>(() => Load("{'info':{'stamp':'s'},'bones':[]}"), RigMessages.KeyMissing + "revision"));

            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'c','parent':'p'},{'name':'p'}]}"),
                                         RigMessages.BoneParentMissing + "p"));

            SkelSetup slots = Load("{'bones':[{'name':'r'}],'slots':[{'name':'plain','bone':'r'}," +
                                   "{'name':'green','bone':'r','tint':'00ff0080','show':'img','addBlend':true}]}");
            SkelSlotSetup plainSlot = slots.slotSetups[0], green = slots.slotSetups[1];
            Add(plainSlot.tintR, plainSlot.tintG, plainSlot.tintB, plainSlot.tintA);
            Add(green.tintR, green.tintG, green.tintB, green.tintA);
            Add(plainSlot.setupAttachmentName == null && !plainSlot.blendsAdditively &&
                green.setupAttachmentName == "img" && green.blendsAdditively && green.boneSetup == slots.boneSetups[0]);
            Add(RaisesWith<RigException>(() => Load("{'bones':[],'slots':[{'name':'s','bone':'x'}]}"),
                                         RigMessages.SlotBoneMissing + "x"));

            SkelSetup reaches = Load("{'bones':[{'name':'a'},{'name':'b','parent':'a'},{'name':'t'}],'reaches':[" +
                                     "{'name':'plain','bones':['a','b'],'target':'t'}," +
                                     "{'name':'down','bones':['b'],'target':'t','bendUp':false,'blend':0.25}]}");
            ReachConstraintSetup two = reaches.reachSetups[0], one = reaches.reachSetups[1];
            Add(two.bendSign, two.mix, one.bendSign, one.mix);
            Add(two.boneSetups.Count == 2 && two.boneSetups[1] == reaches.boneSetups[1] &&
                two.targetSetup == reaches.boneSetups[2]);
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'a'}],'reaches':[{'name':'c','bones':['z']," +
                                                    "'target':'a'}]}"),
                                         RigMessages.ReachBoneMissing + "z"));
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'a'}],'reaches':[{'name':'c','bones':['a']," +
                                                    "'target':'z'}]}"),
                                         RigMessages.ReachTargetMissing + "z"));

            SkelSetup events = Load("{'bones':[],'events':{'none':{},'all':{'intValue':-3.9,'floatValue':0.5," +
                                    "'textValue':'hi'}}}");
            EventSetup none = events.eventSetups[0], all = events.eventSetups[1];
            Add(none.name == "none" && none.intValue == 0 && none.floatValue == 0 && none.textValue == null);
            Add(all.intValue, all.floatValue);
            Add(all.textValue == "hi");
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'b','x':'3'}]}"),
                                         RigMessages.ValueKindWrong + "x" + RigMessages.ValueFound + "text \"3\""));
            Add(RaisesWith<RigException>(() => Load("{'bones':{}}"),
                                         RigMessages.ValueKindWrong + "bones" + RigMessages.ValueFound + "a map of 0"));
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'b','mirrorX':null}]}"),
                                         RigMessages.ValueKindWrong + "mirrorX" + RigMessages.ValueFound + "null"));
            Add(Load("{'bones':[{'name':'b','turn':-1e6}]}").boneSetups[0].angle == -1e6f);
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'b','turn':1000001}]}"),
                                         RigMessages.AngleOutOfRange + "turn" + RigMessages.ValueFound + "1000001"));
            Add(RaisesWith<RigException>(() => Load(WithSets("{'base':{'s':{'a':{'turn':-2e6}}}}")),
                                         RigMessages.AngleOutOfRange + "turn" + RigMessages.ValueFound + "-2000000"));
            Add(RaisesWith<RigException>(() => Load("{'bones':[{'name':'b'}],'motions':{'m':{'bones':{'b':{'turns':" +
                                                    "[{'t':0,'degrees':1e10}]}}}}}"),
                                         RigMessages.AngleOutOfRange + "degrees" + RigMessages.ValueFound + "1E+10"));
            return End();
        }

        public static double[] Attachments()
        {
            Begin();
            QuadAttachment bare = (QuadAttachment)Entry("{}", 2);
            Add(bare.width, bare.height, bare.scaleX, bare.scaleY);
            Add(bare.name == "a" && bare.assetPath == "a" && bare.tintA == 1);
            QuadAttachment quad = (QuadAttachment)Entry("{'name':'n','x':1,'y':2,'turn':90,'sx':3,'sy':4,'width':10," +
                                                        "'height':20,'tint':'ff000000'}",
                                                        2);
            Add(quad.name == "n" && quad.assetPath == "n");
            Add(quad.localX, quad.localY, quad.angle, quad.scaleX, quad.scaleY, quad.width, quad.height);
            Add(quad.tintR, quad.tintG, quad.tintA);
            Add(Entry("{'name':'n','image':'p'}") is QuadAttachment q && q.assetPath == "p" && q.name == "n");

            MeshedAttachment mesh = (MeshedAttachment)Entry("{'kind':'mesh','points':[0,0,1,0,0,1],'tris':[0,1,2]," +
                                                            "'texcoords':[0,0,1,0,0,1],'hullSize':10,'width':3.7," +
                                                            "'height':2,'outline':[0,1]}",
                                                            2);
            Add(mesh.meshVertices);
            Add(mesh.hullCount, mesh.width, mesh.height, mesh.edgeIndices.Length, mesh.meshUVs.Length);
            MeshedAttachment noEdges = (MeshedAttachment)Entry("{'kind':'mesh','points':[],'tris':[],'texcoords':[]}");
            Add(noEdges.edgeIndices == null && noEdges.hullCount == 0);

            WeightedMeshAttachment weighted =
                (WeightedMeshAttachment)Entry("{'kind':'weightedMesh','points':[1,4,10,20,0.5],'tris':[]," +
                                              "'texcoords':[0,0]}",
                                              2);
            Add(weighted.boneRefs.Length, weighted.boneRefs[0], weighted.boneRefs[1]);
            Add(weighted.boneWeights);
            Add(RaisesWith<RigException>(
                () => Entry("{'kind':'weightedMesh','points':[2,0,1,2],'tris':[],'texcoords':[0,0]}"),
                RigMessages.ValueOutOfRange + "points" + RigMessages.ValueFound + "a list of 4 cut inside vertex 0"));

            HitPolygonAttachment polygon = (HitPolygonAttachment)Entry("{'kind':'hitPolygon','points':[1,2,3,4]}", 2);
            Add(polygon.polygonVertices);
            Add(RaisesWith<ArgumentException>(() => Entry("{'kind':'Mesh','points':[]}"),
                                              RigMessages.AttachmentKindUnknown + "Mesh"));
            Add(RaisesWith<ArgumentException>(() => Entry("{'kind':'2'}"), RigMessages.AttachmentKindUnknown + "2"));

            // Null from the factory: left out, and nothing more of the entry is read.
            SkelSetup skipped = Load(WithSets("{'base':{'s':{'skip':{'kind':'mesh'},'b':{}}}}"));
            Add(skipped.defaultSet.Lookup(0, "skip") == null && skipped.defaultSet.Lookup(0, "b") != null);

            // Stored under the entry's key; slots nobody has under -1. A second base set in the
            // text replaces the first in its place.
            SkelSetup sets = Load(WithSets("{'base':{'s':{'k':{}}},'extra':{'gone':{'g':{}},'s':{'k':{'name':'other'}}}," +
                                           "'base':{'s':{'k2':{}}}}"));
            Add(sets.attachmentSets.Count);
            Add(sets.attachmentSets[1].Lookup(0, "k").name == "other" && sets.attachmentSets[1].Lookup(-1, "g") != null);
            Add(sets.defaultSet == sets.attachmentSets[0] && sets.defaultSet.Lookup(0, "k2") != null &&
                sets.defaultSet.Lookup(0, "k") == null);
            return End();
        }

        // Data that would index outside a mesh on every frame fails the load, naming it.
        public static double[] MeshFaults()
        {
            Begin();
            string[] entries = {
                "{'kind':'weightedMesh','points':[1,5,0,0,1],'tris':[],'texcoords':[0,0]}",
                "{'kind':'weightedMesh','points':[1,-1,0,0,1],'tris':[],'texcoords':[0,0]}",
                "{'kind':'mesh','points':[0,0,1,1],'tris':[0,1,2],'texcoords':[0,0,1,1]}",
                "{'kind':'mesh','points':[0,0,1,1],'tris':[-1,0,1],'texcoords':[0,0,1,1]}",
                "{'kind':'weightedMesh','points':[1,0,0,0,1],'tris':[1],'texcoords':[0,0]}",
                "{'kind':'mesh','points':[0,0,1,1],'tris':[],'texcoords':[0,0]}",
                "{'kind':'weightedMesh','points':[1,0,0,0,1],'tris':[],'texcoords':[0,0,1,1]}",
            };
            string[] messages = {
                RigMessages.MeshBoneOutside, RigMessages.MeshBoneOutside, RigMessages.MeshTriangleOutside,
                RigMessages.MeshTriangleOutside, RigMessages.MeshTriangleOutside, RigMessages.MeshCountsDiffer,
                RigMessages.MeshCountsDiffer,
            };
            for (int i = 0; i < entries.Length; i++)
            {
                string entry = entries[i];
                Add(RaisesWith<RigException>(() => Entry(entry), messages[i] + "a"));
            }
            return End();
        }

        public static double[] Paths()
        {
            Begin();
            string path = Path.Combine(Path.GetTempPath(), "rig-loader-" + Guid.NewGuid().ToString("N") + ".rig.json");
            File.WriteAllText(path, "\ufeff{'bones':[{'name':'r'}]}".Replace('\'', '"'), new System.Text.UTF8Encoding(true));
            SkelSetup data = new SkeletonFileLoader(new PlainFactory()).LoadFromPath(path);
            Add(data.name == Path.GetFileNameWithoutExtension(path) && data.boneSetups.Count == 1);
            File.WriteAllText(path, "[]");
            Add(RaisesWith<RigException>(() => new SkeletonFileLoader(new PlainFactory()).LoadFromPath(path),
                                         RigMessages.SkeletonFileInvalid));
            File.Delete(path);
            Add(Raises<FileNotFoundException>(() => new SkeletonFileLoader(new PlainFactory()).LoadFromPath(path)));
            Add(RaisesNull(() => new SkeletonFileLoader((IAttachmentFactory)null), "attachmentFactory"));
            Add(RaisesNull(() => new SkeletonFileLoader((PageAtlas)null), "atlas"));
            Add(RaisesNull(() => new SkeletonFileLoader(new PlainFactory()).LoadFromReader(null), "source"));
            return End();
        }
    }
}
