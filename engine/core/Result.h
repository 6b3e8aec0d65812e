#pragma once

#include <string>
#include <utility>
#include <variant>

namespace Engine {

// The outcome of a fallible operation at a boundary (a file, a parse): a value or an error
// message that says what went wrong and where. The caller decides what to do with the error.
template <class T>
class Result {
public:
    Result(T value) : _data(std::in_place_index<0>, std::move(value)) {}
    static Result Failure(std::string message) { return Result(Error{std::move(message)}); }

    bool Ok() const { return _data.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(_data); }
    const T& Value() const& { return std::get<0>(_data); }
    T&& Value() && { return std::get<0>(std::move(_data)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }

    const std::string& ErrorMessage() const { return std::get<1>(_data).message; }

private:
    struct Error {
        std::string message;
    };
    explicit Result(Error error) : _data(std::in_place_index<1>, std::move(error)) {}

    std::variant<T, Error> _data;
};

}  // namespace Engine
