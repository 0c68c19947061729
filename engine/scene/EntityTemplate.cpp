/*
 * Keeps process-wide templates and turns one into Entities on demand. add() stores a factory under
 * its name, alias() points a second name at the stored template, and find() looks in the templates
 * first and then in the aliases. instantiate() runs the factory inside a build scope, so the new
 * tree is named and parented before it can wake.
 */
#include "engine/scene/EntityTemplate.h"

#include <map>
#include <stdexcept>

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {
namespace {
// A function-local static is built on first use, so registration works even during static
// initialisation. The transparent std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, std::unique_ptr<EntityTemplate>, std::less<>>& templates() {
    static std::map<std::string, std::unique_ptr<EntityTemplate>, std::less<>> t;
    return t;
}
std::map<std::string, const EntityTemplate*, std::less<>>& aliases() {
    static std::map<std::string, const EntityTemplate*, std::less<>> a;
    return a;
}
}  // namespace

EntityTemplate::EntityTemplate(std::string name, Factory factory)
    : name_(std::move(name)), factory_(std::move(factory)) {}

Entity& EntityTemplate::instantiate(Scene& scene, Entity* parent) const {
    Scene::BuildScope scope(scene);
    Entity& root = factory_(scene);
    root.setName(name_ + "(Clone)");
    if (parent) root.setParent(parent, false);
    return root;
}

const EntityTemplate& TemplateRegistry::add(std::string name, EntityTemplate::Factory factory) {
    auto& t = templates();
    if (t.count(name) || aliases().count(name))
        throw std::runtime_error("template registered twice: " + name);
    // The name is copied here because it is moved into the map key below.
    auto tpl = std::make_unique<EntityTemplate>(name, std::move(factory));
    const EntityTemplate& ref = *tpl;
    t.emplace(std::move(name), std::move(tpl));
    return ref;
}

const EntityTemplate& TemplateRegistry::alias(std::string aliasName, std::string_view target) {
    if (find(aliasName)) throw std::runtime_error("template registered twice: " + aliasName);
    // An alias of an alias resolves to the template itself, so lookups never follow a chain.
    const EntityTemplate* t = find(target);
    if (!t) throw std::runtime_error("no template named " + std::string(target));
    aliases().emplace(std::move(aliasName), t);
    return *t;
}

const EntityTemplate* TemplateRegistry::find(std::string_view name) {
    auto& t = templates();
    if (auto it = t.find(name); it != t.end()) return it->second.get();
    auto& a = aliases();
    auto it = a.find(name);
    return it == a.end() ? nullptr : it->second;
}

const EntityTemplate& TemplateRegistry::get(std::string_view name) {
    if (const EntityTemplate* t = find(name)) return *t;
    throw std::runtime_error("no template named " + std::string(name));
}

std::vector<std::string> TemplateRegistry::names() {
    std::vector<std::string> out;
    for (auto& [n, t] : templates()) out.push_back(n);
    return out;
}

void TemplateRegistry::clear() {
    // Aliases go first because they point into the templates.
    aliases().clear();
    templates().clear();
}

}  // namespace sd
