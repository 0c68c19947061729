// JSON values, text, the path-carrying reader and record mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonCodec.h"
#include "engine/platform/JsonReader.h"

using namespace sd;

namespace {

// The numeric values are what the texts carry: skin2 is written as 2 and a 1 is read back as
// skin1, so renumbering changes both directions.
enum class Skin { nomal = 0, skin1 = 1, skin2 = 2 };

// Two orders matter here. The macro list fixes the order of the keys in the text, while the
// declaration order fixes which value each position of a braced initialiser fills. Reordering
// either one breaks the writing test below.
struct Module {
    std::vector<int> lv_conin;
    int lv = 0;
    int moudleType = 0;
    double needUpLvCoin = 0;
    std::string content;
    bool isInstall = false;
    SD_JSON_FIELDS(lv_conin, lv, moudleType, needUpLvCoin, content, isInstall)
};

// A list of records inside a record, which gives errors a path with a key, an index and another
// key, such as moudles[1].lv.
struct ModuleList {
    std::vector<Module> moudles;
    SD_JSON_FIELDS(moudles)
};

// Gathers the kinds with rules of their own: an enum, an optional, a float and a 64-bit integer.
// The one jsonFields list serves both writing and reading, so a field left out of it would be
// neither saved nor restored.
struct Profile {
    std::string qiandaoDate;
    bool normalSkin = true;
    Skin useSkin = Skin::nomal;
    double moudleSpeed = 0;
    // Without a value it is written as an empty string, not as null and not left out.
    std::optional<std::string> playerName;
    float ratio = 0.1f;
    std::int64_t big = 0;
    // Written by hand: the key differs from the field.
    template <class V>
    void jsonFields(V& v) {
        v("qiandaoDate", qiandaoDate);
        v("normalSkin", normalSkin);
        v("useSkin", useSkin);
        v("moudleSpeed", moudleSpeed);
        v("playerName", playerName);
        v("ratio", ratio);
        v("big", big);
    }
};

// Turns a thrown JsonError into its message so that a test can compare the whole text. When
// nothing is thrown the fixed "(no error)" makes the comparison fail visibly, and an exception of
// another type passes through to the test framework.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Json, RecordsWriteCompactWithKeysInDeclarationOrder) {
    Profile p;
    p.qiandaoDate = "2024-05-01";
    p.useSkin = Skin::skin2;
    p.moudleSpeed = 0.30000000000000004;  // 3 × 0.1 as the game adds it up
    // Larger than the 32-bit maximum of 2147483647, so a narrowing step on the way to the text
    // would show.
    p.big = 5000000000;
    EXPECT_EQ(toJsonText(p),
              R"({"qiandaoDate":"2024-05-01","normalSkin":true,"useSkin":2,)"
              R"("moudleSpeed":0.30000000000000004,"playerName":"","ratio":0.1,"big":5000000000})");

    ModuleList list;
    // Filled by position: lv_conin {100, 200}, lv 1, moudleType 2, needUpLvCoin 0.0, then content
    // and isInstall. The double is expected as 0.0 and the ints without a fraction.
    list.moudles.push_back({{100, 200}, 1, 2, 0.0, "速度+0.1", true});
    EXPECT_EQ(toJsonText(list),
              R"({"moudles":[{"lv_conin":[100,200],"lv":1,"moudleType":2,"needUpLvCoin":0.0,)"
              R"("content":"速度+0.1","isInstall":true}]})");
    EXPECT_EQ(toJsonText(std::vector<int>{3, 1}), "[3,1]");
}

TEST(Json, NumbersKeepTheirKindInText) {
    struct Case {
        Json value;
        const char* text;
    };
    // A finite double keeps a fraction or an exponent in its text, so 3.0 does not turn into the
    // integer 3 when read again. NaN and infinity have no JSON form and become null.
    const Case cases[] = {
        {Json(0), "0"},
        {Json(-42), "-42"},
        {Json(0.0), "0.0"},
        {Json(3.0), "3.0"},
        {Json(-0.5), "-0.5"},
        {Json(0.1), "0.1"},
        {Json(123456789.0), "123456789.0"},
        {Json(1e20), "1e+20"},
        {Json(1.5e-7), "1.5e-07"},
        {Json(std::nan("")), "null"},
        {Json(INFINITY), "null"},
        {Json(INT64_MIN), "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.dump(), c.text);
    // The shortest form reads back as the same double.
    for (double d : {1.0 / 3.0, 2.0 / 3.0 * 1e-300, 6.02214076e23, 0.1 + 0.2}) {
        // 0.1 + 0.2 needs all the digits of 0.30000000000000004, because 0.3 would read back as a
        // different double. The check is therefore exact equality, without a tolerance.
        Json back = Json::parse(Json(d).dump());
        EXPECT_TRUE(back.isFloat());
        EXPECT_EQ(back.asDouble(), d);
    }
}

TEST(Json, ParsesEveryKindAndWritesTheSameTextBack) {
    // These texts are already in the form the writer produces, so each one is both the input and
    // the expected output. They cover the sign of -0.0, both ends of the 64-bit range, a control
    // character that stays escaped and Chinese keys that stay plain UTF-8.
    const char* texts[] = {
        "null",
        "true",
        "[]",
        "{}",
        R"({"a":[1,2.5,"x",null,false,{"b":{}}],"c":-0.0})",
        R"("tab\tquote\"slash\\nl\nctl\u0001")",
        R"({"名字":"宇航员","score":120})",
        "[9223372036854775807,-9223372036854775808]",
    };
    for (const char* t : texts) EXPECT_EQ(Json::parse(t).dump(), t) << t;

    // Whitespace, escapes and a byte order mark are read, and written canonically.
    EXPECT_EQ(Json::parse("\xEF\xBB\xBF { \"a\" : [ 1 , 2 ] ,\r\n\t\"b\":\"\\/\\u00e9\" } ").dump(),
              R"({"a":[1,2],"b":"/é"})");
    // The two escapes are halves of one character: 0x10000 + (0x3D << 10) + 0x280 gives U+1F680,
    // which takes four bytes in UTF-8.
    EXPECT_EQ(Json::parse(R"("\ud83d\ude80")").asString(), "\xF0\x9F\x9A\x80");
    // Beyond 64 bits an integer becomes a float; a tiny exponent underflows to zero.
    EXPECT_TRUE(Json::parse("9223372036854775808").isFloat());
    // The smallest positive double is about 4.9e-324. Underflow is accepted, unlike overflow:
    // 1e999 is an error in the next test.
    EXPECT_EQ(Json::parse("1e-400").asDouble(), 0.0);
}

TEST(Json, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* message;
    };
    // Columns start at 1 and count characters, not bytes: in {"名字" 1} the 1 is the seventh
    // character although each Chinese one takes three bytes. Text that ends too soon is reported
    // one past its last character, so "abc without its closing quote gives column 5. An
    // out-of-range number or a bad surrogate is reported where it starts.
    const Case cases[] = {
        {"", 1, 1, "unexpected end of text"},
        {"{\"a\":1,}", 1, 8, "expected a string key"},
        {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 3, "expected ',' or '}'"},
        {"[1 2]", 1, 4, "expected ',' or ']'"},
        {"{\"名字\" 1}", 1, 7, "expected ':'"},
        {"\"abc", 1, 5, "unterminated string"},
        {"\"a\nb\"", 1, 3, "control character in string"},
        {"01", 1, 2, "unexpected text after the value"},
        {"-", 1, 2, "invalid number"},
        {"1.", 1, 3, "invalid number"},
        {"1e999", 1, 1, "number out of range"},
        {"tru", 1, 1, "unexpected character"},
        {"\"\\x\"", 1, 3, "invalid escape"},
        {"\"\\ud800\"", 1, 2, "lone surrogate"},
        {"\"\\udc00x\"", 1, 2, "lone surrogate"},
        {"\"\xC3\"", 1, 2, "invalid UTF-8"},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},      // overlong '/'
        {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},  // an encoded surrogate
        {"\"\xFF\"", 1, 2, "invalid UTF-8"},
        {"[1] [2]", 1, 5, "unexpected text after the value"},
    };
    for (const Case& c : cases) {
        try {
            Json::parse(c.text);
            // Without this a text that parses by mistake would skip the catch block and its row
            // would pass unnoticed.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.column(), c.column) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // tryParse returns a failed result where parse would throw.
    EXPECT_FALSE(Json::tryParse("{").ok());
    EXPECT_TRUE(Json::tryParse("{}").ok());
}

TEST(Json, DeepNestingIsRefusedNotACrash) {
    // A parser that recursed once per bracket with no limit could exhaust the stack here, which no
    // catch block can handle. The limit turns that into an ordinary JsonError.
    std::string deep(100000, '[');
    EXPECT_NE(errorOf([&] { Json::parse(deep); }).find("nesting too deep"), std::string::npos);
    // The limit is inclusive: exactly MaxDepth open arrays still parse.
    std::string ok(Json::MaxDepth, '[');
    ok += std::string(Json::MaxDepth, ']');
    EXPECT_NO_THROW(Json::parse(ok));
}

TEST(Json, ObjectsKeepInsertionOrderAndReplaceInPlace) {
    Json o;
    o["z"] = 1;
    o["a"] = 2;
    o.set("m", Json::array({1, "two"}));
    o.set("z", 9);  // replaced where it stands
    EXPECT_EQ(o.dump(), R"({"z":9,"a":2,"m":[1,"two"]})");
    // The result tells whether the key was there, so the second call returns false and changes
    // nothing.
    EXPECT_TRUE(o.erase("a"));
    EXPECT_FALSE(o.erase("a"));
    EXPECT_EQ(o.dump(), R"({"z":9,"m":[1,"two"]})");
    // A repeated key in a text keeps its first place and its last value.
    EXPECT_EQ(Json::parse(R"({"a":1,"b":2,"a":3})").dump(), R"({"a":3,"b":2})");
    EXPECT_EQ(o.dumpPretty(), "{\n  \"z\": 9,\n  \"m\": [\n    1,\n    \"two\"\n  ]\n}");
    EXPECT_EQ(Json::object().dumpPretty(), "{}");
    EXPECT_THROW(o.at("nope"), JsonError);
    // Values are not converted between kinds, with one exception: an integer may be read as a
    // double. 7.5 is refused as an integer instead of being cut to 7.
    EXPECT_THROW(o["z"].asString(), JsonError);
    EXPECT_EQ(Json(7).asDouble(), 7.0);
    EXPECT_THROW(Json(7.5).asInt(), JsonError);
}

TEST(JsonReader, ErrorsNameTheFileAndTheKeyPath) {
    JsonReader root = JsonReader::parseText(
        R"({"maveinfoList":[{},{},{},{"maxEnemyNum":2.5,"name":7}],"flag":1})", "waves.json");
    // The reader for the element remembers how it was reached, and the keys looked up from it
    // below extend that path in their errors.
    auto wave = root["maveinfoList"][3];
    EXPECT_EQ(wave.path(), "maveinfoList[3]");
    EXPECT_EQ(errorOf([&] { wave["maxEnemyNum"].asInt(); }),
              "waves.json: maveinfoList[3].maxEnemyNum: expected an integer");
    EXPECT_EQ(errorOf([&] { wave["name"].asString(); }),
              "waves.json: maveinfoList[3].name: expected a string");
    EXPECT_EQ(errorOf([&] { wave["speed"]; }), "waves.json: maveinfoList[3].speed: missing");
    EXPECT_EQ(errorOf([&] { root["maveinfoList"][9]; }),
              "waves.json: maveinfoList[9]: missing (the array has 4 elements)");
    // The value is 1, and a number is not taken as true.
    EXPECT_EQ(errorOf([&] { root["flag"].asBool(); }), "waves.json: flag: expected a boolean");
    EXPECT_EQ(errorOf([&] { root["flag"]["x"]; }), "waves.json: flag: expected an object");
    // A syntax error has no key path yet, so the file name is followed by the position instead:
    // the text is three characters long and ends at column 4.
    EXPECT_EQ(errorOf([&] { JsonReader::parseText("[1,", "waves.json"); }),
              "waves.json: line 1, column 4: unexpected end of text");
    // find is the way to ask for an optional key: it returns an empty result where [] throws
    // "missing".
    EXPECT_FALSE(root.find("absent").has_value());
    EXPECT_EQ(root["maveinfoList"].elements().size(), 4u);
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"maveinfoList", "flag"}));
}

TEST(JsonReader, ReadsFilesAndNamesUnreadableOnes) {
    auto dir = std::filesystem::temp_directory_path() / "sd_json_reader_test";
    std::filesystem::create_directories(dir);
    auto file = dir / "enemies.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // parseFile opens the file.
    std::ofstream(file) << "{\"hp\": 10,\n \"speed\": \"fast\"}";
    JsonReader r = JsonReader::parseFile(file.string(), "enemies.json");
    EXPECT_EQ(r["hp"].asInt(), 10);
    EXPECT_EQ(errorOf([&] { r["speed"].asFloat(); }), "enemies.json: speed: expected a number");
    // With no display name given, the path itself is used in the error.
    EXPECT_EQ(errorOf([&] { JsonReader::parseFile((dir / "none.json").string()); }),
              (dir / "none.json").string() + ": cannot read the file");
    std::filesystem::remove_all(dir);
}

TEST(JsonCodec, ReadingKeepsDefaultsAndAcceptsIntegersForFloats) {
    Profile p;
    p.qiandaoDate = "keep";
    // Reading changes just the fields whose keys are present and not null. A key the record does
    // not list is skipped, and the integers 2 and 3 are accepted for a double and a float.
    fromJsonText(R"({"useSkin":1,"moudleSpeed":2,"unknownKey":[1],"playerName":null,)"
                 R"("ratio":3,"normalSkin":null})",
                 p, "GameData");
    EXPECT_EQ(p.qiandaoDate, "keep");  // missing key
    EXPECT_TRUE(p.normalSkin);         // null counts as missing
    EXPECT_EQ(p.useSkin, Skin::skin1);
    EXPECT_EQ(p.moudleSpeed, 2.0);
    EXPECT_EQ(p.ratio, 3.0f);
    EXPECT_FALSE(p.playerName.has_value());

    Profile back;
    fromJsonText(toJsonText(p), back);
    // The texts are compared, not the fields: an empty optional and an empty string are both
    // written as "", so the text cannot tell them apart.
    EXPECT_EQ(toJsonText(back), toJsonText(p));
}

TEST(JsonCodec, WrongTypesAndRangesNameTheKey) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The name passed in stands where a file name would. 2147483648 is one above the int maximum
    // and is refused, not wrapped. In the last row the root itself is wrong, so there is no path
    // between the name and the message.
    const Case cases[] = {
        {R"({"moudles":[{"lv":1},{"lv":1.5}]})", "ModuleList: moudles[1].lv: expected an integer"},
        {R"({"moudles":[{"lv":2147483648}]})", "ModuleList: moudles[0].lv: integer out of range"},
        {R"({"moudles":[{"lv_conin":[1,"2"]}]})",
         "ModuleList: moudles[0].lv_conin[1]: expected an integer"},
        {R"({"moudles":[{"isInstall":1}]})",
         "ModuleList: moudles[0].isInstall: expected a boolean"},
        {R"({"moudles":[{"content":5}]})", "ModuleList: moudles[0].content: expected a string"},
        {R"({"moudles":[{"needUpLvCoin":"1"}]})",
         "ModuleList: moudles[0].needUpLvCoin: expected a number"},
        {R"({"moudles":{}})", "ModuleList: moudles: expected an array"},
        {R"({"moudles":[3]})", "ModuleList: moudles[0]: expected an object"},
        {R"([])", "ModuleList: expected an object"},
    };
    for (const Case& c : cases) {
        // A new list for each row, so nothing read before an earlier error can carry over.
        ModuleList list;
        EXPECT_EQ(errorOf([&] { fromJsonText(c.text, list, "ModuleList"); }), c.error);
    }
}

TEST(Json, FloatsAndWideIntegersKeepTheirMeaning) {
    EXPECT_EQ(Json(0.1f).dump(), "0.1");
    // The shortest digits that identify the float are written. Widening it to double first would
    // give about 0.3333333432674408.
    EXPECT_EQ(Json(1.0f / 3.0f).dump(), "0.33333334");
    EXPECT_EQ(Json(2.0f).dump(), "2.0");
    // 18446744073709551615 does not fit a signed 64-bit integer, so it is held as a double, whose
    // nearest value is 2^64, one higher. 42 fits and stays an integer.
    EXPECT_EQ(Json(UINT64_MAX).dump(), "18446744073709551616.0");
    EXPECT_EQ(Json(std::uint64_t{42}).dump(), "42");
}

TEST(JsonParse, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValueInSmallAndLargeObjects) {
    // The counts sit on both sides of 16 and go up to 500, so the rule is checked for small and
    // large objects. At least three keys are needed because k2 is read below.
    for (int keys : {3, 15, 16, 17, 500}) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // The repeats come in reverse order and with other types, so a changed position or a kept
        // old value would show. Only z is new: three keys give a size of four.
        text += "\"k1\":\"again\",\"k0\":true,\"z\":null}";
        sd::Json j = sd::Json::parse(text);
        ASSERT_EQ(j.size(), static_cast<std::size_t>(keys + 1)) << keys;
        EXPECT_EQ(j.keyAt(0), "k0");
        EXPECT_EQ(j.keyAt(1), "k1");
        EXPECT_TRUE(j.at("k0").asBool()) << keys;
        EXPECT_EQ(j.at("k1").asString(), "again") << keys;
        EXPECT_EQ(j.at("k2").asInt(), 2) << keys;
        EXPECT_EQ(j.keyAt(j.size() - 1), "z");
    }
}

namespace {

// Keys nobody read: a designer's typo is reported with the file and the key's path; what was
// looked up in any way (member, find, has, keys, inside arrays) is known; "comment" is a note.
TEST(JsonReaderUnknownKeys, KeysNoReaderLookedUpAreListedWithTheirPaths) {
    const sd::JsonReader root = sd::JsonReader::parseText(
        R"({"comment": "notes", "drag": 0.1, "dragg": 2, "maybe": 1, "has": true,
            "kinds": [{"speed": 3, "sped": 4}, {"speed": 5}],
            "table": {"a": 1, "b": {"deep": 1}}, "unread": {"inner": 1}})",
        "bullets.json");
    (void)root["drag"].asFloat();
    (void)root.find("maybe");
    (void)root.has("has");
    // This marks kinds and the speed of each element as read, which leaves sped in the first
    // element.
    for (const sd::JsonReader& k : root["kinds"].elements()) (void)k["speed"].asInt();
    (void)root["table"].keys();  // a map read as a whole: its members are known
    // keys() made b known but not what is inside it, so deep is listed. Nothing looked up unread,
    // so it is listed once by itself without its inner key.
    EXPECT_EQ(root.unknownKeys(),
              (std::vector<std::string>{"dragg", "kinds[0].sped", "table.b.deep", "unread"}));
    // Readers copied from one another share what was read.
    const sd::JsonReader again = root;
    (void)again["dragg"];
    EXPECT_EQ(root.unknownKeys().front(), "kinds[0].sped");

    sd::LogCapture log;
    // Returns the number of keys warned about: the four above less dragg, which was looked up
    // through the copy.
    EXPECT_EQ(root.warnUnknownKeys(), 3);
    EXPECT_TRUE(log.contains("bullets.json: kinds[0].sped: unknown key (ignored)"));
    EXPECT_TRUE(log.contains("bullets.json: unread: unknown key (ignored)"));
}

}  // namespace
