/*
 * Keeps the ordered list of samples beside SceneManager's own registration: add updates both, and
 * entries exposes the list for reading. Position in the list matters, because SampleSwitcher turns
 * digit keys into indexes.
 */
#include "samples/SampleRegistry.h"

#include <algorithm>

#include "samples/AnimatorSample.h"
#include "samples/AudioSample.h"
#include "samples/GlitchSample.h"
#include "samples/HubSample.h"
#include "samples/JoystickSample.h"
#include "samples/NavSample.h"
#include "samples/PhysicsSample.h"
#include "samples/UiSample.h"
#include "samples/VideoSample.h"

namespace sd::samples {
namespace {
std::vector<SampleEntry>& list() {
    // Built on first use, so add works even when called during static initialisation.
    static std::vector<SampleEntry> l;
    return l;
}
}  // namespace

void SampleRegistry::add(std::string scene, std::string title, SceneManager::Builder builder) {
    SceneManager::registerScene(scene, std::move(builder));
    auto& l = list();
    auto it =
        std::find_if(l.begin(), l.end(), [&](const SampleEntry& e) { return e.scene == scene; });
    // A repeated scene name changes the title in place and keeps its position, so its digit key
    // stays the same. The scene string may be moved only here, after the registration and the
    // search have used it.
    if (it != l.end())
        it->title = std::move(title);
    else
        l.push_back({std::move(scene), std::move(title)});
}

const std::vector<SampleEntry>& SampleRegistry::entries() {
    return list();
}

void registerEngineSamples() {
    // Registered directly, so the hub isn't listed and takes no digit. The add calls below set the
    // order: glitch is key 1, physics 2, and video 8.
    SceneManager::registerScene("sample", HubSample::build);
    // Module samples, one line each.
    SampleRegistry::add("sample-glitch", "屏幕特效：模拟信号干扰", GlitchSample::build);
    SampleRegistry::add("sample-physics", "物理：触发区与弹跳", PhysicsSample::build);
    SampleRegistry::add("sample-ui", "界面：全部控件", UiSample::build);
    SampleRegistry::add("sample-joystick", "摇杆：驾驶飞船", JoystickSample::build);
    SampleRegistry::add("sample-animator", "动画状态机：参数与事件", AnimatorSample::build);
    SampleRegistry::add("sample-audio", "声音：合成音效与音乐", AudioSample::build);
    SampleRegistry::add("sample-nav", "寻路：绕过障碍", NavSample::build);
    SampleRegistry::add("sample-video", "激励视频：模拟广告", VideoSample::build);
}

}  // namespace sd::samples
