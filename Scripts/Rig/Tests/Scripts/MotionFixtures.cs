using System;
using System.Collections.Generic;
using Rig;
using static VexelTesting.CaseResults;

namespace RigTests
{
    // Motions read from inline skeleton files: four slots s0..s3 on bones r and c, a reach
    // constraint, an event, and a base set with an 8-vertex mesh "m" on s0 and a weighted
    // mesh "w" of six (vertex, bone) pairs on s1.
    public static class MotionFixtures
    {
        const string kSkeleton =
            "'bones':[{'name':'r'},{'name':'c','parent':'r'}]," +
            "'reaches':[{'name':'k','bones':['c'],'target':'r'}]," +
            "'slots':[{'name':'s0','bone':'r'},{'name':'s1','bone':'r'},{'name':'s2','bone':'c'}," +
            "{'name':'s3','bone':'c'}]," +
            "'sets':{'base':{'s0':{'m':{'kind':'mesh','points':[1,2,3,4,5,6,7,8],'tris':[]," +
            "'texcoords':[0,0,0,0,0,0,0,0]}},'s1':{'w':{'kind':'weightedMesh','points':[3,0,0,0,1,1,0,0,0,1,0,0,0]," +
            "'tris':[],'texcoords':[0,0]}}}}," +
            "'events':{'hit':{'intValue':7,'floatValue':0.5,'textValue':'thud'}}";

        static SkelSetup LoadMotion(string motion, float scale = 1)
        {
            return LoaderFixtures.Load("{" + kSkeleton + ",'motions':{'go':" + motion + "}}", scale);
        }

        static Animation Motion(string motion, float scale = 1)
        {
            return LoadMotion(motion, scale).animations[0];
        }

        static int[] DrawOrder(string shifts, int slotCount = 4)
        {
            string slots = "";
            for (int i = 0; i < slotCount; i++)
                slots += (i == 0 ? "" : ",") + "{'name':'s" + i + "','bone':'r'}";
            SkelSetup data = LoaderFixtures.Load("{'bones':[{'name':'r'}],'slots':[" + slots + "],'motions':{'go':" +
                                                 "{'drawing':[{'t':0,'shifts':" + shifts + "}]}}}");
            return ((DrawOrderKeyTrack)data.animations[0].keyTracks[0]).drawOrders[0];
        }

        static void AddInts(int[] values)
        {
            foreach (int value in values)
                Add(value);
        }

        public static double[] Tracks()
        {
            Begin();
            Animation bare = Motion("{'unknown':1}");
            Add(bare.keyTracks.Count, bare.duration);
            Add(bare.name == "go");

            // Slot tracks first whatever the text order; the duration is the last listed key.
            Animation mixed = Motion("{'bones':{'c':{'turns':[{'t':0,'degrees':90},{'t':3,'degrees':0}," +
                                     "{'t':2,'degrees':5}]}},'slots':{'s2':{'show':[{'t':1,'name':null}]," +
                                     "'tint':[{'t':0.5,'tint':'ff000080'},{'t':1,'tint':'FF000080'}]}}}");
            Add(mixed.keyTracks.Count, mixed.duration);
            AttachmentKeyTrack show = (AttachmentKeyTrack)mixed.keyTracks[0];
            TintKeyTrack tint = (TintKeyTrack)mixed.keyTracks[1];
            Add(show.slotIndex, tint.slotIndex, ((RotateKeyTrack)mixed.keyTracks[2]).boneIndex);
            Add(show.attachmentNames[0] == null);
            Add(tint.keys);

            // Scale 2 scales moves and morphs, not turns or scales; missing x, y read as 0.
            Animation scaled = Motion("{'bones':{'r':{'moves':[{'t':0,'x':3,'y':4},{'t':1}],'turns':[{'t':0," +
                                      "'degrees':90}],'scales':[{'t':0,'x':3,'y':4},{'t':1,'y':2}]," +
                                      "'mirrorX':[{'t':0,'x':true},{'t':1}],'mirrorY':[{'t':0,'y':true}]}}}",
                                      2);
            Add(((MoveKeyTrack)scaled.keyTracks[0]).keys);
            Add(((RotateKeyTrack)scaled.keyTracks[1]).keys);
            Add(((ScaleKeyTrack)scaled.keyTracks[2]).keys);
            Add(((FlipKeyTrackA)scaled.keyTracks[3]).keys);
            Add(scaled.keyTracks[3].GetType() == typeof(FlipKeyTrackA) && scaled.keyTracks[4] is FlipKeyTrackB);
            Add(((FlipKeyTrackA)scaled.keyTracks[4]).keys);

            Animation reach = Motion("{'reaches':{'k':[{'t':0},{'t':1,'blend':0.5,'bendUp':false}]}}");
            ReachMixKeyTrack mix = (ReachMixKeyTrack)reach.keyTracks[0];
            Add(mix.reachIndex);
            Add(mix.keys);

            Animation events = Motion("{'events':[{'t':0.25,'name':'hit'},{'t':0.75,'name':'hit','intValue':1," +
                                      "'floatValue':2,'textValue':null}]}");
            EventKeyTrack fired = (EventKeyTrack)events.keyTracks[0];
            Add(fired.keyTimes);
            Add(fired.events[0].intValue, fired.events[0].floatValue, fired.events[1].intValue, fired.events[1].floatValue);
            Add(fired.events[0].textValue == "thud" && fired.events[1].textValue == null &&
                fired.events[0].setup == fired.events[1].setup && fired.events[0] != fired.events[1]);
            return End();
        }

        public static double[] DrawOrders()
        {
            Begin();
            AddInts(DrawOrder("[{'slot':'s1','from':2}]"));
            AddInts(DrawOrder("[{'slot':'s2','from':-2}]", 3));
            AddInts(DrawOrder("[{'slot':'s1','from':1.9}]"));
            AddInts(DrawOrder("[{'slot':'s2','from':-1.9}]"));
            AddInts(DrawOrder("[]"));
            SkelSetup none = LoadMotion("{'drawing':[{'t':0}],'order':[{'t':0},{'t':5}]}");
            DrawOrderKeyTrack first = (DrawOrderKeyTrack)none.animations[0].keyTracks[0];
            Add(first.drawOrders.Length == 1 && first.drawOrders[0] == null);
            Animation other = Motion("{'order':[{'t':0},{'t':5}]}");
            Add(other.duration);
            string[] bad = {
                "[{'slot':'s2','from':0},{'slot':'s1','from':0}]", "[{'slot':'s1','from':0},{'slot':'s1','from':0}]",
                "[{'slot':'s3','from':1}]", "[{'slot':'s0','from':-1}]",
                "[{'slot':'s0','from':1},{'slot':'s1','from':0}]",
            };
            string[] messages = {
                RigMessages.DrawingSlotOutOfOrder + "s1", RigMessages.DrawingSlotOutOfOrder + "s1",
                RigMessages.DrawingSlotMoveBad + "s3",    RigMessages.DrawingSlotMoveBad + "s0",
                RigMessages.DrawingSlotMoveBad + "s1",
            };
            for (int i = 0; i < bad.Length; i++)
                Add(RaisesWith<RigException>(() => DrawOrder(bad[i]), messages[i]));
            Add(RaisesWith<RigException>(() => DrawOrder("[{'slot':'s0','from':0},{'slot':'s0','from':0}]", 1),
                                         RigMessages.DrawingSlotOutOfOrder + "s0"));
            Add(RaisesWith<RigException>(() => DrawOrder("[{'slot':'s0','from':0},{'slot':'s9','from':0}]", 1),
                                         RigMessages.DrawingSlotMissing + "s9"));
            return End();
        }

        public static double[] Morphs()
        {
            Begin();
            Animation mesh = Motion("{'morph':{'base':{'s0':{'m':[{'t':0},{'t':1,'from':4,'points':[10,20]}]}}}}", 2);
            DeformKeyTrack morph = (DeformKeyTrack)mesh.keyTracks[0];
            MeshedAttachment m = (MeshedAttachment)morph.attachment;
            Add(morph.slotIndex);
            Add(morph.keyVertices[0] == m.meshVertices);
            Add(morph.keyVertices[1]);
            Animation weighted = Motion("{'morph':{'base':{'s1':{'w':[{'t':0},{'t':1,'points':[1,2]}]}}}}", 3);
            DeformKeyTrack offsets = (DeformKeyTrack)weighted.keyTracks[0];
            Add(offsets.keyVertices[0]);
            Add(offsets.keyVertices[1]);
            Add(RaisesWith<RigException>(
                () => Motion("{'morph':{'base':{'s0':{'m':[{'t':0,'from':7,'points':[1,2]}]}}}}"),
                RigMessages.ValueOutOfRange + "from" + RigMessages.ValueFound + "7 with 2 offsets for 8"));
            Add(RaisesWith<RigException>(
                () => Motion("{'morph':{'base':{'s0':{'m':[{'t':0,'from':-1,'points':[1]}]}}}}"),
                RigMessages.ValueOutOfRange + "from" + RigMessages.ValueFound + "-1 with 1 offsets for 8"));
            Add(RaisesWith<RigException>(() => Motion("{'morph':{'other':{'s0':{'m':[{'t':0}]}}}}"),
                                         RigMessages.MorphSetMissing + "other"));
            return End();
        }

        public static double[] Curves()
        {
            Begin();
            RotateKeyTrack stepped =
                (RotateKeyTrack)Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0,'ease':'hold'},{'t':1,'degrees':9," +
                                       "'ease':'other'}]}}}")
                    .keyTracks[0];
            Add(stepped.CurvePercent(0, 0.5f));
            const string lastEase = RigMessages.ValueOutOfRange + "ease" + RigMessages.ValueFound + "an ease on the last key";
            Add(RaisesWith<RigException>(
                () => Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0},{'t':1,'degrees':9,'ease':'hold'}]}}}"), lastEase));
            Add(RaisesWith<RigException>(
                () => Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0,'ease':[0.1,0.2,0.3,0.4]}]}}}"), lastEase));
            RotateKeyTrack five =
                (RotateKeyTrack)Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0,'ease':[0.1,0.2,0.3,0.4,9]}," +
                                       "{'t':1,'degrees':9}]}}}")
                    .keyTracks[0];
            RotateKeyTrack four = new RotateKeyTrack(2);
            four.MakeBezier(0, 0.1f, 0.2f, 0.3f, 0.4f);
            Add(five.curveData.Length == four.curveData.Length &&
                string.Join(",", five.curveData) == string.Join(",", four.curveData));
            Add(RaisesWith<RigException>(
                () => Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0,'ease':[0.1,0.2,0.3]},{'t':1,'degrees':9}]}}}"),
                RigMessages.ValueOutOfRange + "ease" + RigMessages.ValueFound + "a list of 3"));
            Add(RaisesWith<RigException>(
                () => Motion("{'bones':{'r':{'turns':[{'t':0,'degrees':0,'ease':null},{'t':1,'degrees':9}]}}}"),
                RigMessages.ValueKindWrong + "ease" + RigMessages.ValueFound + "null"));
            return End();
        }

        // Tracks of slots and constraints the setup lacks are timed but not kept.
        public static double[] UnknownTargets()
        {
            Begin();
            Animation slot = Motion("{'slots':{'nobody':{'tint':[{'t':4,'tint':'00000000'}]}}," +
                                    "'reaches':{'nothing':[{'t':0},{'t':6}]}}");
            Add(slot.keyTracks.Count, slot.duration);
            return End();
        }

        public static double[] Errors()
        {
            Begin();
            Add(RaisesWith<RigException>(() => Motion("{'slots':{'s0':{'spin':[{'t':0}]}}}"),
                                         RigMessages.SlotTrackUnknown + "spin" + RigMessages.TrackKindFor + "s0" +
                                             RigMessages.TrackKindEnd));
            Add(RaisesWith<RigException>(() => Motion("{'bones':{'nobody':{'spin':[]}}}"),
                                         RigMessages.MotionBoneMissing + "nobody"));
            Add(RaisesWith<RigException>(() => Motion("{'bones':{'c':{'tint':[{'t':0}]}}}"),
                                         RigMessages.BoneTrackUnknown + "tint" + RigMessages.TrackKindFor + "c" +
                                             RigMessages.TrackKindEnd));
            Add(RaisesWith<RigException>(() => Motion("{'morph':{'base':{'s1':{'m':[{'t':0}]}}}}"),
                                         RigMessages.MorphAttachmentMissing + "m"));
            Add(RaisesWith<RigException>(() => Motion("{'drawing':[{'t':0,'shifts':[{'slot':'sx','from':0}]}]}"),
                                         RigMessages.DrawingSlotMissing + "sx"));
            Add(RaisesWith<RigException>(() => Motion("{'events':[{'t':0,'name':'miss'}]}"),
                                         RigMessages.MotionEventMissing + "miss"));
            Add(RaisesWith<ArgumentException>(() => Motion("{'slots':{'s0':{'tint':[{'t':0,'tint':'fff'}]}}}"),
                                              RigMessages.ColourTextBad + "fff"));
            Add(RaisesWith<ArgumentException>(() => Motion("{'slots':{'s0':{'tint':[{'t':0,'tint':'0x00ff00'}]}}}"),
                                              RigMessages.ColourTextBad + "0x00ff00"));
            Add(RaisesWith<RigException>(() => Motion("{'bones':{'r':{'moves':[]}}}"), RigMessages.KeyListEmpty + "moves"));
            Add(RaisesWith<RigException>(() => Motion("{'events':[]}"), RigMessages.KeyListEmpty + "events"));
            Add(RaisesWith<RigException>(() => Motion("{'bones':{'r':{'turns':[{'t':0}]}}}"),
                                         RigMessages.KeyMissing + "degrees"));
            Add(RaisesWith<RigException>(() => Motion("{'morph':{'base':{'s0':{'m':[{'t':'0'}]}}}}"),
                                         RigMessages.ValueKindWrong + "t" + RigMessages.ValueFound + "text \"0\""));
            return End();
        }
    }
}
