using System;
using System.Collections.Generic;
using System.IO;
using Rig;
using static VexelTesting.CaseResults;

namespace RigTests
{
    // A whole skeleton file over a two-page atlas, loaded at scale 2, posed and played.
    public static class SkeletonFileFixtures
    {
        sealed class PageLoader : ITexturePageLoader
        {
            public void LoadPage(AtlasPageInfo page, string path) { page.pageHandle = path; }
            public void UnloadPage(object handle) { }
        }

        static string Piece(string name, int x)
        {
            return name + "\n  rotate: false\n  xy: " + x + ", 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n" +
                   "  index: -1\n";
        }

        static readonly string kAtlas = "one.png\nsize: 64, 64\nformat: Rgba8\nfilter: Linear, Linear\nrepeat: none\n" +
                                        Piece("body", 0) + Piece("skin", 16) +
                                        "\ntwo.png\nsize: 32, 32\nformat: Rgba8\nfilter: Linear, Linear\nrepeat: none\n" +
                                        Piece("flesh", 0);

        // Bones root, upper (20 along root at scale 2) and lower (10 along upper); a quad on
        // root, a mesh on upper, a vertex weighted over upper and lower beside one on lower
        // alone; a hit polygon in a second set; a two-bone constraint at blend 0. walk moves
        // root by 20, scales upper to 3 along x, morphs the mesh and fires step, clap and
        // (after 1) step again.
        const string kFile =
            "{'info':{'stamp':'own','revision':'1'}," +
            "'bones':[{'name':'root','length':4},{'name':'upper','parent':'root','x':10,'length':5}," +
            "{'name':'lower','parent':'upper','x':5}]," +
            "'reaches':[{'name':'grab','bones':['upper','lower'],'target':'root','blend':0}]," +
            "'slots':[{'name':'torso','bone':'root','show':'body'},{'name':'arm','bone':'upper','show':'skin'}," +
            "{'name':'hand','bone':'lower','show':'flesh'}]," +
            "'sets':{'base':{'torso':{'body':{'width':16,'height':16}}," +
            "'arm':{'skin':{'kind':'mesh','points':[0,0,2,0,0,2],'tris':[0,1,2],'texcoords':[0,0,1,0,0,1]}}," +
            "'hand':{'flesh':{'kind':'weightedMesh','points':[2,1,1,0,0.5,2,1,0,0.5,1,2,0,1,1],'tris':[0,1,0]," +
            "'texcoords':[0,0,1,1]}}}," +
            "'alt':{'torso':{'box':{'kind':'hitPolygon','points':[0,0,1,0,1,1]}}}}," +
            "'events':{'step':{'intValue':1},'clap':{'textValue':'c'},'unused':{}}," +
            "'motions':{'walk':{'bones':{'root':{'moves':[{'t':0},{'t':1,'x':10}]}," +
            "'upper':{'scales':[{'t':0,'x':1,'y':1},{'t':1,'x':3,'y':1}]}}," +
            "'slots':{'torso':{'tint':[{'t':0,'tint':'ffffffff'},{'t':1,'tint':'00000000'}]}}," +
            "'morph':{'base':{'arm':{'skin':[{'t':0},{'t':1,'points':[2,0]}]}}}," +
            "'events':[{'t':0.25,'name':'step'},{'t':0.75,'name':'clap'},{'t':1.25,'name':'step'}]}," +
            "'idle':{'drawing':[{'t':0,'shifts':[{'slot':'torso','from':2}]}]}}}";

        public static double[] EndToEnd()
        {
            Begin();
            PageAtlas atlas = new PageAtlas(new StringReader(kAtlas), "art", new PageLoader());
            SkeletonFileLoader loader = new SkeletonFileLoader(atlas);
            loader.Scale = 2;
            SkelSetup setup = loader.LoadFromReader(new StringReader(kFile.Replace('\'', '"')));
            Add(setup.boneSetups.Count, setup.slotSetups.Count, setup.attachmentSets.Count, setup.eventSetups.Count,
                setup.animations.Count, setup.reachSetups.Count);
            Add(setup.defaultSet.name == "base" && setup.reachSetups[0].boneSetups.Count == 2);
            Animation walk = setup.AnimationNamed("walk");
            Add(walk.keyTracks.Count, walk.duration);

            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.ResetToSetup();
            walk.Pose(skeleton, 0, 0.5f, false, null);
            skeleton.RefreshWorldTransforms();
            float[] output = new float[8];

            QuadAttachment body = (QuadAttachment)skeleton.slots[0].shownAttachment;
            Add(((AtlasPieceInfo)body.drawHandle).page.imageName == "one.png");
            body.FillWorldVertices(skeleton.bones[0], output);
            Add(output);
            Add(skeleton.slots[0].tintR, skeleton.slots[0].tintA);

            MeshedAttachment skin = (MeshedAttachment)skeleton.slots[1].shownAttachment;
            float[] meshWorld = new float[6];
            skin.FillWorldVertices(skeleton.slots[1], meshWorld);
            Add(meshWorld);

            WeightedMeshAttachment flesh = (WeightedMeshAttachment)skeleton.slots[2].shownAttachment;
            Add(((AtlasPieceInfo)flesh.drawHandle).page.imageName == "two.png");
            float[] fleshWorld = new float[4];
            flesh.FillWorldVertices(skeleton.slots[2], fleshWorld);
            Add(fleshWorld);

            HitPolygonAttachment box = (HitPolygonAttachment)setup.AttachmentSetNamed("alt").Lookup(0, "box");
            float[] boxWorld = new float[6];
            box.FillWorldVertices(skeleton.bones[0], boxWorld);
            Add(boxWorld);

            List<Event> fired = new List<Event>();
            walk.Pose(skeleton, 0, 1, false, fired);
            Add(fired.Count);
            Add(fired.Count == 2 && fired[0].setup.name == "step" && fired[0].intValue == 1 &&
                fired[1].setup.name == "clap" && fired[1].textValue == "c");

            Animation idle = setup.AnimationNamed("idle");
            idle.Pose(skeleton, 0, 0, false, null);
            Add(skeleton.slotDrawOrder[0].setup.name == "arm" && skeleton.slotDrawOrder[2].setup.name == "torso");
            return End();
        }
    }
}
