#pragma once
// The standard coroutine types under one name, sd::co, for every compiler we build with.
//
// g++ and current clang ship C++20's <coroutine>. The Emscripten we build the browser version
// with (Debian's 3.1.6: clang 14 and its libc++) has only the older <experimental/coroutine>,
// whose types live in std::experimental and which that clang looks up when it lowers co_await.
// Engine code names sd::co::coroutine_handle and friends, never std:: directly, so the same
// source compiles with both.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sd::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sd::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace sd::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sd::co
#else
#error "this compiler has neither <coroutine> nor <experimental/coroutine>"
#endif
