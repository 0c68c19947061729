// The ship's and the bullets' designer data: the shipped files read, and every bad value is
// refused with the file and the key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/DataFiles.h"
#include "content/templates/ShipData.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/Sprite.h"

namespace {

using content::parseBulletData;
using content::parseShipData;

// Loads the shipped ship, bullet and weapon data, then hands the parsers documents with one fault
// each and checks the error. Faulty documents come from two places: kind, allKinds and withKinds
// write a small bullet table as text, while withRowKey and edited change one key of a shipped
// file. A faulty case passes only when a JsonError is thrown whose text contains the expected
// file, key path and reason. The row numbers in the expected paths follow the order of the shipped
// bullet table.
TEST(ShipDataTest, TheShippedFilesReadAndNameEveryKindOnce) {
    const content::BulletData& b = content::bulletData();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Row i must hold kind number i. The tests below rely on this when they expect a kind's
        // number as its row index in a message.
        EXPECT_EQ(static_cast<int>(b.kinds[static_cast<size_t>(i)].bulletType), i);
        EXPECT_GT(b.kinds[static_cast<size_t>(i)].runSpeed, 0.0f);
        for (int j = 0; j < i; ++j)  // nine kinds, nine looks
            EXPECT_NE(b.kinds[static_cast<size_t>(i)].sprite,
                      b.kinds[static_cast<size_t>(j)].sprite);
    }
    const content::ShipData& s = content::shipData();
    // An empty table would leave no level to reach, and starting hit points above the maximum are
    // refused by the parser too.
    EXPECT_FALSE(s.tuning.lv_needExp.empty());
    EXPECT_LE(s.tuning.HP, s.tuning.maxHP);
}

TEST(ShipDataTest, EveryPieceOfArtTheDataNamesLoads) {
    const content::BulletData& b = content::bulletData();
    // Collects the paths from the bullet table and the ship's skins, so art newly named there is
    // checked without a change here.
    std::vector<std::string> art = {b.autoActackSprite};
    for (const auto& k : b.kinds) art.push_back(k.sprite);
    for (const auto& s : content::shipData().skins) art.push_back(s);
    // These paths are listed by hand, so further art of this sort must be added here to be
    // checked.
    for (const char* extra :
         {"ship/coin.svg", "ship/hpdrop.svg", "ship/afterimage.svg", "ship/shield.svg",
          "ship/hat.svg", "ship/gear.svg", "ship/muzzle_flash.svg", "ship/spaceman.svg",
          "ship/ui_fire.svg", "ship/ui_dash.svg", "ship/ui_joystick_ring.svg",
          "ship/ui_joystick_knob.svg"})
        art.push_back(extra);
    for (const std::string& path : art) {
        SCOPED_TRACE(path);
        const sd::Sprite sprite = sd::Sprite::load(path);
        // A lower bound well above zero, so a picture that loads with no size, or next to none,
        // fails as well.
        EXPECT_GT(sprite.worldSize().x, 0.05f);
        EXPECT_GT(sprite.worldSize().y, 0.05f);
    }
}

// A document with one value replaced, and the message the reader must give.
struct BadCase {
    // Only labels the case in the test output.
    const char* what;
    std::string text;
    // Looked for anywhere in the error, so it may be just the file and key where the exact reason
    // does not matter.
    const char* message;
};

// The head holds the top-level keys in front of the rows, which lets a case replace "drag" and
// leave the rest of the document valid.
std::string withKinds(const std::string& kinds, const std::string& head = R"("drag": 0.1)") {
    return "{" + head + R"(, "autoActackSprite": "a.svg", "bulletTypeSprites": [)" + kinds + "]}";
}

// A row of the kind numbered `number` (by default the shipped file's number for that name).
std::string kind(const std::string& name, const std::string& extra = "", int number = -1) {
    // A negative number means "look it up": "emeny" gets 1 from the shipped table. A name that is
    // not there gets 0, so a case with an invented name should pass its own number or it will
    // share 0 with "player".
    if (number < 0) {
        const content::BulletKindData* k = content::bulletData().find(name);
        number = k ? static_cast<int>(k->bulletType) : 0;
    }
    // The extra text goes in just before the closing brace, so it must bring its own leading
    // comma, as in ', "destoryTime": 0'.
    return R"({"number": )" + std::to_string(number) + R"(, "bulletType": ")" + name +
           R"(", "sprite": "s.svg", "zoomSize": 1, "runSpeed": 5, "side": "ship",)"
           R"( "flight": "muzzle", "sound": "light")" +
           extra + "}";
}

// Gives a table with a row for each shipped kind, so the check for missing kinds passes. Only
// names and numbers come from the shipped file; the other values are the fixed ones in kind.
std::string allKinds(const std::string& replaceFirst = "") {
    std::string s;
    for (const content::BulletKindData& k : content::bulletData().kinds) {
        if (!s.empty()) s += ",";
        // The text is empty only before the first row, so the replacement takes the place of row 0
        // and the other rows stay as they are.
        s += (s.empty() && !replaceFirst.empty()) ? replaceFirst : kind(k.name);
    }
    return s;
}

TEST(ShipDataTest, BadBulletDataNamesTheFileAndTheKey) {
    // Each case keeps the rest of its row valid, so that just one rule can trip. The repeated name
    // comes with number 1 and the repeated number with another name, so the two checks cannot be
    // mistaken for each other. Several tables hold only one or two kinds and still expect the
    // row's own error, so rows must be checked before the search for missing kinds. That search
    // names the first gap: with only "player" present, it is number 1.
    const BadCase cases[] = {
        {"a name twice", withKinds(kind("player") + "," + kind("player", "", 1)),
         "bullets.json: bulletTypeSprites[1].bulletType: bullet kind listed twice"},
        {"a number twice", withKinds(kind("player") + "," + kind("emeny", "", 0)),
         "bullets.json: bulletTypeSprites[1].number: bullet kind number listed twice"},
        {"a number no kind has", withKinds(kind("player_laser", "", 9)),
         "bullets.json: bulletTypeSprites[0].number: expected a bullet kind number from 0 to 8"},
        {"no number",
         withKinds(R"({"bulletType": "player", "sprite": "s.svg", "zoomSize": 1, "runSpeed": 5})"),
         "bullets.json: bulletTypeSprites[0].number"},
        {"no name", withKinds(kind("", "", 0)),
         "bullets.json: bulletTypeSprites[0].bulletType: expected a name"},
        {"a kind missing", withKinds(kind("player")),
         "bullets.json: bulletTypeSprites: no settings for the bullet kind number 1"},
        {"a speed of the wrong type",
         withKinds(allKinds(R"({"number": 0, "bulletType": "player", "sprite": "s.svg",
                                "zoomSize": 1, "runSpeed": "fast"})")),
         "bullets.json: bulletTypeSprites[0].runSpeed: expected a number"},
        {"a zero lifetime", withKinds(allKinds(kind("player", R"(, "destoryTime": 0)"))),
         "bullets.json: bulletTypeSprites[0].destoryTime: expected a number above 0"},
        {"a short offset", withKinds(allKinds(kind("player", R"(, "createOffset": [1])"))),
         "bullets.json: bulletTypeSprites[0].createOffset: expected [x, y] or [x, y, z]"},
        {"no drag", withKinds(allKinds(), R"("dreg": 0.1)"), "bullets.json: drag"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // If this returns, the faulty text was accepted, and the next line records that as a
            // failure without stopping the other cases.
            parseBulletData(sd::JsonReader::parseText(c.text, "bullets.json"));
            ADD_FAILURE() << "accepted";
        } catch (const sd::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A lifetime left out is 1.5 s.
    const content::BulletData d =
        parseBulletData(sd::JsonReader::parseText(withKinds(allKinds()), "b"));
    // Row 0 comes from kind, which writes no lifetime, so the value can only be the parser's own
    // default.
    EXPECT_FLOAT_EQ(d.kinds[0].destoryTime, 1.5f);
}

// The shipped bullet table with one key of the row named `kind` set (or, without a value,
// left out).
sd::Json withRowKey(const std::string& kind, const std::string& key,
                    const std::optional<sd::Json>& value) {
    // Starts from the shipped document, so apart from the one change below the parser sees data it
    // accepts.
    sd::Json doc = content::loadData("bullets.json").json();
    sd::Json& rows = doc["bulletTypeSprites"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // If no row has this name the document stays as shipped. The parser then accepts it and
        // the case fails, so a misspelt kind does not go unnoticed.
        if (rows[i]["bulletType"].asString() != kind) continue;
        if (value)
            rows[i][key] = *value;
        else
            rows[i].erase(key);
    }
    return doc;
}

TEST(ShipDataTest, BadFlightFactsNameTheFileAndTheKey) {
    struct Edit {
        const char* what;
        const char* kind;
        const char* key;
        // Without a value the key is removed from the row, which tests a missing key rather than a
        // wrong one.
        std::optional<sd::Json> value;
        const char* message;
    };
    // The index in each message is the row of the kind named in the case, 6 for "player_rifle" for
    // instance. In most cases the value is missing or wrong by itself; in the last one "aims":
    // true is a valid value that is refused only because the row belongs to the enemy.
    const Edit edits[] = {
        {"no side", "player", "side", std::nullopt, "bullets.json: bulletTypeSprites[0].side"},
        {"a side nobody is", "emeny", "side", sd::Json("both"),
         "bullets.json: bulletTypeSprites[1].side: unknown value \"both\" (ship, enemy)"},
        {"no flight", "player_rifle", "flight", std::nullopt,
         "bullets.json: bulletTypeSprites[6].flight"},
        {"an unknown flight", "player_weidan", "flight", sd::Json("sideways"),
         "bullets.json: bulletTypeSprites[4].flight: unknown value \"sideways\" (muzzle, "
         "muzzlePlusOffset, muzzleTimesOffsetX)"},
        {"no sound", "player_big", "sound", std::nullopt,
         "bullets.json: bulletTypeSprites[8].sound"},
        {"an unknown sound", "player_bobo", "sound", sd::Json("boom"),
         "bullets.json: bulletTypeSprites[7].sound: unknown value \"boom\" (light, scatter, "
         "wave, heavy, enemy)"},
        {"a sound that is not a name", "player_bobo", "sound", sd::Json(3),
         "bullets.json: bulletTypeSprites[7].sound: expected a string"},
        {"aims as a word", "player", "aims", sd::Json("yes"),
         "bullets.json: bulletTypeSprites[0].aims: expected a boolean"},
        {"the ship's speed as a number", "player_sandan", "addsShipSpeed", sd::Json(1),
         "bullets.json: bulletTypeSprites[2].addsShipSpeed: expected a boolean"},
        {"a hit put down to nothing a bullet is", "emeny", "hurtSource", sd::Json("laser"),
         "bullets.json: bulletTypeSprites[1].hurtSource: unknown value \"laser\" (enemyBullet, "
         "turretBullet)"},
        {"an enemy's bullet that aims", "emeny_paotai", "aims", sd::Json(true),
         "bullets.json: bulletTypeSprites[5].aims: an enemy's bullet cannot aim"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        try {
            parseBulletData(sd::JsonReader(withRowKey(e.kind, e.key, e.value), "bullets.json"));
            ADD_FAILURE() << "accepted";
        } catch (const sd::JsonError& err) {
            // Unknown values must be answered with the list of allowed ones, so a new side,
            // flight, sound or hurt source also changes the texts expected above.
            EXPECT_NE(std::string(err.what()).find(e.message), std::string::npos) << err.what();
        }
    }
    // Left out, a kind neither aims nor takes the ship's speed.
    const content::BulletData d = parseBulletData(sd::JsonReader(
        withRowKey("player", "aims", std::nullopt), "bullets.json"));
    // The shipped "player" row has both flags on. Removing one must turn that one off and leave
    // the other on, so both are checked each time.
    EXPECT_FALSE(d.kinds[0].aims);
    EXPECT_TRUE(d.kinds[0].addsShipSpeed);
    const content::BulletData e = parseBulletData(sd::JsonReader(
        withRowKey("player", "addsShipSpeed", std::nullopt), "bullets.json"));
    EXPECT_TRUE(e.kinds[0].aims);
    EXPECT_FALSE(e.kinds[0].addsShipSpeed);
}

// `doc` with the member at a dotted path ("dash.seconds") replaced, or removed without a value.
sd::Json edited(sd::Json doc, const std::string& path, const std::optional<sd::Json>& value) {
    // The document was passed by value, so the changes made through this pointer stay in this copy
    // and the caller can use its original for the next case.
    sd::Json* node = &doc;
    std::string rest = path;
    // Steps down one member for each dot. For "dash.seconds" the node moves to "dash" and
    // "seconds" remains as the key to change; a path without a dot skips the loop and changes the
    // top level. Each part is taken as a member name, so the path cannot point into an array.
    for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        node = &(*node)[rest.substr(0, dot)];
        rest = rest.substr(dot + 1);
    }
    if (value)
        (*node)[rest] = *value;
    else
        node->erase(rest);
    return doc;
}

TEST(ShipDataTest, BadShipDataNamesTheFileAndTheKey) {
    // The shipped file with one key changed or left out.
    const sd::Json good = content::loadData("ship.json").json();
    struct Edit {
        const char* what;
        // A dotted path as edited takes it, such as "dash.seconds" for a member of the "dash"
        // object.
        const char* key;
        std::optional<sd::Json> value;
        const char* message;
    };
    // Covers missing keys, wrong types, wrong list lengths and values out of range. The hit-point
    // case relies on the shipped maxHP being below 99. In the experience table [3, 4.5] the first
    // entry is fine, so the message must point at index 1.
    const Edit edits[] = {
        {"an empty experience table", "lv_needExp", sd::Json::array(),
         "ship.json: lv_needExp: the experience table needs at least one level"},
        {"a level that is not a whole number", "lv_needExp", sd::Json::array({3, 4.5}),
         "ship.json: lv_needExp[1]: expected an integer"},
        {"two skins", "skins", sd::Json::array({"a.svg", "b.svg"}),
         "ship.json: skins: expected the three skins nomal, skin1, skin2"},
        {"more hit points than the maximum", "HP", sd::Json(99), "ship.json: HP: more than maxHP"},
        {"a negative acceleration", "maxAcceleration", sd::Json(-1),
         "ship.json: maxAcceleration: expected a number above 0"},
        {"no dash length", "dash.seconds", std::nullopt, "ship.json: dash.seconds"},
        {"a dash speed in words", "dash.initMaxSpped", sd::Json("fast"),
         "ship.json: dash.initMaxSpped: expected a number"},
        {"no gauge rate", "xianzhiRate", std::nullopt, "ship.json: xianzhiRate"},
        {"one module factor", "moudleHPFactors", sd::Json::array({5}),
         "ship.json: moudleHPFactors: expected the factors of slot 1 and slot 2"},
        {"a star exit of 0", "starRange.exitAcceleration", sd::Json(0),
         "ship.json: starRange.exitAcceleration: expected a number above 0"},
        {"a flat small scale", "sizes.smallScale", sd::Json::array({0.5, 0.5}),
         "ship.json: sizes.smallScale: expected [x, y, z]"},
        {"a fractional death-blow damage", "deathBlow.aggress", sd::Json(2.5),
         "ship.json: deathBlow.aggress: expected an integer"},
        {"a drop that heals nothing", "pickups.hpDropHeal", sd::Json(0),
         "ship.json: pickups.hpDropHeal: expected a number above 0"},
        {"no drop delay", "pickups.hpDropDelay", std::nullopt, "ship.json: pickups.hpDropDelay: missing"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        try {
            parseShipData(sd::JsonReader(edited(good, e.key, e.value), "ship.json"));
            ADD_FAILURE() << "accepted";
        } catch (const sd::JsonError& err) {
            EXPECT_NE(std::string(err.what()).find(e.message), std::string::npos) << err.what();
        }
    }
}

TEST(ShipDataTest, TheShippedWeaponTableFiresEveryPlayerKindAndNoEnemyKind) {
    // The seven kinds in the list and the two enemy kinds below make up the nine of the bullet
    // table, so a new kind has to be added to one side or the other.
    const WeaponTable& table = content::weaponTable();
    for (BulletType k : {BulletType::player, BulletType::player_sandan,
                         BulletType::player_chongfeng, BulletType::player_weidan,
                         BulletType::player_rifle, BulletType::player_bobo, BulletType::player_big})
        EXPECT_NE(table.find(k), nullptr) << static_cast<int>(k);
    // For a kind without a weapon, find returns null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(table.find(BulletType::emeny), nullptr);
    EXPECT_EQ(table.find(BulletType::emeny_paotai), nullptr);
}

TEST(ShipDataTest, BadWeaponTablesNameTheFileAndTheKey) {
    // Wraps the rows in the outer document, so a case spells out only its weapons.
    auto table = [](const std::string& weapons) { return R"({"weapons": [)" + weapons + "]}"; };
    // The faults are of two sorts: some lie in the weapon row itself, such as an empty volley, and
    // some show only against the bullet table, such as an unknown kind or one on the enemy's side.
    // For a weapon listed twice the second row is blamed, hence weapons[1].
    const BadCase cases[] = {
        {"no volley", table(R"({"bulletType": "player"})"), "weapons.json: weapons[0].volley"},
        {"a kind the bullet table lacks",
         table(R"({"bulletType": "player_laser", "volley": [{"muzzle": "子弹发射点"}]})"),
         "weapons.json: weapons[0].bulletType: unknown bullet kind \"player_laser\""},
        {"an empty volley", table(R"({"bulletType": "player", "volley": []})"),
         "weapons.json: weapons[0].volley: a volley needs at least one bullet"},
        {"an unknown muzzle", table(R"({"bulletType": "player", "volley": [{"muzzle": "机头"}]})"),
         "weapons.json: weapons[0].volley[0].muzzle: unknown muzzle \"机头\""},
        {"a weapon twice",
         table(R"({"bulletType": "player", "volley": [{"muzzle": "子弹发射点"}]},
                  {"bulletType": "player", "volley": [{"muzzle": "子弹发射点"}]})"),
         "weapons.json: weapons[1].bulletType: weapon listed twice"},
        {"an interval of 0",
         table(R"({"bulletType": "player", "volley": [{"muzzle": "子弹发射点"}], "autoInterval": 0})"),
         "weapons.json: weapons[0].autoInterval: expected a number above 0"},
        {"an enemy's kind", table(R"({"bulletType": "emeny", "volley": [{"muzzle": "子弹发射点"}]})"),
         "weapons.json: weapons[0].bulletType: an enemy's bullet kind (bullets.json \"side\"), not "
         "the ship's"},
        {"an offset of the wrong type",
         table(R"({"bulletType": "player", "volley": [{"muzzle": "子弹发射点", "offset": "left"}]})"),
         "weapons.json: weapons[0].volley[0].offset: expected an array"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The shipped bullet table is passed in because the parser resolves the kind names and
            // checks their side through it.
            content::parseWeaponTable(sd::JsonReader::parseText(c.text, "weapons.json"),
                                      content::bulletData());
            ADD_FAILURE() << "accepted";
        } catch (const sd::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The weapons name their kinds as the bullet table does: a kind renamed there is found by its
// new name and its number.
TEST(ShipDataTest, TheWeaponTableNamesKindsAsTheBulletTableDoes) {
    // Rebuilds the shipped list of kinds with one of them renamed, keeping the row order and the
    // numbers.
    std::string rows;
    for (const content::BulletKindData& k : content::bulletData().kinds) {
        if (!rows.empty()) rows += ",";
        const auto n = static_cast<int>(k.bulletType);
        // The number is passed along because "scatter" is not in the shipped table: kind would
        // look it up, find nothing and write 0, which "player" already has.
        rows += kind(k.bulletType == BulletType::player_sandan ? "scatter" : k.name, "", n);
    }
    const content::BulletData renamed =
        parseBulletData(sd::JsonReader::parseText(withKinds(rows), "bullets.json"));
    // The enum value still leads to the row by its number and gives the new name.
    EXPECT_EQ(renamed.name(BulletType::player_sandan), "scatter");
    const WeaponTable table = content::parseWeaponTable(
        sd::JsonReader::parseText(
            R"({"weapons": [{"bulletType": "scatter", "volley": [{"muzzle": "子弹发射点"}]}]})",
            "weapons.json"),
        renamed);
    // The weapon was listed as "scatter" but is found under the enum value, so the name served
    // only to look up the number.
    EXPECT_NE(table.find(BulletType::player_sandan), nullptr);
    // The old name must now be refused, which shows that names are resolved through the table
    // passed in and not through a fixed list in the code.
    EXPECT_THROW(content::parseWeaponTable(
                     sd::JsonReader::parseText(
                         R"({"weapons": [{"bulletType": "player_sandan", "volley": [{"muzzle": "子弹发射点"}]}]})",
                         "weapons.json"),
                     renamed),
                 sd::JsonError);
}

}  // namespace
