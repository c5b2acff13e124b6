/*
 * Turns delivered 2D physics messages into entries of one process-wide list that tests read and
 * clear. Class installation supplies the function that registers a callback for each message; each
 * delivery then appends an entry and may run the test's own onMessage. Collision entries are
 * filled from the same receiver's view that script objects get, while trigger entries carry only
 * names.
 */
#include "Runtime/Physics2D/Tests/ContactRecorder2D.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"

namespace
{
// A null component and one without a game object both give "?", so a lost collider shows up as a
// text mismatch, not a crash.
std::string ObjectName(const Component* component)
{
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectOrNull() : nullptr;
    return gameObject != nullptr ? std::string(gameObject->GetName()) : std::string("?");
}

// One callback serves six messages. The parameter type decides how the raw pointer is read: a
// ContactRecord2D for collisions, the other collider for triggers.
void Record(Object* receiver, int32_t messageID, MessageData& data)
{
    auto& recorder = *static_cast<ContactRecorder2D*>(receiver);
    RecordedContact2D entry;
    const std::string message = GetMessageHandler().GetMessageName(messageID);
    const Component* other = nullptr;
    if (data.type == kMessageParameterCollision2D)
    {
        // The receiver's view, as the script objects are filled from it.
        const Collision2DView view =
            MakeCollision2DView(*static_cast<const ContactRecord2D*>(data.value.pointer));
        other = view.collider;
        entry.own = ObjectName(view.ownCollider);
        entry.normal = view.normal;
        entry.relativeVelocity = view.relativeVelocity;
        entry.pointCount = view.pointCount;
        entry.hasBody = view.rigidbody != nullptr;
    }
    else
    {
        other = static_cast<const Collider2D*>(data.value.pointer);
    }
    entry.text = message + " " + ObjectName(&recorder) + " " + ObjectName(other);
    // The entry is stored before onMessage runs, so a message counts even if the test's callback
    // then deactivates or destroys something.
    RecordedContacts2D().push_back(entry);
    if (recorder.onMessage)
        recorder.onMessage(recorder, message);
}

void RecordTransformChange(Object* receiver, int32_t messageID, MessageData&)
{
    // Off by default, so that positioning objects adds no entries to contact tests.
    if (!static_cast<ContactRecorder2D*>(receiver)->recordTransformChanges)
        return;
    const MessageHandler& handler = GetMessageHandler();
    bool colliders = false;
    for (int32_t classID : {ClassID::BoxCollider2D, ClassID::CircleCollider2D, ClassID::EdgeCollider2D,
                            ClassID::PolygonCollider2D})
        colliders = colliders || handler.SupportsMessage(classID, messageID);
    RecordedContact2D entry;
    entry.text = std::string(handler.GetMessageName(messageID)) + " " +
                 ObjectName(static_cast<Component*>(receiver)) + " body " +
                 (handler.SupportsMessage(ClassID::Rigidbody2D, messageID) ? "1" : "0") + " colliders " +
                 (colliders ? "1" : "0");
    RecordedContacts2D().push_back(entry);
}

void RegisterRecorderMessages()
{
    RegisterMessageCallback(ContactRecorder2D::kClassID, kOnTransformChanged, &RecordTransformChange, 0);
    // The parameter type given here must match the cast in Record, as the pointer itself carries
    // no type.
    for (MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
        RegisterMessageCallback(ContactRecorder2D::kClassID, *message, &Record, kMessageParameterCollision2D);
    for (MessageIdentifier* message : {&kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
        RegisterMessageCallback(ContactRecorder2D::kClassID, *message, &Record, ClassID::Collider2D);
}
} // namespace

// The list is built on first use and returned by reference, so clearing it through one caller
// clears it for all.
std::vector<RecordedContact2D>& RecordedContacts2D()
{
    static std::vector<RecordedContact2D> contacts;
    return contacts;
}

std::vector<std::string> RecordedTexts2D()
{
    std::vector<std::string> texts;
    for (const RecordedContact2D& entry : RecordedContacts2D())
        texts.push_back(entry.text);
    return texts;
}

void InstallContactRecorder2DClass()
{
    ClassImplementation implementation = LabelConstructedClass<ContactRecorder2D>();
    // The init function has to be set before the implementation is installed.
    implementation.init = &RegisterRecorderMessages;
    InstallClassImplementation(ContactRecorder2D::kClassID, implementation);
}
