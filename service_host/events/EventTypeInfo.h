#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "service_host/events/EventBaseList.h"
#include "service_host/events/IGenericEventHandler.h"
#include "service_host/utils/TypeName.h"

namespace Quorvel::Foundation::Events {

// What the bus knows of the event type named at a publishing call: the type, its full name,
// and every type it is assignable to (itself first, then its bases, nearest first), each with
// the cast to it and the delivery to a generic handler of it.
struct EventTypeInfo {
    struct Assignable {
        std::type_index type;
        const void* (*cast)(const void* event);
        // Delivers the already cast event when `handler` is an IGenericEventHandler of `type`.
        bool (*tryDeliver)(IEventHandler& handler, const void* event);
    };

    std::type_index type;
    std::string fullName;
    std::vector<Assignable> assignableTo;

    bool IsAssignableTo(std::type_index target) const {
        for (const Assignable& a : assignableTo) {
            if (a.type == target) return true;
        }
        return false;
    }

    template <class TEvent>
    static const EventTypeInfo& Of();
};

namespace Detail {

template <class TEvent, class TTarget>
struct AssignableAppender;

template <class TEvent, class... TBases>
struct AssignableAppender<TEvent, EventBaseList<TBases...>> {
    // Appends TEvent's direct bases, then each base's own bases (nearest first, no repeats).
    static void Append(std::vector<EventTypeInfo::Assignable>& list) {
        (AddOne<TBases>(list), ...);
        (AssignableAppender<TBases,
                            typename EventBases<TBases>::Types>::template AppendFrom<TEvent>(list),
         ...);
    }
    // Appends the bases of TEvent as seen from the published type TFrom.
    template <class TFrom>
    static void AppendFrom(std::vector<EventTypeInfo::Assignable>& list) {
        (AddFrom<TFrom, TBases>(list), ...);
        (AssignableAppender<TBases, typename EventBases<TBases>::Types>::template AppendFrom<TFrom>(
             list),
         ...);
    }

private:
    template <class TBase>
    static void AddOne(std::vector<EventTypeInfo::Assignable>& list) {
        AddFrom<TEvent, TBase>(list);
    }
    template <class TFrom, class TBase>
    static void AddFrom(std::vector<EventTypeInfo::Assignable>& list) {
        static_assert(std::is_base_of_v<TBase, TFrom>, "an event's declared base must be a base");
        for (const EventTypeInfo::Assignable& a : list) {
            if (a.type == std::type_index(typeid(TBase))) return;
        }
        list.push_back({typeid(TBase),
                        [](const void* event) -> const void* {
                            return static_cast<const TBase*>(static_cast<const TFrom*>(event));
                        },
                        [](IEventHandler& handler, const void* event) {
                            auto* generic = dynamic_cast<IGenericEventHandler<TBase>*>(&handler);
                            if (!generic) return false;
                            generic->HandleEvent(*static_cast<const TBase*>(event));
                            return true;
                        }});
    }
};

}  // namespace Detail

template <class TEvent>
const EventTypeInfo& EventTypeInfo::Of() {
    static const EventTypeInfo info = [] {
        EventTypeInfo built{typeid(TEvent), Utils::TypeName<TEvent>(), {}};
        built.assignableTo.push_back({typeid(TEvent), [](const void* event) { return event; },
                                      [](IEventHandler& handler, const void* event) {
                                          auto* generic =
                                              dynamic_cast<IGenericEventHandler<TEvent>*>(&handler);
                                          if (!generic) return false;
                                          generic->HandleEvent(*static_cast<const TEvent*>(event));
                                          return true;
                                      }});
        Detail::AssignableAppender<TEvent, typename EventBases<TEvent>::Types>::Append(
            built.assignableTo);
        return built;
    }();
    return info;
}

}  // namespace Quorvel::Foundation::Events
