/*
 * Answers what a property value is when no declared type was recorded, by inspecting the stored
 * contents. Kind() comes here only for values built directly; those made by From carry their kind
 * already.
 */
#include "service_host/analytics/AnalyticsPropertyValue.h"

namespace Quorvel::Foundation::Analytics {

namespace {

// AnalyticsValue widens integers to 64 bits on construction, so Int32 can never be recovered here.
// Empty values and enumeration values fall through to Other.
AnalyticsPropertyKind ScalarKindOf(const AnalyticsValue& value) {
    if (value.Get<bool>()) return AnalyticsPropertyKind::Boolean;
    if (value.Get<std::int64_t>()) return AnalyticsPropertyKind::Int64;
    if (value.Get<float>()) return AnalyticsPropertyKind::Float32;
    if (value.Get<double>()) return AnalyticsPropertyKind::Float64;
    if (value.Get<std::string>()) return AnalyticsPropertyKind::Text;
    return AnalyticsPropertyKind::Other;
}

// Kinds without an array form, Text among them, become Other, as they do for declared lists.
AnalyticsPropertyKind ArrayOf(AnalyticsPropertyKind item) {
    switch (item) {
        case AnalyticsPropertyKind::Boolean: return AnalyticsPropertyKind::BooleanArray;
        case AnalyticsPropertyKind::Int64: return AnalyticsPropertyKind::Int64Array;
        case AnalyticsPropertyKind::Float32: return AnalyticsPropertyKind::Float32Array;
        case AnalyticsPropertyKind::Float64: return AnalyticsPropertyKind::Float64Array;
        default: return AnalyticsPropertyKind::Other;
    }
}

}  // namespace

std::string_view AnalyticsPropertyValue::DeclaredType() const {
    if (!_declaredType.empty()) return _declaredType;
    // Static because the returned view must outlive this call.
    static const std::string own = Utils::TypeName<AnalyticsPropertyValue>();
    return own;
}

AnalyticsPropertyKind AnalyticsPropertyValue::ContentKind() const {
    if (const AnalyticsValue* value = AsValue()) return ScalarKindOf(*value);
    if (const List* list = AsList()) {
        // A list whose items are all of one kind (an empty one has no kind to go by).
        if (list->empty()) return AnalyticsPropertyKind::Other;
        const AnalyticsPropertyKind first = ScalarKindOf(list->front());
        for (const AnalyticsValue& item : *list) {
            // One differing item settles it: a list of 1 and 2.5f compares Int64 with Float32 and
            // yields Other.
            if (ScalarKindOf(item) != first) return AnalyticsPropertyKind::Other;
        }
        return ArrayOf(first);
    }
    // Value and list are ruled out above, so the dictionary pointer is non-null. Only keys are
    // examined; an empty dictionary passes and counts as TextDictionary, unlike an empty list.
    for (const auto& [key, value] : *AsDictionary()) {
        if (!key.Get<std::string>()) return AnalyticsPropertyKind::Other;
    }
    return AnalyticsPropertyKind::TextDictionary;
}

}  // namespace Quorvel::Foundation::Analytics
