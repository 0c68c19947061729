#pragma once
// The engine log: plain lines without levels, in the game's own language.
// Lines go to every installed sink; by default that is standard error.
// Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

namespace detail {
inline void appendLogPart(std::string& out, std::string_view s) { out += s; }
inline void appendLogPart(std::string& out, const char* s) { out += s; }
inline void appendLogPart(std::string& out, const std::string& s) { out += s; }
inline void appendLogPart(std::string& out, char c) { out += c; }
inline void appendLogPart(std::string& out, bool b) { out += b ? "True" : "False"; }
void appendLogPart(std::string& out, double v);
inline void appendLogPart(std::string& out, float v) { appendLogPart(out, static_cast<double>(v)); }
template <class T>
    requires std::is_integral_v<T>
void appendLogPart(std::string& out, T v) {
    out += std::to_string(v);
}
}  // namespace detail

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    /// Writes one line.
    static void line(std::string_view text);
    /// Writes the parts joined without separators: Log::write("当前的nowMave:", 3).
    template <class... Parts>
    static void write(const Parts&... parts) {
        std::string s;
        (detail::appendLogPart(s, parts), ...);
        line(s);
    }

    /// Adds a sink; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// Silences the default standard-error sink (for example in benchmarks).
    static void setConsoleEnabled(bool enabled);
};

/// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some line contains the text.
    bool contains(std::string_view text) const;
    /// Number of lines that contain the text.
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sink_ = 0;
};

}  // namespace sd
