#pragma once

#include <array>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "service_host/analytics/AnalyticsValue.h"
#include "service_host/utils/TypeName.h"

namespace Quorvel::Foundation::Analytics {

// What a user property was declared as by its caller, for services that treat the kinds
// differently. Integers are 32-bit or 64-bit signed; texts are any string type; a dictionary
// has text keys. Everything else (an enumeration, a list of texts, unsigned numbers) is Other.
enum class AnalyticsPropertyKind {
    Other,
    Boolean,
    Int32,
    Int64,
    Float32,
    Float64,
    Text,
    BooleanArray,
    Int32Array,
    Int64Array,
    Float32Array,
    Float64Array,
    TextDictionary,
};

namespace Detail {

// A dictionary's entry: a key (.first) and a value (.second).
template <class Item>
concept Entry = requires(const Item& item) {
    item.first;
    item.second;
};

template <class T>
constexpr bool IsText =
    std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>;

template <class T>
constexpr AnalyticsPropertyKind ScalarKind() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return AnalyticsPropertyKind::Boolean;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 4 &&
                       !std::is_same_v<U, char> && !std::is_same_v<U, wchar_t>)
        return AnalyticsPropertyKind::Int32;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 8)
        return AnalyticsPropertyKind::Int64;
    else if constexpr (std::is_same_v<U, float>)
        return AnalyticsPropertyKind::Float32;
    else if constexpr (std::is_same_v<U, double>)
        return AnalyticsPropertyKind::Float64;
    else if constexpr (IsText<U>)
        return AnalyticsPropertyKind::Text;
    else
        return AnalyticsPropertyKind::Other;
}

// The kind of a list whose items are all of `item`'s kind; lists of texts are not a kind.
constexpr AnalyticsPropertyKind ArrayKindOf(AnalyticsPropertyKind item) {
    switch (item) {
        case AnalyticsPropertyKind::Boolean:
            return AnalyticsPropertyKind::BooleanArray;
        case AnalyticsPropertyKind::Int32:
            return AnalyticsPropertyKind::Int32Array;
        case AnalyticsPropertyKind::Int64:
            return AnalyticsPropertyKind::Int64Array;
        case AnalyticsPropertyKind::Float32:
            return AnalyticsPropertyKind::Float32Array;
        case AnalyticsPropertyKind::Float64:
            return AnalyticsPropertyKind::Float64Array;
        default:
            return AnalyticsPropertyKind::Other;
    }
}

template <class TProperty>
constexpr AnalyticsPropertyKind KindOf() {
    constexpr AnalyticsPropertyKind scalar = ScalarKind<TProperty>();
    if constexpr (scalar != AnalyticsPropertyKind::Other) {
        return scalar;
    } else if constexpr (std::ranges::range<TProperty>) {
        using Item = std::ranges::range_value_t<TProperty>;
        if constexpr (Entry<Item>) {
            return IsText<std::remove_cvref_t<decltype(std::declval<Item>().first)>>
                       ? AnalyticsPropertyKind::TextDictionary
                       : AnalyticsPropertyKind::Other;
        } else {
            return ArrayKindOf(ScalarKind<Item>());
        }
    } else {
        return AnalyticsPropertyKind::Other;
    }
}

// Declared as an analytics value, or a list or dictionary of them: the declaration says
// nothing of the kind, so the contents decide.
template <class TProperty>
constexpr bool IsTypeErased() {
    if constexpr (std::is_same_v<TProperty, AnalyticsValue>) {
        return true;
    } else if constexpr (std::ranges::range<TProperty>) {
        using Item = std::ranges::range_value_t<TProperty>;
        if constexpr (Entry<Item>) {
            return std::is_same_v<std::remove_cvref_t<decltype(std::declval<Item>().first)>,
                                  AnalyticsValue>;
        } else {
            return std::is_same_v<std::remove_cvref_t<Item>, AnalyticsValue>;
        }
    } else {
        return false;
    }
}

}  // namespace Detail

// The value of a user property: one value, a list of values, or a dictionary of values (in
// the order given). Built from whatever the caller passes to SetUserProperty/AddUserProperty,
// remembering the kind and the name of the type it was declared as.
class AnalyticsPropertyValue {
public:
    using List = std::vector<AnalyticsValue>;
    using Dictionary = std::vector<std::pair<AnalyticsValue, AnalyticsValue>>;

    AnalyticsPropertyValue() = default;
    AnalyticsPropertyValue(AnalyticsValue value) : _value(std::move(value)) {}
    AnalyticsPropertyValue(List list) : _value(std::move(list)) {}
    AnalyticsPropertyValue(Dictionary dictionary) : _value(std::move(dictionary)) {}

    // A scalar, a map-like range (entries with .first/.second) or any other range of values.
    template <class TProperty>
    static AnalyticsPropertyValue From(const TProperty& property) {
        if constexpr (std::is_same_v<TProperty, AnalyticsPropertyValue>) {
            return property;
        } else {
            AnalyticsPropertyValue value = Convert(property);
            value._kind = Detail::KindOf<TProperty>();
            value._typeErased = Detail::IsTypeErased<TProperty>();
            static const std::string typeName = ReadableTypeName(Utils::TypeName<TProperty>());
            value._declaredType = typeName;
            return value;
        }
    }

    const AnalyticsValue* AsValue() const { return std::get_if<AnalyticsValue>(&_value); }
    const List* AsList() const { return std::get_if<List>(&_value); }
    const Dictionary* AsDictionary() const { return std::get_if<Dictionary>(&_value); }

    // The kind it was declared as; for a value built directly or declared as analytics
    // values (AnalyticsValue, a list or a dictionary of them), the kind its contents have: an
    // integer held by an analytics value is a 64-bit one.
    AnalyticsPropertyKind Kind() const {
        return _declaredType.empty() || _typeErased ? ContentKind() : _kind;
    }
    // The name of the type it was declared as, with its namespaces and without the standard
    // library's defaulted arguments ("std::vector<std::string>"); a value built directly or
    // declared as analytics values is named by what it holds ("AnalyticsValue holding an
    // enumeration value").
    std::string DeclaredType() const;

    // `name` (a demangled type name) without the standard library's inline namespaces and
    // defaulted template arguments.
    static std::string ReadableTypeName(std::string_view name);

    bool operator==(const AnalyticsPropertyValue& other) const { return _value == other._value; }

private:
    AnalyticsPropertyKind ContentKind() const;

    template <class TProperty>
    static AnalyticsPropertyValue Convert(const TProperty& property) {
        if constexpr (std::is_constructible_v<AnalyticsValue, const TProperty&>) {
            return AnalyticsPropertyValue(AnalyticsValue(property));
        } else if constexpr (std::ranges::range<TProperty>) {
            using Item = std::ranges::range_value_t<TProperty>;
            if constexpr (Detail::Entry<Item>) {
                Dictionary entries;
                for (const auto& [key, value] : property) entries.emplace_back(key, value);
                return AnalyticsPropertyValue(std::move(entries));
            } else {
                List items;
                for (const auto& item : property) items.emplace_back(item);
                return AnalyticsPropertyValue(std::move(items));
            }
        } else {
            static_assert(std::is_constructible_v<AnalyticsValue, const TProperty&>,
                          "a user property must be a value, a list or a dictionary of values");
        }
    }

    std::variant<AnalyticsValue, List, Dictionary> _value;
    AnalyticsPropertyKind _kind = AnalyticsPropertyKind::Other;
    bool _typeErased = false;
    std::string_view _declaredType;
};

}  // namespace Quorvel::Foundation::Analytics
