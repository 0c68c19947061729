#include "game/ship/PlayerManger.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "game/flow/RunState.h"
#include "game/flow/PoolManger.h"
#include "game/profile/GameData.h"
#include "game/ship/AudioManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/canying.h"
#include "game/flow/RandomUtils.h"

using sd::Entity;
using sd::Log;
using sd::Tweens;
using sd::Vec3;

PlayerManger* PlayerManger::instance = nullptr;

namespace {

// A number as the platform writes it by default: the shortest form that reads back the same
// ("1", "0.5", "12").
std::string numberText(float v) {
    char buf[32];
    auto res = sd::chars::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

float headingDegrees(float x, float y) {
    return std::atan2(y, x) * sd::math::kRadToDeg - 90.0f;
}

template <class E>
void publish(const E& e) {
    RunState::events().publish(e);
}

}  // namespace

// ---------------------------------------------------------------- creation and first frame

void PlayerManger::awake() {
    initScale = entity().localScale();
    createBulletPoint = entity().findChild("子弹发射点");
    specialCreateBulletPoint = entity().findChild("特殊子弹发射点");
    createBulletWeibuPoint = entity().findChild("子弹发射点尾部");
    player = &entity();
    instance = this;
    yuanSpeed = speed;
}

void PlayerManger::setTuning(Tuning tuning) {
    tuning_ = std::move(tuning);
    HP = tuning_.HP;
    maxHP = tuning_.maxHP;
    speed = tuning_.speed;
    yuanSpeed = speed;
    maxSpeed = tuning_.maxSpeed;
    initMaxSpped = tuning_.initMaxSpped;
    maxAcceleration = tuning_.maxAcceleration;
    lv_needExp = tuning_.lv_needExp;
}

void PlayerManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManger::start() {
    isXianzhiTimer = true;

    // The tutorial's area and the main play area are two columns of the same scene.
    const GameData& profile = GameData::Instance();
    const float x = profile.isEndHelp ? kMainColumnX : kTutorialColumnX;
    if (CameraManger* cam = CameraManger::instance) {
        cam->entity().setPosition({x, 0, -4});
        cam->camPOS = cam->entity().localPosition();  // a shake before following settles here
    } else if (sd::Camera* cam = sd::Camera::main()) {
        cam->entity().setPosition({x, 0, -4});
    }
    entity().setPosition({x, -10.87f, 0});

    playerSprite = entity().getComponent<sd::SpriteRenderer>();
    sd::SpriteRenderer* shadowSprite =
        shadow ? shadow->getComponent<sd::SpriteRenderer>() : nullptr;
    if (shadowSprite && playerSprite) shadowSprite->setSprite(playerSprite->sprite());
    initLocalScale = entity().localScale();
    aggress = 1;
    playerBulletType = BulletType::player;
    playerSkin = profile.useSkin;

    // Installed modules, slot 1 then slot 2.
    auto module = [&](MoudleType type, float hpFactor) {  // hit points per module level
        if (type == MoudleType::HP) {
            const float extra = static_cast<float>(profile.moudleHP) * hpFactor;
            maxHP += extra;
            HP += extra;
        } else if (type == MoudleType::Speed) {
            initMaxSpped += static_cast<float>(profile.moudleSpeed);
        }
    };
    module(profile.useMoudleType1, tuning_.moudleHPFactors[0]);
    module(profile.useMoudleType2, tuning_.moudleHPFactors[1]);

    const int skin = static_cast<int>(playerSkin);
    if (skin >= 0 && skin < static_cast<int>(skins.size()) && skins[static_cast<size_t>(skin)]) {
        if (playerSprite) playerSprite->setSprite(skins[static_cast<size_t>(skin)]);
        if (shadowSprite) shadowSprite->setSprite(skins[static_cast<size_t>(skin)]);
    }
    if (lv_needExp.empty())
        Log::write("经验表为空：每一级多需要", numberText(tuning_.expPastTable), "点经验");
}

// ---------------------------------------------------------------- once per frame

void PlayerManger::update() {
    const float dt = sd::Time::deltaTime();
    if (isAtt) {
        attTimer += dt;
        if (attTimer > attCooldown_) {
            attTimer = 0;
            isAtt = false;
        }
    }
    frameXianzhi(dt);
    frameEmenyTimer(dt);
    if (fixedJoystick) {
        const float h = fixedJoystick->horizontal();
        const float v = fixedJoystick->vertical();
        // A finger or an analog stick sets the heading only with both axes off centre (a phone
        // stick's rule against a jittery thumb); keys and a digital pad turn the nose to the
        // direction held, W alone pointing up.
        if (fixedJoystick->isDigital() ? (h != 0 || v != 0) : (h != 0 && v != 0)) {
            joy_x = h;
            joy_y = v;
        }
    }
    frameKeys();
}

void PlayerManger::frameXianzhi(float dt) {
    if (isXianzhiTimer) XianZhiTimer += dt;
    if (isDaoXianzhiTimer) {
        setXianzhiValue(1.0f - tuning_.xianzhiRate * XianZhiTimer);
    } else {
        setXianzhiValue(tuning_.xianzhiRate * XianZhiTimer);
        if (xianzhiValue_ >= 1.0f) isXianzhiTimer = false;
    }
    if (xianzhiValue_ >= 1.0f) {
        publish(RestrictionCharged{});
    } else if (xianzhiValue_ == 0.0f && isDaoXianzhiTimer) {
        // The restriction has run out: charging again, the camera follows the ship.
        XianZhiTimer = 0;
        isDaoXianzhiTimer = false;
        isXianzhiTimer = true;
        if (CameraManger::instance) CameraManger::instance->trackPlayer();
        publish(RestrictionEnded{});
    }
}

void PlayerManger::setXianzhiValue(float v) {
    xianzhiValue_ = sd::math::clamp01(v);
    if (xianzhi_jindu) xianzhi_jindu->setValueWithoutNotify(xianzhiValue_);
}

void PlayerManger::frameEmenyTimer(float dt) {
    // A held run (cards, pause, death) is not a quiet fight: the clock waits with it.
    if (isStopEmenyTimer || !GameData::Instance().isEndHelp || RunState::held()) return;
    EmenyTimer += dt;
    if (EmenyTimer > tuning_.refreshSeconds) {
        EmenyTimer = 0;
        publish(FightIdle{});  // the wave director replaces the wave
    }
}

void PlayerManger::frameKeys() {
    using sd::Input;
    using sd::Key;
    // While the run is held the keys do nothing (the touch controls are hidden then too);
    // a fire key still down at the hold counts as released. So while a console is open: the
    // gamepad's A and B work its buttons then, they do not fire or dash.
    const RunState* run = RunState::current();
    if (RunState::held() || (run && run->nowGameSance == GameSance::View)) {
        gamepadFire_ = Input::gamepadButton(0);
        return;
    }
    // J and the gamepad's first button fire on press and again on release; K and the second
    // button dash.
    if (Input::getKeyDown(Key::J)) AttBullet();
    if (Input::getKeyUp(Key::J)) {
        AttBullet();
        if (kaihuoEffect) kaihuoEffect->setActive(false);
    }
    const bool pad = Input::gamepadButton(0);
    if (pad != gamepadFire_) {
        gamepadFire_ = pad;
        AttBullet();
        if (!pad && kaihuoEffect) kaihuoEffect->setActive(false);
    }
    if (Input::getKeyDown(Key::K) || Input::gamepadButtonDown(1)) Miss();
}

// ---------------------------------------------------------------- physics step

void PlayerManger::fixedUpdate() {
    const float dt = sd::Time::deltaTime();
    const RunState* gm = RunState::current();
    const GameSance mode = gm ? gm->nowGameSance : GameSance::SkySpace;
    if (mode == GameSance::SkySpace) {
        shipisMove = true;
        spaceManisMove = false;
        shipMove(dt);  // a warp stops the steering through jump() (isMove)
    } else {
        shipisMove = false;
        spaceManisMove = true;
        if (joy_x != 0 || joy_y != 0) spaceManMove(dt);
    }
}

void PlayerManger::shipMove(float dt) {
    if (!shipisMove || !isMove) return;
    maxSpeed = initMaxSpped;
    const float h = fixedJoystick ? fixedJoystick->horizontal() : 0.0f;
    const float v = fixedJoystick ? fixedJoystick->vertical() : 0.0f;

    // The shadow leans with the stick and spreads as the ship climbs.
    if (shadow && shadow->localPosition().y < 1.6f) {
        shadow->setLocalPosition({0.2f * h, -0.3f * std::fabs(v), 0});
        shadow->setLocalScale(initScale * (1.0f + 0.3f * std::fabs(v)));
    }
    const bool keys = fixedJoystick && fixedJoystick->isDigital();
    if (keys ? (h != 0 || v != 0) : (h != 0 && v != 0))
        entity().setEulerAngles({0, 0, headingDegrees(joy_x, joy_y)});

    const float step = maxAcceleration * dt;
    auto toward = [step](float current, float target) {
        if (current < target) return std::min(current + step, target);
        return std::max(current - step, target);
    };
    velocity.x = toward(velocity.x, h * maxSpeed);
    velocity.y = toward(velocity.y, v * maxSpeed);
    nowspeed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);

    // Slow: the ship shrinks a little at rest and regains its size as it starts. A tween
    // already on its way to the same size goes on (one per step would pile up).
    if (nowspeed < tuning_.restBelowSpeed) {
        const float shrink = tuning_.restShrink;
        const Vec3 to = nowspeed == 0.0f
                            ? Vec3{initLocalScale.x - shrink, initLocalScale.y - shrink, 0}
                            : Vec3{initLocalScale.x, initLocalScale.y, 0};
        if (!restTween_.isActive() || !(restTarget_ == to)) {
            restTween_.kill();
            restTween_ = Tweens::scale(entity(), to, tuning_.restSeconds);
            restTarget_ = to;
        }
    }
    entity().setLocalPosition(entity().localPosition() + velocity * dt);
}

void PlayerManger::spaceManMove(float dt) {
    maxSpeed = tuning_.walkMaxSpeed;
    if (!spaceMan) return;
    spaceMan->setPosition(spaceMan->position() + Vec3{joy_x, joy_y, 0} * (dt * speed));
    spaceMan->setEulerAngles({0, 0, headingDegrees(joy_x, joy_y)});
}

// ---------------------------------------------------------------- damage, healing, experience

ShipStatus PlayerManger::status() const {
    return ShipStatus{HP, maxHP, playerLV, exp, needUpExp};
}

bool PlayerManger::redureHP(int i, HurtSource by) {
    EmenyTimer = 0;
    if (isExistShield) {
        closeShield();  // the shield takes this hit whole
        publish(ShipHurt{i, true, status(), by});
        return true;
    }
    if (AudioManger::instance) AudioManger::instance->playHurt();
    if (tuning_.hitShakeSeconds > 0)
        CameraManger::ShakeFor(tuning_.hitShakeSeconds, tuning_.hitShakeQuake);
    if (HP > 0) {
        HP -= static_cast<float>(i);
        if (HP == tuning_.deathBlowHP && isExistDeathBlow) {
            Log::write("开启致命一击");
            aggress = tuning_.deathBlowAggress;
        }
        publish(ShipHurt{i, false, status(), by});
    } else {
        publish(ShipHurt{i, false, status(), by});
        // The hit that brings the ship to 0 leaves it flying; the next one ends the run.
        if (RunState::current() && !RunState::over()) publish(ShipDestroyed{status(), by});
    }
    return true;
}

void PlayerManger::addHP(float i) {
    openPoP("HP+" + numberText(i));
    HP = std::min(HP + i, maxHP);
    publish(ShipHealed{i, status()});
}

void PlayerManger::addExp() {
    RunState* gm = RunState::current();
    if (gm && gm->isDead) return;
    if (isExistSuckBoold && RandomUtils::random(0, 4) >= 2) addHP(1);

    const int size = static_cast<int>(lv_needExp.size());
    // Past the table's end the threshold set at the last level-up (the one before plus
    // expPastTable) holds.
    if (playerLV < size) needUpExp = static_cast<float>(lv_needExp[static_cast<size_t>(playerLV)]);
    if (gm) gm->AddPartCoin(1);
    exp += 1;
    if (static_cast<float>(exp) <= needUpExp) {
        publish(ExperienceGained{status()});
        return;
    }
    // A level takes threshold + 1 points.
    exp = 0;
    upPlayerLv();
    if (AudioManger::instance) AudioManger::instance->playLevelUp();
    needUpExp = playerLV < size - 1 ? static_cast<float>(lv_needExp[static_cast<size_t>(playerLV)])
                                    : needUpExp + tuning_.expPastTable;
}

void PlayerManger::upPlayerLv() {
    playerLV += 1;
    // The HUD offers the cards for this level and shows it.
    publish(LevelReached{playerLV, status()});
}

// ---------------------------------------------------------------- dash

void PlayerManger::Miss() {
    // The top speed before the dash (modules and buffs included) comes back after it.
    if (!dashing_) speedBeforeDash_ = initMaxSpped;
    dashing_ = true;
    speed = tuning_.dash.speed;
    initMaxSpped = tuning_.dash.initMaxSpped;
    setTrail(tuning_.dash.trailDuration, tuning_.dash.trailLifetime);
    if (AudioManger::instance) AudioManger::instance->playDash();
    startRoutine(missAfterimages());
    startRoutine(missEnd());
}

sd::Routine PlayerManger::missAfterimages() {
    spawnCanying(std::nullopt);
    co_await sd::seconds(tuning_.dash.afterimageDelay);
    spawnCanying(tuning_.dash.afterimageSpeed);
}

sd::Routine PlayerManger::missEnd() {
    co_await sd::seconds(tuning_.dash.seconds);
    initMaxSpped = speedBeforeDash_;
    dashing_ = false;
    speed = yuanSpeed;
    setTrail(tuning_.trailDuration, tuning_.trailLifetime);
}

void PlayerManger::spawnCanying(std::optional<float> spd) {
    if (!canying) return;
    Entity* e = PoolManger::Release(canying);
    auto* image = e ? e->getComponent<::canying>() : nullptr;
    if (!image) return;
    if (spd)
        image->startThis(entity(), *spd);
    else
        image->startThis(entity());
}

void PlayerManger::setTrail(float duration, float lifetime) {
    if (!particleSystem) return;
    particleSystem->settings().duration = duration;
    particleSystem->settings().startLifetime = lifetime;
}

// ---------------------------------------------------------------- scene switches

void PlayerManger::clearJoy() {
    joy_x = 0;
    joy_y = 0;
    if (fixedJoystick) fixedJoystick->resetKnob();
    isMove = false;
}

void PlayerManger::returnToJoy() {
    isMove = true;
}

void PlayerManger::OutSpaceShip() {
    if (zuliJiance) zuliJiance->setActive(false);
    if (spaceMan) spaceMan->setActive(true);
}

void PlayerManger::InSpaceShip() {
    // (The run controller puts the astronaut and the tether away.)
    if (spaceMan) spaceMan->setActive(false);
    // The pilot is back: the drag sensor that stepping out hid works again.
    if (zuliJiance) zuliJiance->setActive(true);
}

void PlayerManger::AddSpeed(float percent) {
    // During a dash the new base waits for the dash's end.
    if (dashing_)
        speedBeforeDash_ = percent;
    else
        initMaxSpped = percent;
    Log::write("速度提升为：", percent);
}

// ---------------------------------------------------------------- buff switches

void PlayerManger::openShield() {
    isExistShield = true;
    if (shield) shield->setActive(true);
}

void PlayerManger::closeShield() {
    isExistShield = false;
    if (shield) shield->setActive(false);
}

void PlayerManger::AddHit() {
    if (!HitSpriteRenderer) return;
    HitSpriteRenderer->entity().setActive(true);
    HitSpriteRenderer->setEnabled(true);
}

void PlayerManger::openGear() {
    if (Gear) Gear->setActive(true);
}

void PlayerManger::changeBig() {
    const float big = tuning_.bigScale;
    changeScale({big, big, big});
}
void PlayerManger::changeSmall() {
    changeScale(tuning_.smallScale);
}

void PlayerManger::changeScale(Vec3 to) {
    Tweens::scale(entity(), to, tuning_.resizeSeconds).setEase(sd::Ease::InQuint).onComplete([this, to] {
        initLocalScale = to;
    });
}

// ---------------------------------------------------------------- restriction gauge

void PlayerManger::daoXianzhiTimer() {
    isDaoXianzhiTimer = true;
    isXianzhiTimer = true;
    XianZhiTimer = 0;
}

void PlayerManger::clearXianzhiJindu() {
    XianZhiTimer = 0;
    setXianzhiValue(0);
    isDaoXianzhiTimer = false;
    isXianzhiTimer = true;
}

// ---------------------------------------------------------------- contacts

void PlayerManger::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}

void PlayerManger::onCollisionEnter(const sd::Collision& collision) {
    collisionEnter(*collision.entity);
}

void PlayerManger::triggerEnter(Entity& other) {
    // The tutorial's two markers, once each: the run controller places what they hold.
    if (other.name() == "新教程" && !suo) {
        createOneEmeny = true;
        suo = true;
        publish(MarkerReached{other.name(), &other});
    } else if (other.name() == "新教程2" && !suo2) {
        suo2 = true;
        publish(MarkerReached{other.name(), &other});
    }
    if (other.compareTag("border")) wrapAround(other);
}

void PlayerManger::wrapAround(const Entity& edge) {
    // An edge named P-Q has its partner Q-P on the opposite side; the ship reappears wrapInset
    // units inside the partner. Names with a 1 are the side edges.
    const std::string& name = edge.name();
    const auto dash = name.find('-');
    if (dash == std::string::npos) return;
    const std::string p = name.substr(0, dash);
    const std::string q = name.substr(dash + 1);
    Entity* partner = entity().scene().findIncludingInactive(q + "-" + p);
    if (!partner) return;
    const float offset = p == "0" ? -tuning_.wrapInset : tuning_.wrapInset;
    Vec3 pos = entity().position();
    if (name.find('1') != std::string::npos)
        pos.x = partner->position().x + offset;
    else
        pos.y = partner->position().y + offset;
    entity().setPosition(pos);
}

void PlayerManger::collisionEnter(Entity& other) {
    if (other.compareTag("patch")) {
        publish(ShipBumped{});
    } else if (other.compareTag("yunshi")) {
        isBounch = true;
        publish(ShipBumped{});
    }
}

// ---------------------------------------------------------------- texts over the ship

void PlayerManger::setTipIcon(const std::string& txt, float time, bool loopFlg) {
    if (!tipText) return;
    sd::TextMesh* label = tipText;
    auto set = [label](const std::string& s) { label->setText(s); };
    if (!loopFlg) {
        Tweens::typeText(label->entity(), set, txt, time);
        return;
    }
    Tweens::sequence(label->entity())
        .append(Tweens::typeText(label->entity(), set, txt, time))
        .setLoops(15);
}

void PlayerManger::closeStartIcon() {
    if (tipText) tipText->setText("");
}

void PlayerManger::Unlock() {
    if (!playerSprite) return;
    sd::SpriteRenderer* s = playerSprite;
    Tweens::to(
        entity(), [s] { return s->color().a; },
        [s](float a) { s->setColor(s->color().withAlpha(a)); }, 1.0f, 1.0f);
}

void PlayerManger::openPoP(const std::string& str) {
    openPoP(str, sd::Color::white());
}

void PlayerManger::openPoP(const std::string& str, sd::Color color) {
    auto* label = playerPop ? playerPop->getComponent<sd::TextMesh>() : nullptr;
    if (!label) return;
    const bool white = color == sd::Color::white();
    label->setText(str);
    label->setColor(color);
    playerPop->setActive(true);
    Entity* pop = playerPop;
    sd::Tween rise = Tweens::localMoveY(*pop, 2.0f, 0.5f).setEase(sd::Ease::OutQuint);
    // Both forms come back to the same resting point over the ship, and the rise stops there,
    // so the next pop-up starts from it.
    Tweens::to(
        *pop, [label] { return label->color(); }, [label](sd::Color c) { label->setColor(c); },
        sd::Color::white(), white ? 0.1f : 0.6f)
        .onComplete([pop, rise]() mutable {
            rise.kill();
            pop->setLocalPosition(kPopRest);
            pop->setActive(false);
        });
}

// ---------------------------------------------------------------- readouts and the warp

Vec3 PlayerManger::getPlayerPost0ion() const {
    return entity().position();
}

float PlayerManger::GetRightAngle() const {
    return headingDegrees(joy_x, joy_y);
}

void PlayerManger::jump(Entity& jumpTransform) {
    isMove = false;
    entity().setPosition(jumpTransform.position());
    Tweens::rotateZ(entity(), 0.0f, 0.2f);
    FrozenPlayer();
}

void PlayerManger::closeJump() {
    isMove = true;
    Tweens::rotateZ(entity(), 0.0f, 0.2f);
    setFrozen(false);
}

void PlayerManger::FrozenPlayer() {
    setFrozen(true);
}

void PlayerManger::setFrozen(bool frozen) {
    frozen_ = frozen;
    auto* body = entity().getComponent<sd::RigidBody>();
    if (!body) return;
    if (frozen)
        body->setFreezePosition(true, true);
    else
        body->clearConstraints();
    body->setVelocity({0, 0});
}
