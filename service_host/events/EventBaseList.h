#pragma once

namespace Quorvel::Foundation::Events {

// The direct bases an event type is assignable to. C++ cannot ask at run time whether one type
// derives from another, so an event type names its bases once, either as a member
//     using EventBaseTypes = EventBaseList<IAnalyticsEvent>;
// or by specializing EventBases<T> next to a type it cannot change. Bases of bases follow.
template <class... TBases>
struct EventBaseList {};

template <class TEvent>
struct EventBases {
    using Types = EventBaseList<>;
};

template <class TEvent>
requires requires {
    typename TEvent::EventBaseTypes;
}
struct EventBases<TEvent> {
    using Types = typename TEvent::EventBaseTypes;
};

}  // namespace Quorvel::Foundation::Events
