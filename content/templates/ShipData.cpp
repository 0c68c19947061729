/*
 * Parses ship.json, bullets.json and weapons.json into plain records and keeps one parsed copy of
 * each for the process. The parse functions take a reader and do not load anything themselves;
 * bulletData, weaponTable and shipData load the data and call them on first use. Weapons refer to
 * bullet kinds by name, so the weapon parse needs the finished bullet table, and weaponTable
 * fetches it first. A bad value leaves the parse by exception, so no half-filled record is
 * returned.
 */
#include "content/templates/ShipData.h"

#include <string>
#include <utility>

#include "content/DataFiles.h"
#include "engine/platform/JsonReader.h"

namespace content {

namespace {

sd::Vec3 readVec(const sd::JsonReader& r) {
    // Checked before the size and the indexing, so that a value of another type is reported as
    // such. Two elements give z = 0: [0.5, 1] becomes (0.5, 1, 0).
    r.expectArray();
    if (r.size() < 2 || r.size() > 3) r.fail("expected [x, y] or [x, y, z]");
    return {r[0].asFloat(), r[1].asFloat(), r.size() == 3 ? r[2].asFloat() : 0.0f};
}

// Accepts the same three names that parseShipData reads as keys under "muzzles", so a muzzle name
// that passes here also has a position there. A new muzzle needs a change in both places and in
// the message below.
Muzzle parseMuzzle(const sd::JsonReader& r) {
    const std::string name = r.asString();
    if (name == "子弹发射点") return Muzzle::front;
    if (name == "特殊子弹发射点") return Muzzle::special;
    if (name == "子弹发射点尾部") return Muzzle::tail;
    r.fail("unknown muzzle \"" + name + "\" (子弹发射点, 特殊子弹发射点 or 子弹发射点尾部)");
}

// One of the names a key may take, as the value it stands for; fails listing the names.
template <typename T, std::size_t N>
T oneOf(const sd::JsonReader& r, const std::pair<const char*, T> (&names)[N]) {
    // N comes from the table passed in, so a new row needs no change here. The loop collects the
    // names while it looks, so by the time it fails the list is complete: for kSides, "ship,
    // enemy".
    const std::string name = r.asString();
    std::string known;
    for (const auto& [text, value] : names) {
        if (name == text) return value;
        known += std::string(known.empty() ? "" : ", ") + text;
    }
    r.fail("unknown value \"" + name + "\" (" + known + ")");
}

constexpr std::pair<const char*, BulletSide> kSides[] = {{"ship", BulletSide::ship},
                                                         {"enemy", BulletSide::enemy}};
constexpr std::pair<const char*, BulletFlight> kFlights[] = {
    {"muzzle", BulletFlight::muzzle},
    {"muzzlePlusOffset", BulletFlight::muzzlePlusOffset},
    {"muzzleTimesOffsetX", BulletFlight::muzzleTimesOffsetX}};
constexpr std::pair<const char*, HurtSource> kHurts[] = {
    {"enemyBullet", HurtSource::EnemyBullet}, {"turretBullet", HurtSource::TurretBullet}};
constexpr std::pair<const char*, ShotSound> kSounds[] = {{"light", ShotSound::light},
                                                         {"scatter", ShotSound::scatter},
                                                         {"wave", ShotSound::wave},
                                                         {"heavy", ShotSound::heavy},
                                                         {"enemy", ShotSound::enemy}};

}  // namespace

BulletType parseBulletType(const sd::JsonReader& value, const BulletData& bullets) {
    const std::string name = value.asString();
    // The table must be fully parsed: an unfilled slot still has an empty name and would match an
    // empty string. parseBulletData rejects empty names, so with a finished table an empty string
    // fails here.
    if (const BulletKindData* k = bullets.find(name)) return k->bulletType;
    value.fail("unknown bullet kind \"" + name + "\" (not in bullets.json)");
}

BulletData parseBulletData(const sd::JsonReader& root) {
    BulletData d;
    d.drag = root["drag"].asNonNegativeFloat();
    d.autoActackSprite = root["autoActackSprite"].asString();
    const sd::JsonReader list = root["bulletTypeSprites"];
    list.expectArray();
    // A slot's contents cannot show whether a row filled it, since unfilled slots hold ordinary
    // defaults, so this array records it.
    std::array<bool, kBulletTypeCount> seen{};
    for (const sd::JsonReader& e : list.elements()) {
        BulletKindData k;
        const sd::JsonReader number = e["number"];
        const int n = number.asInt();
        if (n < 0 || static_cast<std::size_t>(n) >= kBulletTypeCount)
            number.fail("expected a bullet kind number from 0 to " +
                        std::to_string(kBulletTypeCount - 1));
        const auto index = static_cast<std::size_t>(n);
        if (seen[index]) number.fail("bullet kind number listed twice");
        seen[index] = true;
        k.bulletType = static_cast<BulletType>(n);
        k.name = e["bulletType"].asString();
        // This test has to come before the find below. Slots not read yet have empty names, so an
        // empty name would be found in one of them and reported as a duplicate.
        if (k.name.empty()) e["bulletType"].fail("expected a name");
        if (d.find(k.name)) e["bulletType"].fail("bullet kind listed twice");
        k.sprite = e["sprite"].asString();
        // Keys read through find may be left out, and then the default from BulletKindData stands,
        // such as 1.5 for destoryTime.
        if (auto o = e.find("createOffset")) k.createOffset = readVec(*o);
        k.zoomSize = e["zoomSize"].asPositiveFloat();
        if (auto t = e.find("destoryTime")) k.destoryTime = t->asPositiveFloat();
        k.runSpeed = e["runSpeed"].asNonNegativeFloat();
        if (auto r = e.find("roteSpeed")) k.roteSpeed = r->asFloat();
        k.side = oneOf(e["side"], kSides);
        k.flight = oneOf(e["flight"], kFlights);
        if (auto a = e.find("aims")) k.aims = a->asBool();
        // An enemy's bullet would steer toward the enemies in the ship's aiming range.
        if (k.aims && k.side == BulletSide::enemy) e["aims"].fail("an enemy's bullet cannot aim");
        if (auto a = e.find("addsShipSpeed")) k.addsShipSpeed = a->asBool();
        k.sound = oneOf(e["sound"], kSounds);
        if (auto h = e.find("hurtSource")) k.hurt = oneOf(*h, kHurts);
        // The array index is the bullet type's number, and parseWeaponTable depends on that when
        // it indexes kinds by bulletType.
        d.kinds[index] = k;
    }
    // Numbers out of range and repeats are already refused, so only gaps remain. With four kinds
    // and rows 0, 1 and 3, this would fail naming 2.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i])
            list.fail("no settings for the bullet kind number " + std::to_string(i));
    return d;
}

ShipData parseShipData(const sd::JsonReader& root) {
    ShipData d;
    ShipTuning& t = d.tuning;
    t.HP = root["HP"].asPositiveFloat();
    t.maxHP = root["maxHP"].asPositiveFloat();
    // Equal values pass: HP 100 with maxHP 100 is accepted, while 120 with 100 fails on the HP
    // key.
    if (t.HP > t.maxHP) root["HP"].fail("more than maxHP");
    t.speed = root["speed"].asPositiveFloat();
    t.maxSpeed = root["maxSpeed"].asPositiveFloat();
    t.initMaxSpped = root["initMaxSpped"].asPositiveFloat();
    t.maxAcceleration = root["maxAcceleration"].asPositiveFloat();

    const sd::JsonReader table = root["lv_needExp"];
    table.expectArray();
    if (table.size() == 0) table.fail("the experience table needs at least one level");
    for (const sd::JsonReader& e : table.elements()) {
        // File order is kept, so an entry's position in the table is what ties it to a level.
        const int v = e.asInt();
        if (v < 0) e.fail("expected an integer of 0 or more");
        t.lv_needExp.push_back(v);
    }
    t.expPastTable = root["expPastTable"].asNonNegativeFloat();

    const sd::JsonReader dash = root["dash"];
    t.dash.speed = dash["speed"].asPositiveFloat();
    t.dash.initMaxSpped = dash["initMaxSpped"].asPositiveFloat();
    t.dash.seconds = dash["seconds"].asPositiveFloat();
    t.dash.trailDuration = dash["trailDuration"].asPositiveFloat();
    t.dash.trailLifetime = dash["trailLifetime"].asPositiveFloat();
    t.dash.afterimageDelay = dash["afterimageDelay"].asNonNegativeFloat();
    t.dash.afterimageSpeed = dash["afterimageSpeed"].asNonNegativeFloat();

    t.xianzhiRate = root["xianzhiRate"].asPositiveFloat();
    t.refreshSeconds = root["refreshSeconds"].asPositiveFloat();
    const sd::JsonReader factors = root["moudleHPFactors"];
    factors.expectArray();
    if (factors.size() != 2) factors.fail("expected the factors of slot 1 and slot 2");
    t.moudleHPFactors = {factors[0].asNonNegativeFloat(), factors[1].asNonNegativeFloat()};

    t.slowMaxSpeed = root["slowMaxSpeed"].asPositiveFloat();
    t.walkMaxSpeed = root["walkMaxSpeed"].asPositiveFloat();
    const sd::JsonReader star = root["starRange"];
    t.starAcceleration = star["acceleration"].asPositiveFloat();
    t.starExitAcceleration = star["exitAcceleration"].asPositiveFloat();

    const sd::JsonReader sizes = root["sizes"];
    t.bigScale = sizes["bigScale"].asPositiveFloat();
    const sd::JsonReader small = sizes["smallScale"];
    small.expectArray();
    // Stricter than readVec, which would take [x, y] and set z to 0, leaving the small size flat
    // along z.
    if (small.size() != 3) small.fail("expected [x, y, z]");
    t.smallScale = readVec(small);
    t.resizeSeconds = sizes["resizeSeconds"].asPositiveFloat();
    t.restShrink = sizes["restShrink"].asNonNegativeFloat();
    t.restSeconds = sizes["restSeconds"].asPositiveFloat();
    t.restBelowSpeed = sizes["restBelowSpeed"].asNonNegativeFloat();

    t.wrapInset = root["wrapInset"].asNonNegativeFloat();
    const sd::JsonReader blow = root["deathBlow"];
    t.deathBlowHP = blow["HP"].asPositiveFloat();
    t.deathBlowAggress = blow["aggress"].asInt();
    if (t.deathBlowAggress < 1) blow["aggress"].fail("expected an integer of 1 or more");

    const sd::JsonReader skins = root["skins"];
    skins.expectArray();
    if (skins.size() != 3) skins.fail("expected the three skins nomal, skin1, skin2");
    // Position in the list is the only link to a skin, so reordering the file changes which art a
    // skin gets.
    for (std::size_t i = 0; i < 3; ++i) d.skins[i] = skins[i].asString();

    const sd::JsonReader muzzles = root["muzzles"];
    d.muzzle = readVec(muzzles["子弹发射点"]);
    d.specialMuzzle = readVec(muzzles["特殊子弹发射点"]);
    d.tailMuzzle = readVec(muzzles["子弹发射点尾部"]);

    // The block is optional: without it ShipTuning's own values stand. When it is there, both keys
    // are read.
    if (auto shake = root.find("hitShake")) {
        t.hitShakeSeconds = (*shake)["seconds"].asNonNegativeFloat();
        t.hitShakeQuake = (*shake)["quake"].asNonNegativeFloat();
    }

    const sd::JsonReader tr = root["triggers"];
    d.shipRadius = tr["shipRadius"].asPositiveFloat();
    d.aimRange = tr["aimRange"].asPositiveFloat();
    d.bulletRadius = tr["bulletRadius"].asPositiveFloat();
    d.coinRadius = tr["coinRadius"].asPositiveFloat();
    d.hpDropRadius = tr["hpDropRadius"].asPositiveFloat();
    d.zuliJianceRadius = tr["zuliJianceRadius"].asPositiveFloat();

    const sd::JsonReader p = root["pickups"];
    d.coinSpeed = p["coinSpeed"].asPositiveFloat();
    // Spins go through asFloat, so zero and negative values are accepted, unlike the pickups'
    // speeds, which must be above 0.
    d.coinRotespeed = p["coinRotespeed"].asFloat();
    d.hpDropSpeed = p["hpDropSpeed"].asPositiveFloat();
    d.hpDropRotespeed = p["hpDropRotespeed"].asFloat();
    d.hpDropDelay = p["hpDropDelay"].asNonNegativeFloat();
    d.hpDropHeal = p["hpDropHeal"].asPositiveFloat();

    d.gearDistance = root["gear"]["distance"].asPositiveFloat();
    d.gearSpped = root["gear"]["spped"].asFloat();
    d.canyingSpeed = root["canying"]["speed"].asNonNegativeFloat();
    d.canyingLifetime = root["canying"]["lifetime"].asPositiveFloat();

    const sd::JsonReader trail = root["trail"];
    t.trailDuration = trail["duration"].asPositiveFloat();
    t.trailLifetime = trail["lifetime"].asPositiveFloat();
    d.trailRate = trail["rate"].asNonNegativeFloat();
    d.trailSize = trail["size"].asPositiveFloat();
    return d;
}

WeaponTable parseWeaponTable(const sd::JsonReader& root, const BulletData& bullets) {
    const sd::JsonReader list = root["weapons"];
    list.expectArray();
    std::vector<Weapon> weapons;
    for (const sd::JsonReader& e : list.elements()) {
        Weapon w;
        w.bulletType = parseBulletType(e["bulletType"], bullets);
        // The ship's volley would fly on the enemy bullets' layer, straight into the ship.
        if (bullets.kinds[static_cast<std::size_t>(w.bulletType)].side != BulletSide::ship)
            e["bulletType"].fail("an enemy's bullet kind (bullets.json \"side\"), not the ship's");
        for (const Weapon& other : weapons)
            if (other.bulletType == w.bulletType) e["bulletType"].fail("weapon listed twice");
        const sd::JsonReader volley = e["volley"];
        volley.expectArray();
        if (volley.size() == 0) volley.fail("a volley needs at least one bullet");
        // Each array element adds one shot, in file order, so three elements make a volley of
        // three. A shot without an offset keeps WeaponShot's default.
        for (const sd::JsonReader& b : volley.elements()) {
            WeaponShot shot;
            shot.muzzle = parseMuzzle(b["muzzle"]);
            if (auto o = b.find("offset")) shot.offset = readVec(*o);
            w.volley.push_back(shot);
        }
        // Leaving out an interval keeps Weapon's default; writing 0 is an error, not a way to turn
        // it off.
        if (auto i = e.find("autoInterval")) w.autoInterval = i->asPositiveFloat();
        if (auto c = e.find("cooldown")) w.cooldown = c->asPositiveFloat();
        if (auto l = e.find("log")) w.volleyLog = l->asString();
        if (auto l = e.find("autoLog")) w.autoLog = l->asString();
        weapons.push_back(std::move(w));
    }
    return WeaponTable(std::move(weapons));
}

const BulletData& bulletData() {
    // The static is filled on the first call, and the language keeps two threads from doing it at
    // once. If the parse throws, it stays uninitialized and the next call tries again. The
    // returned reference stays valid until statics are destroyed at exit.
    static const BulletData data = parseBulletData(loadData("bullets.json"));
    return data;
}

const WeaponTable& weaponTable() {
    // bulletData() is called inside this initializer, so the bullet kinds are ready whichever
    // accessor is used first, and an error in bullets.json can surface here.
    static const WeaponTable table = parseWeaponTable(loadData("weapons.json"), bulletData());
    return table;
}

const ShipData& shipData() {
    static const ShipData data = parseShipData(loadData("ship.json"));
    return data;
}

}  // namespace content
