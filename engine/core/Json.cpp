#include "engine/core/Json.h"

#include <fmt/format.h>

namespace Engine::Json {

namespace {

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The line and column (both from 1) of the byte at `offset`. Columns count characters, not
// bytes, so a fault after "é" is reported where an editor shows it.
Position PositionOf(std::string_view text, std::size_t offset) {
    Position at;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++at.column;
        }
    }
    return at;
}

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: ";
// we keep only the description that follows, since we say where ourselves.
std::string_view Description(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        if (std::size_t close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
    }
    if (what.starts_with("parse error")) {
        if (std::size_t colon = what.find(": "); colon != std::string_view::npos) {
            what.remove_prefix(colon + 2);
        }
    }
    return what;
}

}  // namespace

std::string Detail::RecordError(std::string_view sourceName, std::string_view what) {
    return fmt::format("{}: {}", sourceName, Description(what));
}

namespace {

// The library's own tree builder, except that a fault is kept with its position instead of
// thrown. Every fault the parser finds comes through here: syntax errors, and numbers too
// large for a double ("1e400"), which the plain parse throws as a different kind of error
// and without a position.
class TreeBuilder : public nlohmann::detail::json_sax_dom_parser<Value> {
public:
    explicit TreeBuilder(Value& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& error) {
        _failed = true;
        _position = position;
        _what = error.what();
        return false;
    }

    bool Failed() const { return _failed; }
    // 1-based offset of the last character read, where the fault shows.
    std::size_t Position() const { return _position; }
    const std::string& What() const { return _what; }

private:
    bool _failed = false;
    std::size_t _position = 0;
    std::string _what;
};

}  // namespace

Result<Value> Parse(std::string_view text, std::string_view sourceName) {
    Value root;
    TreeBuilder builder(root);
    const bool ok = Value::sax_parse(text.begin(), text.end(), &builder);
    if (ok && !builder.Failed()) return root;
    const std::size_t offset = builder.Position() > 0 ? builder.Position() - 1 : 0;
    const Position at = PositionOf(text, offset);
    const std::string_view what =
        builder.What().empty() ? std::string_view("cannot be read") : Description(builder.What());
    return Result<Value>::Failure(
        fmt::format("{}: line {}, column {}: {}", sourceName, at.line, at.column, what));
}

Result<Value> ParseObject(std::string_view text, std::string_view sourceName) {
    Result<Value> parsed = Parse(text, sourceName);
    if (!parsed) return parsed;
    if (!parsed->is_object()) {
        return Result<Value>::Failure(
            fmt::format("{}: expected a JSON object, found {}", sourceName, parsed->type_name()));
    }
    return parsed;
}

}  // namespace Engine::Json
