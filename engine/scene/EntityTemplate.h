#pragma once
// A named factory that builds a fresh Entity tree (what an editor would call a prefab).
// Instantiating names the clone "<template name>(Clone)"; the tree is built dormant and wakes
// up (awake, onEnable) only once the factory has set every designer field.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

class Entity;
class Scene;

class EntityTemplate {
public:
    /// Builds the tree in the scene and returns its root.
    using Factory = std::function<Entity&(Scene&)>;

    EntityTemplate(std::string name, Factory factory);

    const std::string& name() const { return name_; }
    /// A new clone, optionally under a parent (local position zero).
    Entity& instantiate(Scene& scene, Entity* parent = nullptr) const;

private:
    std::string name_;
    Factory factory_;
};

/// Process-wide registry of templates by name. Content registers its templates at start-up;
/// a template's address is its identity (pools key on it).
class TemplateRegistry {
public:
    /// Registers a template; registering a name twice is a configuration error (throws).
    static const EntityTemplate& add(std::string name, EntityTemplate::Factory factory);
    /// Makes a second name find an already registered template (its clones keep the
    /// template's own name). An alias that is taken, or a target that is missing, is a
    /// configuration error (throws).
    static const EntityTemplate& alias(std::string aliasName, std::string_view target);
    /// The template of that name, or nullptr.
    static const EntityTemplate* find(std::string_view name);
    /// The template of that name; throws std::runtime_error naming it when missing.
    static const EntityTemplate& get(std::string_view name);
    static std::vector<std::string> names();
    static void clear();
};

}  // namespace sd
