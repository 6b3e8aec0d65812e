#pragma once

// <coroutine>, where the standard library has it, and otherwise the coroutine support that
// the compiler already has under std::experimental (clang 14's libc++, as the web build
// uses), named as the standard names it. The compiler looks for its traits in
// std::experimental then, with a deprecation warning that the build of that library turns off.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
