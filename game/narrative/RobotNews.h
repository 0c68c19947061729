#pragma once
// What the robot says about the run's news: it sits next to AiRobot and turns the events of
// the run's channel into the robot's operations (a remark at a kill, the marks of a
// collection sector, the goal met). One per game scene, on the robot's Entity.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

class RobotNews : public sd::Behaviour {
public:
    void awake() override;
    void onDestroy() override { news_.clear(); }

private:
    std::vector<RunEventChannel::Subscription> news_;
};
