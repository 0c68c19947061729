#pragma once
// The outcome of an operation that can fail for reasons outside the program's control (a file,
// the network, a key): either a value or an error message. Never a half-done success.
//   Result<std::string> r = Cipher::decrypt(bytes, key);
//   if (!r) Log::write("解密失败：", r.error());
#include <optional>
#include <string>
#include <utility>

namespace sd {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
    static Result failure(std::string message) { return Result(Error{std::move(message)}); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The value; only call when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }
    /// The error message; empty when ok().
    const std::string& error() const { return error_; }

private:
    struct Error {
        std::string message;
    };
    explicit Result(Error e) : error_(std::move(e.message)) {}
    std::optional<T> value_;
    std::string error_;
};

/// A Result without a value: success, or an error message.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status success() { return Status(); }
    /// `code` is the system's error number when there is one (ENOSPC, EROFS, ...), else 0.
    static Status failure(std::string message, int code = 0) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(message);
        s.code_ = code;
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    int code() const { return code_; }

private:
    bool failed_ = false;
    std::string error_;
    int code_ = 0;
};

}  // namespace sd
