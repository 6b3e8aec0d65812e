#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/compat/Memory.h"
#include "service_host/analytics/AnalyticsParameters.h"

namespace Quorvel::Modules::Delivery {

// A growable run of bytes: what records are written into when they are not written into a
// ring (see Inbox).
class ByteBuffer {
public:
    std::size_t Size() const { return size; }
    const std::byte* Data() const { return storage.get(); }

    void Append(const void* data, std::size_t count) {
        if (count == 0) return;
        Reserve(count);
        std::memcpy(storage.get() + size, data, count);
        size += count;
    }
    // Writes over `count` bytes already appended, from `offset`.
    void Overwrite(std::size_t offset, const void* data, std::size_t count) {
        std::memcpy(storage.get() + offset, data, count);
    }
    // Drops what follows the first `count` bytes, keeping the storage.
    void Truncate(std::size_t count) { size = count < size ? count : size; }
    // Drops everything; gives the storage back when it is larger than `keep` bytes.
    void Clear(std::size_t keep) {
        size = 0;
        if (capacity > keep) {
            storage.reset();
            capacity = 0;
        }
    }

private:
    friend class RecordWriter;

    void Reserve(std::size_t count) {
        if (count > capacity - size) Grow(count);
    }
    [[gnu::noinline]] void Grow(std::size_t count) {
        std::size_t grown = capacity < 1024 ? 1024 : capacity * 2;
        while (grown - size < count) grown *= 2;
        auto larger = std::make_unique_for_overwrite<std::byte[]>(grown);
        if (size > 0) std::memcpy(larger.get(), storage.get(), size);
        storage = std::move(larger);
        capacity = grown;
    }

    std::unique_ptr<std::byte[]> storage;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

// Where T is among the alternatives of an analytics value.
template <class T>
constexpr std::size_t AnalyticsAlternative() {
    using Storage = Foundation::Analytics::AnalyticsValue::Storage;
    return []<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t index = 0;
        ((std::is_same_v<std::variant_alternative_t<I, Storage>, T> ? (index = I) : 0), ...);
        return index;
    }
    (std::make_index_sequence<std::variant_size_v<Storage>>());
}

// The most bytes a count takes in a record.
constexpr std::size_t MaxCountBytes = 10;

// What kind of value follows in a record.
enum class RecordTag : std::uint8_t { Nothing, Integer, Float, Double, Text, Boolean };

// A client keeps a handed-over event as a record: its fields written one after another, as
// they were given, and read back in the same order by the client's worker. A few cache lines
// per event, and nothing allocated once the memory has grown to the traffic.
//
// A writer writes either at the end of a ByteBuffer, which grows, or into a fixed run of
// bytes; when a record does not fit there, the writer stops writing and says so (Overrun).
class RecordWriter {
public:
    explicit RecordWriter(ByteBuffer& buffer)
        : buffer(&buffer),
          begin(buffer.storage.get() + buffer.size),
          at(begin),
          end(buffer.storage.get() + buffer.capacity) {}
    RecordWriter(std::byte* begin, std::byte* end) : begin(begin), at(begin), end(end) {}
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
    // What a ByteBuffer's writer wrote becomes part of it.
    ~RecordWriter() {
        if (buffer) buffer->size = static_cast<std::size_t>(at - buffer->storage.get());
    }

    void Byte(std::uint8_t value) { Fixed(value); }
    void Int(std::int64_t value) { Fixed(value); }
    void Float(float value) { Fixed(value); }
    void Double(double value) { Fixed(value); }
    // A count or a length: seven bits a byte, the high bit set on all but the last, so that
    // the short ones of every event take one byte.
    void Count(std::size_t count) {
        if (Room(CountBytes(count))) PutCount(count);
    }
    void Text(std::string_view text) { TaggedText(std::nullopt, text); }
    // A tag, then the value. An enumeration is written as its member name, which is what the
    // services receive. Every parameter of every event passes here: each value is one or two
    // copies into the record.
    void Value(const Foundation::Analytics::AnalyticsValue& value) {
        using Foundation::Analytics::AnalyticsValue;
        const AnalyticsValue::Storage& v = value.Value();
        switch (v.index()) {
            case AnalyticsAlternative<std::int64_t>():
                return TaggedNumber(RecordTag::Integer, *std::get_if<std::int64_t>(&v));
            case AnalyticsAlternative<float>():
                return TaggedNumber(RecordTag::Float, *std::get_if<float>(&v));
            case AnalyticsAlternative<double>():
                return TaggedNumber(RecordTag::Double, *std::get_if<double>(&v));
            case AnalyticsAlternative<std::string>():
                return TaggedText(RecordTag::Text, *std::get_if<std::string>(&v));
            case AnalyticsAlternative<bool>():
                return TaggedNumber(RecordTag::Boolean, std::uint8_t{*std::get_if<bool>(&v)});
            case AnalyticsAlternative<AnalyticsValue::EnumValue>():
                return TaggedText(RecordTag::Text,
                                  std::get_if<AnalyticsValue::EnumValue>(&v)->name);
            default:
                return Byte(static_cast<std::uint8_t>(RecordTag::Nothing));
        }
    }
    void Parameters(std::span<const Foundation::Analytics::AnalyticsParameters::Entry> entries) {
        Count(entries.size());
        for (const auto& [name, value] : entries) {
            Text(name);
            Value(value);
        }
    }

    // Whether the record did not fit into the fixed run of bytes.
    bool Overrun() const { return overrun; }
    std::size_t Written() const { return static_cast<std::size_t>(at - begin); }

private:
    // Every field is written the same way: one check that its bytes have room, then stores of
    // known sizes, with no call.
    bool Room(std::size_t count) {
        return count <= static_cast<std::size_t>(end - at) || MakeRoom(count);
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    void Fixed(T value) {
        if (!Room(sizeof(T))) return;
        std::memcpy(at, &value, sizeof(T));
        at += sizeof(T);
    }
    // A tag and a number.
    template <class T>
    requires std::is_arithmetic_v<T>
    void TaggedNumber(RecordTag tag, T value) {
        if (!Room(1 + sizeof(T))) return;
        *at = static_cast<std::byte>(tag);
        std::memcpy(at + 1, &value, sizeof(T));
        at += 1 + sizeof(T);
    }
    static std::size_t CountBytes(std::size_t count) {
        std::size_t n = 1;
        while (count >= 0x80) {
            count >>= 7;
            ++n;
        }
        return n;
    }
    // With room for it.
    void PutCount(std::size_t count) {
        while (count >= 0x80) {
            *at++ = static_cast<std::byte>((count & 0x7f) | 0x80);
            count >>= 7;
        }
        *at++ = static_cast<std::byte>(count);
    }
    // A tag (when given), a text's length and its characters.
    void TaggedText(std::optional<RecordTag> tag, std::string_view text) {
        const std::size_t n = text.size();
        if (!Room((tag ? 1 : 0) + CountBytes(n) + n)) return;
        if (tag) *at++ = static_cast<std::byte>(*tag);
        PutCount(n);
        CopyText(at, text);
        at += n;
    }
    // Names and short texts are most of what is written: up to 16 bytes are copied with two
    // overlapping moves of the text's own bytes, not a call.
    static void CopyText(std::byte* to, std::string_view text) {
        const std::size_t n = text.size();
        const char* from = text.data();
        if (n >= 8 && n <= 16) {
            CopyEnds<std::uint64_t>(to, from, n);
        } else if (n >= 4 && n < 8) {
            CopyEnds<std::uint32_t>(to, from, n);
        } else if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n > 0) {
            // One to three bytes: the first, the middle and the last cover them.
            to[0] = static_cast<std::byte>(from[0]);
            to[n / 2] = static_cast<std::byte>(from[n / 2]);
            to[n - 1] = static_cast<std::byte>(from[n - 1]);
        }
    }
    // The first and the last sizeof(T) of `n` bytes, which between them cover all of them.
    template <class T>
    static void CopyEnds(std::byte* to, const char* from, std::size_t n) {
        T first;
        T last;
        std::memcpy(&first, from, sizeof(T));
        std::memcpy(&last, from + n - sizeof(T), sizeof(T));
        std::memcpy(to, &first, sizeof(T));
        std::memcpy(to + n - sizeof(T), &last, sizeof(T));
    }
    [[gnu::noinline]] bool MakeRoom(std::size_t count) {
        if (!buffer) {
            overrun = true;
            end = at;  // nothing more is written
            return false;
        }
        const std::size_t written = static_cast<std::size_t>(at - begin);
        const std::size_t offset = static_cast<std::size_t>(begin - buffer->storage.get());
        buffer->size = offset + written;
        buffer->Reserve(count);
        begin = buffer->storage.get() + offset;
        at = begin + written;
        end = buffer->storage.get() + buffer->capacity;
        return true;
    }

    ByteBuffer* buffer = nullptr;
    std::byte* begin;
    std::byte* at;
    std::byte* end;
    bool overrun = false;
};

// Reads a record back. Reading past its end, or a value of a kind never written, throws
// std::logic_error: the writer and the reader of a client disagree.
class RecordReader {
public:
    RecordReader(const std::byte* data, std::size_t size) : at(data), end(data + size) {}

    std::uint8_t Byte() { return Fixed<std::uint8_t>(); }
    std::int64_t Int() { return Fixed<std::int64_t>(); }
    float Float() { return Fixed<float>(); }
    double Double() { return Fixed<double>(); }
    std::size_t Count() {
        std::size_t count = 0;
        for (unsigned shift = 0; shift < 7 * MaxCountBytes; shift += 7) {
            const auto byte = static_cast<std::size_t>(Byte());
            count |= (byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return count;
        }
        throw std::logic_error("an analytics record holds a count that does not end");
    }
    // Valid while the record is being read.
    std::string_view Text() {
        const std::size_t length = Count();
        Need(length);
        std::string_view text(reinterpret_cast<const char*>(at), length);
        at += length;
        return text;
    }
    Foundation::Analytics::AnalyticsValue Value();
    // Calls `each(std::string_view name, const AnalyticsValue& value)` for every parameter.
    template <class Each>
    void Parameters(Each&& each) {
        for (std::size_t count = Count(); count > 0; --count) {
            const std::string_view name = Text();
            each(name, Value());
        }
    }
    bool AtEnd() const { return at == end; }

private:
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    void Need(std::size_t count) const {
        if (static_cast<std::size_t>(end - at) < count) {
            throw std::logic_error("an analytics record was read past its end");
        }
    }

    const std::byte* at;
    const std::byte* end;
};

}  // namespace Quorvel::Modules::Delivery
