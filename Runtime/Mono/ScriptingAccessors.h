#pragma once

// Internal-call bodies made from native accessors, so that a binding names the managed
// method once (in its row, see ScriptingInternalCalls.h) and the native member once:
//
//   ScriptingGetter<Accessor, Member>      get_x, INTERNAL_get_x
//   ScriptingSetter<Accessor, Member>      set_x, INTERNAL_set_x
//   ScriptingMemberCall<Accessor, Method>  any other method, INTERNAL_CALL_x
//
// Accessor answers the native object the call works on, as a reference or a pointer that is
// never null: a function without parameters for a static member (&GetQualitySettings), or a
// function of the managed object for an instance member
// (&ScriptingObjectToNativeOrRaise<MonoBehaviour>), whose parameters then come first in the
// call. Member is a data member or a member function (a getter without parameters, a setter
// with one); Method any member function.
//
// Each native type crosses the call as the managed declaration passes it:
// - bool as the runtime's one-byte boolean;
// - value types (structs laid out like their managed twin) by reference, the way the
//   runtime passes INTERNAL_get_, INTERNAL_set_ and INTERNAL_CALL_ members: a parameter as
//   `ref T` (const T&), a result as a last `out T` parameter (T*) of a call that returns
//   nothing;
// - numbers, enumerations and managed references (ScriptingObjectPtr, ...) as they are.
// Native engine objects, strings and containers are converted by the binding itself.
//
// Each template is one plain function that inlines the accessor and the member access, so
// the runtime runs the same code as it would for a body written by hand.

#include <cstring>
#include <functional>
#include <type_traits>

#include "Runtime/Mono/ScriptingTypes.h"

namespace scripting_detail
{
template <class... T> struct TypeList
{
};

template <class T> using Bare = std::remove_cvref_t<T>;

template <class T> inline constexpr bool kIsValueType = std::is_class_v<T>;

template <class T>
inline constexpr bool kIsManagedReference =
    std::is_same_v<T, ScriptingObjectPtr> || std::is_same_v<T, ScriptingStringPtr> ||
    std::is_same_v<T, ScriptingArrayPtr> || std::is_same_v<T, ScriptingSystemTypeObjectPtr>;

// How a native type (without const or reference) crosses an internal call.
template <class T, bool = kIsValueType<T>> struct Marshal
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || kIsManagedReference<T>,
                  "engine objects, strings and native pointers are converted by the binding itself");
    using Parameter = T;
    static T ToNative(T value) { return value; }
    static T ToManaged(T value) { return value; }
};

template <> struct Marshal<bool, false>
{
    using Parameter = MonoBoolean;
    static bool ToNative(MonoBoolean value) { return value != 0; }
    static MonoBoolean ToManaged(bool value) { return value ? 1 : 0; }
};

// Managed value types are only as aligned as their fields; a native type aligned more
// strictly (the 16-byte matrix) is copied byte-wise on the way in and out, so the compiler's
// aligned moves never touch managed memory.
template <class T> inline constexpr bool kNeedsAlignedCopy = alignof(T) > alignof(float);

template <class T> struct Marshal<T, true>
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "a value type crosses as its bytes; convert other classes in the binding itself");
    using Parameter = const T&;
    static decltype(auto) ToNative(const T& value)
    {
        if constexpr (kNeedsAlignedCopy<T>)
        {
            T copy;
            std::memcpy(static_cast<void*>(&copy), static_cast<const void*>(&value), sizeof(T));
            return copy;
        }
        else
            return (value);
    }
    static void Store(T* result, const T& value)
    {
        if constexpr (kNeedsAlignedCopy<T>)
            std::memcpy(static_cast<void*>(result), static_cast<const void*>(&value), sizeof(T));
        else
            *result = value;
    }
};

template <class T> using ManagedParameter = typename Marshal<Bare<T>>::Parameter;

template <class Accessor> struct AccessorTraits;
template <class Target, class... Self> struct AccessorTraits<Target (*)(Self...)>
{
    using SelfList = TypeList<Self...>;
};
template <auto Accessor> using SelfOf = typename AccessorTraits<decltype(Accessor)>::SelfList;

template <class Method> struct MemberFunction;
template <class R, class C, class... A> struct MemberFunction<R (C::*)(A...)>
{
    using Result = Bare<R>;
    using Arguments = TypeList<A...>;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)>
{
};

template <auto Accessor, auto Method, class Self = SelfOf<Accessor>,
          class Arguments = typename MemberFunction<decltype(Method)>::Arguments>
struct MemberCall;

template <auto Accessor, auto Method, class... Self, class... Args>
struct MemberCall<Accessor, Method, TypeList<Self...>, TypeList<Args...>>
{
    using Result = typename MemberFunction<decltype(Method)>::Result;

    static decltype(auto) Invoke(Self... self, ManagedParameter<Args>... args)
    {
        return std::invoke(Method, Accessor(self...), Marshal<Bare<Args>>::ToNative(args)...);
    }
    static auto Call(Self... self, ManagedParameter<Args>... args)
    {
        if constexpr (std::is_void_v<Result>)
            Invoke(self..., args...);
        else
            return Marshal<Result>::ToManaged(Invoke(self..., args...));
    }
    static void CallWithResult(Self... self, ManagedParameter<Args>... args, Result* result)
    {
        Marshal<Result>::Store(result, Invoke(self..., args...));
    }
};

template <auto Accessor, auto Member, class Self = SelfOf<Accessor>> struct DataMember;

template <auto Accessor, auto Member, class... Self> struct DataMember<Accessor, Member, TypeList<Self...>>
{
    using Result = Bare<decltype(std::invoke(Member, Accessor(std::declval<Self>()...)))>;

    static auto Call(Self... self)
    {
        return Marshal<Result>::ToManaged(std::invoke(Member, Accessor(self...)));
    }
    static void CallWithResult(Self... self, Result* result)
    {
        Marshal<Result>::Store(result, std::invoke(Member, Accessor(self...)));
    }
    static void Set(Self... self, ManagedParameter<Result> value)
    {
        std::invoke(Member, Accessor(self...)) = Marshal<Result>::ToNative(value);
    }
};

// The form the managed declaration expects: a value-type result through a last out
// parameter, any other result returned.
template <class Body> constexpr auto InternalCallOf()
{
    if constexpr (kIsValueType<typename Body::Result>)
        return &Body::CallWithResult;
    else
        return &Body::Call;
}

template <auto Accessor, auto Member> constexpr auto Getter()
{
    if constexpr (std::is_member_function_pointer_v<decltype(Member)>)
    {
        using Function = MemberFunction<decltype(Member)>;
        static_assert(Function::kArity == 0 && !std::is_void_v<typename Function::Result>,
                      "a getter takes nothing and answers a value");
        return InternalCallOf<MemberCall<Accessor, Member>>();
    }
    else
        return InternalCallOf<DataMember<Accessor, Member>>();
}

template <auto Accessor, auto Member> constexpr auto Setter()
{
    if constexpr (std::is_member_function_pointer_v<decltype(Member)>)
    {
        using Function = MemberFunction<decltype(Member)>;
        static_assert(Function::kArity == 1 && std::is_void_v<typename Function::Result>,
                      "a setter takes the value and answers nothing");
        return &MemberCall<Accessor, Member>::Call;
    }
    else
        return &DataMember<Accessor, Member>::Set;
}
} // namespace scripting_detail

template <auto Accessor, auto Member>
inline constexpr auto ScriptingGetter = scripting_detail::Getter<Accessor, Member>();

template <auto Accessor, auto Member>
inline constexpr auto ScriptingSetter = scripting_detail::Setter<Accessor, Member>();

template <auto Accessor, auto Method>
inline constexpr auto
    ScriptingMemberCall = scripting_detail::InternalCallOf<scripting_detail::MemberCall<Accessor, Method>>();
