// The method cache of script classes: script kinds, the checked event and message methods,
// sharing and registration.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
// A built cache, held for the test's scope.
struct HeldCache
{
    // Build does not count its caller as a holder, so the constructor retains the result and the
    // destructor gives back exactly that one reference.
    explicit HeldCache(ScriptingClassPtr klass) : cache(MonoScriptCache::Build(klass, false, nullptr))
    {
        MonoScriptCache::Retain(cache);
    }
    ~HeldCache() { MonoScriptCache::Release(cache); }
    // A copy would release the cache a second time without having retained it, so copying is ruled
    // out.
    HeldCache(const HeldCache&) = delete;
    HeldCache& operator=(const HeldCache&) = delete;
    MonoScriptCache* operator->() const { return cache; }

    MonoScriptCache* cache;
};

// A missing method becomes an empty string, so a failed comparison prints readable text and no
// null is passed on.
std::string MethodName(ScriptingMethodPtr method)
{
    return method != nullptr ? ScriptingMethodGetName(method) : "";
}

ScriptingClassPtr GenericInstance()
{
    // The base class of IntBehaviour is GenericBehaviour<int>.
    return ScriptingClassGetParent(FixtureClass("IntBehaviour"));
}
} // namespace

TEST(MonoScriptCache, ScriptKindsAndTheirTexts)
{
    StartScriptRuntime();
    struct Case
    {
        const char* what;
        ScriptingClassPtr klass;
        int32_t kind;
        const char* text;
    };
    // The interface row expects the abstract kind: interfaces are also marked abstract in the
    // class metadata. The separate text for interfaces is therefore checked further down by
    // passing that kind by hand.
    const std::vector<Case> cases = {
        {"behaviour", FixtureClass("Recorder"), kScriptKindBehaviour, ""},
        {"scriptable object", FixtureClass("Asset"), kScriptKindScriptableObject, ""},
        {"abstract", FixtureClass("AbstractBehaviour"), kScriptKindAbstract,
         "The class named 'Recorder' is abstract. The script class can't be abstract!"},
        {"interface", FixtureClass("IScript"), kScriptKindAbstract,
         "The class named 'Recorder' is abstract. The script class can't be abstract!"},
        {"generic definition", FixtureClass("GenericBehaviour`1"), kScriptKindGeneric,
         "The class named 'Recorder' is generic. Generic MonoBehaviours are not supported!"},
        {"generic instance", GenericInstance(), kScriptKindGeneric,
         "The class named 'Recorder' is generic. Generic MonoBehaviours are not supported!"},
        {"plain class", FixtureClass("PlainClass"), kScriptKindWrongBase,
         "The class named 'Recorder' is not derived from MonoBehaviour or ScriptableObject!"},
        {"engine object", FixtureClass("NotAScript"), kScriptKindWrongBase,
         "The class named 'Recorder' is not derived from MonoBehaviour or ScriptableObject!"},
        {"no class", nullptr, kScriptKindMissing, "The referenced script on this Behaviour is missing!"},
    };
    LogCapture capture;
    for (const Case& c : cases)
    {
        // The last row passes no class at all. Build still returns a usable cache object, whose
        // kind says that the script is missing.
        HeldCache cache(c.klass);
        EXPECT_EQ(cache->scriptKind, c.kind) << c.what;
        // Usable kinds are zero or positive and the error kinds are negative, so validity is
        // decided by the sign.
        EXPECT_EQ(IsValidScriptType(cache->scriptKind), c.kind >= 0) << c.what;
        core::string text;
        // The name is supplied by the caller and not taken from the cache, which is why each text
        // that names a class says Recorder whatever the row's class is.
        MonoScriptCache::CheckScriptClass(text, cache->scriptKind, "Recorder");
        EXPECT_EQ(std::string(text.c_str()), c.text) << c.what;
    }
    core::string text;
    // An empty name is shown as "Unknown". The string is reused for the next calls, so each call
    // must replace the old text and not append to it.
    MonoScriptCache::CheckScriptClass(text, kScriptKindNotInitialized, "");
    EXPECT_EQ(text, "The class named 'Unknown' is not yet initialized!");
    MonoScriptCache::CheckScriptClass(text, kScriptKindDoesNotExist, "A");
    EXPECT_EQ(text, "The class named 'A' does not exist!");
    MonoScriptCache::CheckScriptClass(text, kScriptKindInterface, "A");
    EXPECT_EQ(text, "The class named 'A' is an interface. The script can't be an interface!");
    EXPECT_TRUE(IsValidScriptType(2));
    // Building caches for unusable classes logs nothing; the reason is handed out as text when
    // CheckScriptClass is asked.
    EXPECT_TRUE(capture.Empty());
}

TEST(MonoScriptCache, EventMethodSignaturesAreCheckedOncePerBuild)
{
    StartScriptRuntime();
    LogCapture capture;
    {
        HeldCache cache(FixtureClass("Signatures"));
        // A method with a bad signature leaves its slot null, just like a method that does not
        // exist. Callers need a single null check, and the log alone tells the two cases apart.
        EXPECT_EQ(cache->GetMethod(kScriptAwake), nullptr);
        EXPECT_EQ(cache->GetMethod(kScriptUpdate), nullptr);
        EXPECT_EQ(cache->GetMethod(kScriptStartPlain), nullptr);
        EXPECT_EQ(MethodName(cache->GetMethod(kScriptStart)), "Start");
        EXPECT_EQ(MethodName(cache->GetMethod(kScriptLateUpdate)), "LateUpdate");
        EXPECT_EQ(cache->GetMethod(kScriptOnRenderImage), nullptr);
        EXPECT_EQ(MethodName(cache->GetMethod(kScriptOnAudioFilterRead)), "OnAudioFilterRead");
        // A second user finds the registered cache: nothing is checked or logged again.
        HeldCache again(FixtureClass("Signatures"));
        EXPECT_EQ(again.cache, cache.cache);
    }
    // The comparison depends on order, and the order is that of the checks during the build, not
    // of the assertions above: Update is reported before Awake.
    const std::vector<std::string> expected = {
        "Script error (Signatures): Update() can not be a coroutine.",
        "Script error (Signatures): Awake() can not take parameters.",
        "Script error (Signatures): OnRenderImage.\nThe function must have exactly 2 parameters.\n"
        "The function will be ignored.",
    };
    EXPECT_EQ(capture.Texts(), expected);
}

TEST(MonoScriptCache, ImageEffectParametersFitByClass)
{
    StartScriptRuntime();
    LogCapture capture;
    HeldCache bases(FixtureClass("ImageEffectBase"));
    HeldCache exact(FixtureClass("ImageEffectExact"));
    HeldCache ints(FixtureClass("ImageEffectInts"));
    EXPECT_NE(bases->GetMethod(kScriptOnRenderImage), nullptr);
    EXPECT_NE(exact->GetMethod(kScriptOnRenderImage), nullptr);
    // This class fails on the parameter types and not on their number, so it gets a different text
    // from the one for a wrong parameter count. The other two classes must add nothing to the log.
    EXPECT_EQ(ints->GetMethod(kScriptOnRenderImage), nullptr);
    const std::vector<std::string> expected = {
        "Script error(ImageEffectInts): OnRenderImage.\nThe function parameters have to be of type: "
        "RenderTexture "
        "and RenderTexture.\nThe function will be ignored.",
    };
    EXPECT_EQ(capture.Texts(), expected);
}

TEST(MonoScriptCache, MessageHandlersTakeNoneOrOneFittingParameter)
{
    StartScriptRuntime();
    LogCapture capture;
    HeldCache cache(FixtureClass("Handlers"));
    // Message handlers share one index range with the event methods: a message's slot is the base
    // index plus its messageID.
    auto handler = [&](const MessageIdentifier& message)
    { return cache->GetMethod(kScriptMessageMethodBase + message.messageID); };
    EXPECT_NE(handler(kOnBecameVisible), nullptr);
    EXPECT_EQ(handler(kOnBecameInvisible), nullptr);
    EXPECT_EQ(handler(kOnApplicationPause), nullptr);
    EXPECT_NE(handler(kOnApplicationFocus), nullptr);
    EXPECT_EQ(handler(kOnLevelWasLoaded), nullptr);
    EXPECT_NE(handler(kOnJointBreak), nullptr);
    EXPECT_NE(handler(kOnParticleCollision), nullptr);
    // Engine-only messages never get a script handler.
    EXPECT_EQ(handler(kOnTransformChanged), nullptr);

    // Three refusals with three reasons: more than one parameter, a parameter on a message that
    // carries none, and a parameter of the wrong type. The engine-only message is passed over
    // without a report.
    const std::vector<std::string> expected = {
        "Script error: OnApplicationPause\nThe message must have 0 or 1 parameters.\nThe message will be "
        "ignored.",
        "Script error: OnBecameInvisible\nThe message may not have any parameters.\nThe message will be "
        "ignored.",
        "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: \nThe message will be "
        "ignored.",
    };
    EXPECT_EQ(capture.Texts(), expected);
}

TEST(MonoScriptCache, ADerivedMethodHidesTheBaseOne)
{
    StartScriptRuntime();
    LogCapture capture;
    HeldCache cache(FixtureClass("DerivedUpdater"));
    ScriptingMethodPtr update = cache->FindMethodByName("Update");
    ASSERT_NE(update, nullptr);
    // One argument identifies the derived Update. The lookup by name returns it although its
    // signature is unfit for the event, because the signature check applies to the event slots.
    EXPECT_EQ(ScriptingMethodGetArgumentCount(update), 1);
    EXPECT_NE(cache->FindMethodByName("Shared"), nullptr);
    // The refused derived method leaves the slot empty; the build does not fall back to a method
    // of the base class.
    EXPECT_EQ(cache->GetMethod(kScriptUpdate), nullptr);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Script error (DerivedUpdater): Update() can not take parameters."});
}

TEST(MonoScriptCache, SharedByReferenceAndRebuiltAfterTheLastRelease)
{
    StartScriptRuntime();
    ScriptingClassPtr klass = FixtureClass("Recorder");
    // The raw pointer is used here instead of HeldCache so that every change of the count can be
    // observed.
    MonoScriptCache* first = MonoScriptCache::Build(klass, false, nullptr);
    EXPECT_EQ(first->referenceCount.load(), 1);
    MonoScriptCache::Retain(first);
    EXPECT_EQ(GetMonoManager().FindScriptCache(first->keyHash, klass), first);
    MonoScriptCache* second = MonoScriptCache::Build(klass, false, nullptr);
    EXPECT_EQ(second, first);
    MonoScriptCache::Retain(second);
    // The count starts at 1 before anyone holds the cache, and the second Build left it alone. The
    // two Retain calls then make 1 + 2 = 3.
    EXPECT_EQ(first->referenceCount.load(), 3);
    MonoScriptCache::Release(second);
    // Back to 2, which stands for one remaining holder on top of the initial 1.
    EXPECT_EQ(first->referenceCount.load(), 2);
    // The last holder's release also gives up the registration.
    MonoScriptCache::Release(first);
    EXPECT_EQ(GetMonoManager().FindScriptCache(
                  MurmurHash2A("GameScripts:ScriptTests:Recorder", 31, 0xd00dd00d), klass),
              nullptr);
}

TEST(MonoScriptCache, AHashCollisionIsAMiss)
{
    StartScriptRuntime();
    ScriptingClassPtr recorder = FixtureClass("Recorder");
    ScriptingClassPtr other = FixtureClass("StartOnly");
    HeldCache registered(recorder);
    // Another class whose key hashes the same must not get the registered class's cache.
    EXPECT_EQ(GetMonoManager().FindScriptCache(registered->keyHash, other), nullptr);
    MonoScriptCache* colliding = MonoScriptCache::Build(other, false, nullptr);
    // Overwriting the hash before the cache is retained and looked up gives two classes the same
    // key hash without searching for a real collision.
    colliding->keyHash = registered->keyHash;
    MonoScriptCache::Retain(colliding);
    EXPECT_NE(colliding, registered.cache);
    // Both caches are now found under one hash, each for its own class, so a lookup has to compare
    // the class as well as the hash.
    EXPECT_EQ(GetMonoManager().FindScriptCache(registered->keyHash, other), colliding);
    EXPECT_EQ(GetMonoManager().FindScriptCache(registered->keyHash, recorder), registered.cache);
    EXPECT_EQ(colliding->klass, other);
    MonoScriptCache::Release(colliding);
    // Releasing the colliding cache must remove its own entry and leave the other one with the
    // same hash in place.
    EXPECT_EQ(GetMonoManager().FindScriptCache(registered->keyHash, recorder), registered.cache);
}
