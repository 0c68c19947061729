#pragma once
// Scenes registered by name and the one active scene. load() replaces the active scene at the
// end of the current frame; loadAsync() builds a scene in the background without activating
// it (its Entities stay dormant) until allowActivation() is called, and it then replaces the
// active scene at the end of that frame. frame() advances simulated time by one frame and
// runs it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

class Scene;

/// Progress of a background load.
class SceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    /// 0 until built, 0.9 while waiting for activation, 1 once active.
    float progress() const { return progress_; }
    bool isDone() const { return progress_ >= 1.0f; }
    /// Lets the built scene replace the active one at the end of the frame.
    void allowActivation() { allowed_ = true; }
    bool activationAllowed() const { return allowed_; }

private:
    friend class SceneManager;
    explicit SceneLoad(std::string n) : name_(std::move(n)) {}
    std::string name_;
    float progress_ = 0.0f;
    bool allowed_ = false;
    bool cancelled_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void registerScene(std::string name, Builder builder);
    static bool hasScene(std::string_view name);
    static std::vector<std::string> sceneNames();

    /// Replaces the active scene with a fresh build of `name` at the end of this frame.
    static void load(std::string name);
    /// Replaces the active scene right now (start-up and tests).
    static Scene& loadNow(std::string name);
    /// Starts building `name` in the background; see SceneLoad.
    static std::shared_ptr<SceneLoad> loadAsync(std::string name);

    /// The running scene, or nullptr.
    static Scene* active();
    static std::string activeName();

    /// Advances Time by one frame and runs it, then applies pending loads.
    static void frame();
    /// Runs frames until `seconds` of simulated time have passed (at least one frame).
    static void runSeconds(float seconds);
    static void runFrames(int frames);

    /// Unloads everything and forgets the registered scenes (tests, shutdown).
    static void reset();
    /// Unloads the active scene but keeps the registrations.
    static void unloadAll();

private:
    static void applyPending();
};

}  // namespace sd
