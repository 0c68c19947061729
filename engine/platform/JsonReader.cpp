/*
 * Moves through a parsed JSON document by key and index, turns nodes into checked C++ values, and
 * remembers which object members were looked up. parseFile hands its text to parseText, which
 * builds the root reader; navigation then makes child readers with longer paths that share one
 * document, one source name and one read_ set. Type errors go through fail, which puts source and
 * path before the message. unknownKeys compares the document with read_, so it tells something
 * useful only after the caller has read what it wants.
 */
#include "engine/platform/JsonReader.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace sd {

// Starts with a fresh, empty read_ set. child replaces it with the parent's set, while the
// throwaway readers built for error messages keep their own.
JsonReader::JsonReader(std::shared_ptr<const Json> owner, const Json* node,
                       std::shared_ptr<const std::string> source, std::string path)
    : owner_(std::move(owner)),
      node_(node),
      source_(std::move(source)),
      path_(std::move(path)),
      read_(std::make_shared<std::unordered_set<const Json*>>()) {}

// owner_ is declared before node_, so it is already set when node_ takes its address from it.
JsonReader::JsonReader(Json value, std::string sourceName)
    : owner_(std::make_shared<const Json>(std::move(value))),
      node_(owner_.get()),
      source_(std::make_shared<const std::string>(std::move(sourceName))),
      read_(std::make_shared<std::unordered_set<const Json*>>()) {}

JsonReader JsonReader::borrow(const Json& value, std::string sourceName) {
    return JsonReader(nullptr, &value, std::make_shared<const std::string>(std::move(sourceName)),
                      {});
}

JsonReader JsonReader::parseText(std::string_view text, std::string sourceName) {
    Json value;
    try {
        value = Json::parse(text);
    } catch (const JsonError& e) {
        std::string prefix = sourceName.empty() ? "" : sourceName + ": ";
        throw JsonError(prefix + e.what(), e.line(), e.column());
    }
    return JsonReader(std::move(value), std::move(sourceName));
}

JsonReader JsonReader::parseFile(const std::string& path, std::string sourceName) {
    if (sourceName.empty()) sourceName = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(sourceName + ": cannot read the file");
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw JsonError(sourceName + ": cannot read the file");
    return parseText(buf.str(), std::move(sourceName));
}

std::string JsonReader::describe(std::string_view message) const {
    std::string out;
    if (!source_->empty()) out += *source_ + ": ";
    if (!path_.empty()) out += path_ + ": ";
    out += message;
    return out;
}

void JsonReader::fail(std::string_view message) const {
    throw JsonError(describe(message));
}

void JsonReader::expectObject() const {
    if (!node_->isObject()) fail("expected an object");
}

void JsonReader::expectArray() const {
    if (!node_->isArray()) fail("expected an array");
}

JsonReader JsonReader::operator[](std::string_view key) const {
    expectObject();
    std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    const Json* v = node_->find(key);
    // A reader made at the missing member's path raises the error, so the message names that
    // member rather than its parent, as in "waves.json: maveinfoList[3].maxEnemyNum: missing".
    if (!v) JsonReader(owner_, node_, source_, childPath).fail("missing");
    read_->insert(v);
    return child(v, std::move(childPath));
}

JsonReader JsonReader::child(const Json* node, std::string path) const {
    JsonReader r(owner_, node, source_, std::move(path));
    r.read_ = read_;
    return r;
}

bool JsonReader::has(std::string_view key) const {
    const Json* v = node_->find(key);
    if (v) read_->insert(v);
    return v != nullptr;
}

JsonReader JsonReader::operator[](std::size_t index) const {
    expectArray();
    std::string childPath = path_ + "[" + std::to_string(index) + "]";
    // The int overload turns a negative index into a huge size_t, which fails here as well.
    // Elements are not recorded in read_, because unknownKeys enters arrays without asking.
    if (index >= node_->size())
        JsonReader(owner_, node_, source_, childPath)
            .fail("missing (the array has " + std::to_string(node_->size()) + " elements)");
    return child(&(*node_)[index], std::move(childPath));
}

std::optional<JsonReader> JsonReader::find(std::string_view key) const {
    expectObject();
    const Json* v = node_->find(key);
    if (!v) return std::nullopt;
    read_->insert(v);
    return child(v, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

std::size_t JsonReader::size() const {
    if (!node_->isArray() && !node_->isObject()) fail("expected an array");
    return node_->size();
}

std::vector<JsonReader> JsonReader::elements() const {
    expectArray();
    std::vector<JsonReader> out;
    out.reserve(node_->size());
    for (std::size_t i = 0; i < node_->size(); ++i) out.push_back((*this)[i]);
    return out;
}

std::vector<std::string> JsonReader::keys() const {
    expectObject();
    std::vector<std::string> out = node_->keys();
    // Listing the keys marks each member as read, but not the members inside them; unknownKeys
    // still reports those.
    for (const std::string& k : out) read_->insert(node_->find(k));
    return out;
}

std::vector<std::string> JsonReader::unknownKeys() const {
    std::vector<std::string> out;
    // The lambda receives itself as an argument so that it can recurse. With {"a":{"b":1},"c":2}
    // and only a looked up, the result is a.b and c; with nothing looked up it is a and c, since
    // an unread member is not entered.
    auto walk = [&](auto& self, const Json& n, const std::string& path) -> void {
        if (n.isObject()) {
            for (const std::string& k : n.keys()) {
                if (k == "comment") continue;
                const Json* v = n.find(k);
                std::string p = path.empty() ? k : path + "." + k;
                // Nodes are matched by address, so the document must not be moved or changed while
                // readers of it are in use.
                if (!read_->count(v))
                    out.push_back(std::move(p));
                else
                    self(self, *v, p);
            }
        } else if (n.isArray()) {
            for (std::size_t i = 0; i < n.size(); ++i)
                self(self, n[i], path + "[" + std::to_string(i) + "]");
        }
    };
    walk(walk, *node_, path_);
    return out;
}

int JsonReader::warnUnknownKeys() const {
    const std::vector<std::string> keys = unknownKeys();
    for (const std::string& k : keys)
        Log::write((source_->empty() ? std::string() : *source_ + ": ") + k + ": unknown key (ignored)");
    return static_cast<int>(keys.size());
}

bool JsonReader::asBool() const {
    if (!node_->isBool()) fail("expected a boolean");
    return node_->asBool();
}

int JsonReader::asInt() const {
    std::int64_t v = asInt64();
    // Compared as a 64-bit value before the cast, so 2147483648 is refused instead of wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail("integer out of the 32-bit range");
    return static_cast<int>(v);
}

std::int64_t JsonReader::asInt64() const {
    if (!node_->isInteger()) fail("expected an integer");
    return node_->asInt();
}

double JsonReader::asDouble() const {
    if (!node_->isNumber()) fail("expected a number");
    return node_->asDouble();
}

float JsonReader::asPositiveFloat() const {
    const float v = asFloat();
    // Written as a negated comparison so that NaN fails too. The test sees the float: a double
    // such as 1e-60 has already become 0 and is refused.
    if (!(v > 0)) fail("expected a number above 0");
    return v;
}

float JsonReader::asNonNegativeFloat() const {
    const float v = asFloat();
    if (!(v >= 0)) fail("expected a number of 0 or more");
    return v;
}

std::string JsonReader::asString() const {
    if (!node_->isString()) fail("expected a string");
    return node_->asString();
}

}  // namespace sd
