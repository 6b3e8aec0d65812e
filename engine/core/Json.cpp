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

    bool start_object(std::size_t elements) {
        return Enter() && json_sax_dom_parser::start_object(elements);
    }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t elements) {
        return Enter() && json_sax_dom_parser::start_array(elements);
    }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& error) {
        _failed = true;
        _position = position;
        _what = error.what();
        return false;
    }

    bool Failed() const { return _failed; }
    bool TooDeep() const { return _tooDeep; }
    // 1-based offset of the last character read, where the fault shows.
    std::size_t Position() const { return _position; }
    const std::string& What() const { return _what; }

private:
    bool Enter() {
        if (++_depth <= MaxDepth) return true;
        _failed = true;
        _tooDeep = true;
        return false;
    }

    std::size_t _depth = 0;
    bool _tooDeep = false;
    bool _failed = false;
    std::size_t _position = 0;
    std::string _what;
};

// Where nesting first goes deeper than MaxDepth: the offset of that bracket. The parser's
// own position is not handed to the callbacks that open a level, so it is found again here.
std::size_t TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

Result<Value> Parse(std::string_view text, std::string_view sourceName) {
    Value root;
    TreeBuilder builder(root);
    const bool ok = Value::sax_parse(text.begin(), text.end(), &builder);
    if (ok && !builder.Failed()) return root;
    if (builder.TooDeep()) {
        const Position at = PositionOf(text, TooDeepAt(text));
        return Result<Value>::Failure(
            fmt::format("{}: line {}, column {}: arrays and objects nest deeper than {} levels",
                        sourceName, at.line, at.column, MaxDepth));
    }
    const std::size_t offset = builder.Position() > 0 ? builder.Position() - 1 : 0;
    const Position at = PositionOf(text, offset);
    const std::string_view what =
        builder.What().empty() ? std::string_view("cannot be read") : Description(builder.What());
    return Result<Value>::Failure(
        fmt::format("{}: line {}, column {}: {}", sourceName, at.line, at.column, what));
}

namespace {

// Writes `value` as compact JSON into `out` until `out` holds more than `limit` characters;
// what comes after is never visited, so a huge value costs no more than its first bytes.
void WriteBounded(const Value& value, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    switch (value.type()) {
        case Value::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            const std::size_t room = limit - out.size() + 1;
            out += Value(text.substr(0, std::min(text.size(), room)))
                       .dump(-1, ' ', false, Value::error_handler_t::replace);
            break;
        }
        case Value::value_t::array: {
            out += '[';
            bool first = true;
            for (const Value& item : value) {
                if (out.size() > limit) return;
                if (!first) out += ',';
                first = false;
                WriteBounded(item, out, limit);
            }
            out += ']';
            break;
        }
        case Value::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (out.size() > limit) return;
                if (!first) out += ',';
                first = false;
                WriteBounded(Value(key), out, limit);
                out += ':';
                WriteBounded(item, out, limit);
            }
            out += '}';
            break;
        }
        default:
            out += value.dump();
    }
}

}  // namespace

std::string Excerpt(const Value& value, std::size_t maxCharacters) {
    std::string text;
    WriteBounded(value, text, maxCharacters);
    if (text.size() <= maxCharacters) return text;
    std::size_t cut = maxCharacters;
    // Never end inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

namespace {

// Builds the tree like TreeBuilder and remembers the top-level member read last. A fault right
// after a value ("5x") may have cut that value short, so only the members that the parser had
// moved on from, to the next member's name, count as whole.
class MemberSalvager : public TreeBuilder {
public:
    using TreeBuilder::TreeBuilder;

    bool start_object(std::size_t n) {
        ++_level;
        return TreeBuilder::start_object(n);
    }
    bool start_array(std::size_t n) {
        ++_level;
        return TreeBuilder::start_array(n);
    }
    bool end_object() {
        --_level;
        return TreeBuilder::end_object();
    }
    bool end_array() {
        --_level;
        return TreeBuilder::end_array();
    }
    bool key(std::string& name) {
        if (_level == 1) _lastKey = name;
        return TreeBuilder::key(name);
    }

    // The top-level member being read, or just read, when the parse stopped.
    const std::optional<std::string>& LastKey() const { return _lastKey; }

private:
    std::size_t _level = 0;
    std::optional<std::string> _lastKey;
};

}  // namespace

Value MembersReadBeforeFault(std::string_view text) {
    Value root;
    MemberSalvager builder(root);
    Value::sax_parse(text.begin(), text.end(), &builder);
    if (!root.is_object()) return Value::object();
    if (builder.LastKey()) root.erase(*builder.LastKey());
    return root;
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
