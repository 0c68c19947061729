#pragma once
// A position inside a JSON document that knows where it is: the source (a file name) and the
// key path from the root. Every error it raises names both, so a designer can find the value:
//   JsonReader root = JsonReader::parseFile("content/data/waves.json", "waves.json");
//   int n = root["maveinfoList"][3]["maxEnemyNum"].asInt();
//   // -> JsonError "waves.json: maveinfoList[3].maxEnemyNum: expected an integer"
// Readers are cheap to copy; they share the document, which lives as long as any reader of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/platform/Json.h"

namespace sd {

class JsonReader {
public:
    /// Reads and parses a file. `sourceName` is what errors call it (the path when empty).
    /// Throws JsonError: "waves.json: cannot read the file", "waves.json: line 3, column 7: ...".
    static JsonReader parseFile(const std::string& path, std::string sourceName = {});
    /// Parses text; syntax errors are prefixed with the source name.
    static JsonReader parseText(std::string_view text, std::string sourceName = {});
    /// Reads a value that the reader takes over.
    explicit JsonReader(Json value, std::string sourceName = {});
    /// Reads a value owned elsewhere; it must outlive every reader made from it.
    static JsonReader borrow(const Json& value, std::string sourceName = {});

    const Json& json() const { return *node_; }
    const std::string& source() const { return *source_; }
    /// Key path from the root: "maveinfoList[3].maxEnemyNum"; empty at the root.
    const std::string& path() const { return path_; }

    // --- navigation
    /// A member that must exist (this must be an object).
    JsonReader operator[](std::string_view key) const;
    JsonReader operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// An element that must exist (this must be an array).
    JsonReader operator[](std::size_t index) const;
    JsonReader operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
    /// A member if present (this must be an object); nullopt when the key is missing.
    std::optional<JsonReader> find(std::string_view key) const;
    bool has(std::string_view key) const;
    /// Elements of an array, or members of an object.
    std::size_t size() const;
    /// Every element of an array, in order.
    std::vector<JsonReader> elements() const;
    /// Keys of an object, in document order.
    std::vector<std::string> keys() const;

    // --- checks and scalars (wrong types throw "expected ...")
    bool isNull() const { return node_->isNull(); }
    void expectObject() const;
    void expectArray() const;
    bool asBool() const;
    /// A JSON integer within the 32-bit range.
    int asInt() const;
    std::int64_t asInt64() const;
    /// A JSON integer or float.
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    /// A number above 0 (a duration, a size, a rate), else "expected a number above 0".
    float asPositiveFloat() const;
    /// A number of 0 or more, else "expected a number of 0 or more".
    float asNonNegativeFloat() const;
    std::string asString() const;

    // --- keys nobody asked for
    /// Paths of the object members under this value that no reader of the document has looked
    /// up (operator[], find, has, keys), depth first in document order: a designer's typo or a
    /// key the code no longer knows. The members of a key that was never read are not listed;
    /// "comment" members are notes for designers and never listed.
    std::vector<std::string> unknownKeys() const;
    /// Logs "<source>: <path>: unknown key (ignored)" for each of them; returns how many.
    int warnUnknownKeys() const;

    /// Throws JsonError("<source>: <path>: <message>").
    [[noreturn]] void fail(std::string_view message) const;
    /// The text fail() would throw, for warnings.
    std::string describe(std::string_view message) const;

private:
    JsonReader(std::shared_ptr<const Json> owner, const Json* node,
               std::shared_ptr<const std::string> source, std::string path);
    /// A reader of a node below this one (sharing the document and what was read of it).
    JsonReader child(const Json* node, std::string path) const;

    std::shared_ptr<const Json> owner_;  // null when borrowing
    const Json* node_;
    std::shared_ptr<const std::string> source_;
    std::string path_;
    // The members looked up so far, shared by every reader of the document.
    std::shared_ptr<std::unordered_set<const Json*>> read_;
};

}  // namespace sd
