#include "analytics_modules/InitializerAsset.h"

#include <fmt/format.h>

namespace Quorvel::Modules {

// The returned pointer leads into the asset, which the reader holds only by reference.
const Engine::Json::Value* InitializerAsset::Find(std::string_view section,
                                                  std::string_view field) {
    auto part = asset.find(section);
    if (part == asset.end()) return nullptr;
    if (!part->is_object()) {
        if (!error) error = fmt::format("{}: \"{}\" must be an object", assetName, section);
        return nullptr;
    }
    auto value = part->find(field);
    return value == part->end() ? nullptr : &*value;
}

void InitializerAsset::Fail(std::string_view section, std::string_view field,
                            std::string_view expected) {
    if (!error)
        error = fmt::format("{}: \"{}.{}\" must be {}", assetName, section, field, expected);
}

void InitializerAsset::Text(std::string_view section, std::string_view field, std::string& out) {
    const Engine::Json::Value* value = Find(section, field);
    if (!value) return;
    if (!value->is_string()) return Fail(section, field, "a text");
    out = value->get<std::string>();
}

void InitializerAsset::Flag(std::string_view section, std::string_view field, bool& out) {
    const Engine::Json::Value* value = Find(section, field);
    if (!value) return;
    if (!value->is_boolean()) return Fail(section, field, "true or false");
    out = value->get<bool>();
}

void InitializerAsset::Count(std::string_view section, std::string_view field, std::size_t& out) {
    const Engine::Json::Value* value = Find(section, field);
    if (!value) return;
    // The kind is tested before the number is read. Values such as 0 and -5 are refused, so the
    // cast below cannot wrap a negative into a huge count.
    if (!value->is_number_integer() || value->get<std::int64_t>() < 1) {
        return Fail(section, field, "a whole number of at least 1");
    }
    out = static_cast<std::size_t>(value->get<std::int64_t>());
}

}  // namespace Quorvel::Modules
