/*
 * Names and classifies a user property value, by its declared type or by what it holds. The
 * readable type name is produced by passes over a demangled name whose order matters, since the
 * later ones match text that the earlier ones leave. The description and the content kind both
 * look at the held alternative in turn, a single value, then a list, then a dictionary, and go
 * through the items or keys where there are several.
 */
#include "service_host/analytics/AnalyticsPropertyValue.h"

namespace Quorvel::Foundation::Analytics {

namespace {

// Never yields Int32, because AnalyticsValue widens integers to 64 bits when it is built. An empty
// value and an enumeration value both end as Other.
AnalyticsPropertyKind ScalarKindOf(const AnalyticsValue& value) {
    if (value.Get<bool>()) return AnalyticsPropertyKind::Boolean;
    if (value.Get<std::int64_t>()) return AnalyticsPropertyKind::Int64;
    if (value.Get<float>()) return AnalyticsPropertyKind::Float32;
    if (value.Get<double>()) return AnalyticsPropertyKind::Float64;
    if (value.Get<std::string>()) return AnalyticsPropertyKind::Text;
    return AnalyticsPropertyKind::Other;
}

// What an analytics value holds, in words.
std::string_view Holding(const AnalyticsValue& value) {
    // The case numbers are positions in AnalyticsValue::Storage, so reordering or inserting
    // alternatives there means renumbering here.
    switch (value.Value().index()) {
        case 0:
            return "nothing";
        case 1:
            return "an integer";
        case 2:
            return "a 32-bit float";
        case 3:
            return "a 64-bit float";
        case 4:
            return "a text";
        case 5:
            return "a boolean";
        default:
            return "an enumeration value";
    }
}

// The standard library's template arguments that merely repeat their defaults.
bool IsDefaultedArgument(std::string_view argument) {
    for (std::string_view prefix : {"std::allocator<", "std::char_traits<", "std::less<",
                                    "std::hash<", "std::equal_to<", "std::default_delete<"}) {
        if (argument.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

std::string AnalyticsPropertyValue::ReadableTypeName(std::string_view name) {
    std::string text(name);
    for (const std::string_view inline_ : {"std::__cxx11::", "std::__1::"}) {
        for (std::size_t at; (at = text.find(inline_)) != std::string::npos;) {
            text.replace(at, inline_.size(), "std::");
        }
    }
    // Drop the defaulted arguments: each starts after ", " at some depth and ends at the
    // comma or closing bracket of that depth.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, ", ") == 0) {
            std::size_t end = i + 2;
            int depth = 0;
            // Depth counts brackets opened inside the argument, so the comma in
            // "std::allocator<std::pair<int, int> >" doesn't end it.
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (c == '<') ++depth;
                if (c == '>' && depth-- == 0) break;
                if (c == ',' && depth == 0) break;
            }
            if (IsDefaultedArgument(std::string_view(text).substr(i + 2, end - i - 2))) {
                // Resuming at the comma or bracket itself keeps it for the next round:
                // "std::vector<int, std::allocator<int> >" becomes "std::vector<int>", and
                // consecutive defaulted arguments all go.
                i = end;
                continue;
            }
        }
        out += text[i++];
    }
    // Runs after the dropping, as "std::basic_string<char>" only appears once its traits and
    // allocator arguments are gone.
    for (const auto& [long_, short_] :
         {std::pair<std::string_view, std::string_view>{"std::basic_string<char>", "std::string"},
          {"std::basic_string_view<char>", "std::string_view"}}) {
        for (std::size_t at; (at = out.find(long_)) != std::string::npos;) {
            out.replace(at, long_.size(), short_);
        }
    }
    // "vector<int >" from the older demangler's spacing.
    for (std::size_t at; (at = out.find(" >")) != std::string::npos;) out.erase(at, 1);
    return out;
}

std::string AnalyticsPropertyValue::DeclaredType() const {
    // An empty name means the value was built directly rather than through From.
    if (!_declaredType.empty() && !_typeErased) return std::string(_declaredType);
    if (const AnalyticsValue* value = AsValue()) {
        return "AnalyticsValue holding " + std::string(Holding(*value));
    }
    if (const List* list = AsList()) {
        if (list->empty()) return "an empty list of AnalyticsValue";
        std::string kinds;
        for (const AnalyticsValue& item : *list) {
            const std::string_view kind = Holding(item);
            // A substring search suffices to skip repeats because no phrase from Holding contains
            // another. Items 1, 2 and "x" give "an integer, a text".
            if (kinds.find(kind) != std::string::npos) continue;
            if (!kinds.empty()) kinds += ", ";
            kinds += kind;
        }
        return "a list of AnalyticsValue holding " + kinds;
    }
    // With a value and a list ruled out, the dictionary is the alternative left.
    for (const auto& [key, value] : *AsDictionary()) {
        if (!key.Get<std::string>()) {
            return "a dictionary of AnalyticsValue with a key holding " + std::string(Holding(key));
        }
    }
    return "a dictionary of AnalyticsValue";
}

AnalyticsPropertyKind AnalyticsPropertyValue::ContentKind() const {
    if (const AnalyticsValue* value = AsValue()) return ScalarKindOf(*value);
    if (const List* list = AsList()) {
        // A list whose items are all of one kind (an empty one has no kind to go by).
        if (list->empty()) return AnalyticsPropertyKind::Other;
        const AnalyticsPropertyKind first = ScalarKindOf(list->front());
        for (const AnalyticsValue& item : *list) {
            if (ScalarKindOf(item) != first) return AnalyticsPropertyKind::Other;
        }
        // Items that are all texts still give Other here, while all 64-bit integers give
        // Int64Array.
        return Detail::ArrayKindOf(first);
    }
    for (const auto& [key, value] : *AsDictionary()) {
        if (!key.Get<std::string>()) return AnalyticsPropertyKind::Other;
    }
    // An empty dictionary also ends here, having no key that fails the test.
    return AnalyticsPropertyKind::TextDictionary;
}

}  // namespace Quorvel::Foundation::Analytics
