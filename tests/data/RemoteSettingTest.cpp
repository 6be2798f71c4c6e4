/*
 * Tests how settings sent by the backend are asked for, kept and laid over the bundled ones. The
 * fixture writes a small bundle first, so a test can tell a bundled text from a remote one by its
 * value. A reply goes through keepReply into setting.txt, and applySaved later swaps its sections
 * into the GlobalSetting dictionary if the SaveKey::hasSetting flag is set. Two tests write
 * setting.txt themselves and call GlobalSetting::unload before each case, because the dictionary
 * outlives a case.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Dictionary.h"
#include "base/PropertyList.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/GlobalSetting.h"
#include "data/RemoteSetting.h"
#include "data/SaveKey.h"
#include "network/BackendRequest.h"

namespace {

using engine::Dictionary;

// A bundle from JSON text: objects become dictionaries, every leaf a text.
Dictionary* dictionaryOf(const nlohmann::ordered_json& node)
{
    Dictionary* result = Dictionary::create();
    for (const auto& [key, value] : node.items()) {
        if (value.is_object()) {
            result->setObject(dictionaryOf(value), key);
        } else {
            // get<std::string>() throws on a JSON number or boolean, so numbers in the bundle text
            // have to be quoted, as in "200".
            result->setObject(engine::String::create(value.get<std::string>()), key);
        }
    }
    return result;
}

// The tests lean on these values: lastUpdate comes back in the request URL, and "bundle" and
// "bundle question" show that a section was not replaced.
const char* kRemoteBundle = R"({
  "station": {"1": {"stationID": "1", "lineID": "1"}},
  "setting": {"lastUpdate": "20240601", "STAFF_UNLOCK_COST": "200", "ADMESSAGE1": "bundle",
              "STAFF_RANK_EMBLEM": "trainee_5,officer_15"},
  "quiz": {"1": {"quizID": "1", "title": "bundle question"}}
})";

class RemoteSettingTest : public testing::Test {
protected:
    RemoteSettingTest()
    {
        _bundle.writeBundle(
            engine::PropertyList::toXml(dictionaryOf(nlohmann::ordered_json::parse(kRemoteBundle))));
    }

    Dictionary* section(const char* name) { return GlobalSetting::globalSetting()->objectForKey<Dictionary>(name); }
    std::string settingValue(const char* key) { return section("setting")->valueForKey(key)->getText(); }
    std::string saved(const char* key) { return engine::UserDefaults::getInstance()->getStringForKey(key, ""); }

    BundleFixture _bundle{{}};
};

TEST_F(RemoteSettingTest, CheckIsDueOncePerUtcDay)
{
    const std::time_t noon = 20000 * 86400L + 43200;
    const struct {
        const char* stored;
        std::time_t now;
        bool isDue;
    } cases[] = {
        {"", noon, true},
        {"20000", noon, false},
        {"20000", 20000 * 86400L + 86399, false},
        {"20000", 20001 * 86400L, true},
        {"19999", noon, true},
    };
    for (const auto& c : cases) {
        engine::UserDefaults::getInstance()->setStringForKey(SaveKey::lastCheckVersion, c.stored);
        // The URL is empty when the stored day equals the day of now; otherwise the new day is
        // stored and the URL returned. With "20000" stored, second 86399 of that day is not yet
        // due, and one second later day 20001 is.
        const std::string url = RemoteSetting::dueRequestUrl(c.now, BackendRequest::currentSettingUrl());
        EXPECT_EQ(!url.empty(), c.isDue) << c.stored << " at " << c.now;
        if (!c.isDue) continue;
        EXPECT_EQ(url, "http://127.0.0.1:8737/qor_api/setting.php?n=0&lastupdate=20240601");
        // Stored and on disk before the request goes out.
        EXPECT_EQ(saved(SaveKey::lastCheckVersion), RemoteSetting::dayText(c.now));
        EXPECT_NE(_bundle.data().read("UserDefault.xml").find(RemoteSetting::dayText(c.now)), std::string::npos);
    }
}

TEST_F(RemoteSettingTest, OnlyASettingsObjectReplacesTheKeptReply)
{
    // A good reply goes in first, so that a refused one can be seen to leave the file as it was.
    const std::string good = R"({"quiz": {"7": {"quizID": "7", "title": "remote question"}}})";
    ASSERT_TRUE(RemoteSetting::keepReply(good));
    const struct {
        const char* name;
        // A std::string rather than a char pointer, because one reply holds a zero byte: cut there
        // it would be a valid object, so the bytes behind it must count.
        std::string reply;
    } rejected[] = {
        {"empty", ""},
        {"not JSON", "<html>502</html>"},
        {"brace but not JSON", "{oops"},
        {"zero byte after the object", std::string(R"({"setting": {"ADMESSAGE1": "a"}})") + '\0' + "junk"},
        {"no sections", R"({"code":"0"})"},
        {"setting not a dictionary", R"({"setting": "x"})"},
        {"setting with a nested value", R"({"setting": {"ADMESSAGE1": {"a": "b"}}})"},
        {"quiz entry not a dictionary", R"({"quiz": {"1": "question"}})"},
        {"too deep", std::string(5000, '[') + std::string(5000, ']')},
        {"deep inside an object", "{\"setting\": " + std::string(100, '[') + std::string(100, ']') + "}"},
        {"huge",
         R"({"setting": {"ADMESSAGE1": ")" + std::string(RemoteSetting::maxReplyBytes, 'x') + "\"}}"},
    };
    for (const auto& c : rejected) {
        EXPECT_FALSE(RemoteSetting::keepReply(c.reply)) << c.name;
        EXPECT_EQ(_bundle.data().read("setting.txt"), good) << c.name;
    }
    EXPECT_EQ(saved(SaveKey::hasSetting), "1");
}

TEST_F(RemoteSettingTest, KeptReplyReplacesWholeSectionsOfTheRightShape)
{
    const struct {
        const char* name;
        const char* reply;
        const char* hasSetting;
        const char* message;   // "ADMESSAGE1" after applying; "" when the section lost it
        const char* question;  // title of the first quiz entry
        int replaced;
    } cases[] = {
        {"both", R"({"setting": {"ADMESSAGE1": "remote"}, "quiz": {"9": {"title": "remote question"}}})", "1",
         "remote", "remote question", 2},
        {"quiz only", R"({"quiz": {"9": {"title": "remote question"}}})", "1", "bundle", "remote question", 1},
        {"setting replaces whole", R"({"setting": {"lastUpdate": "20250101"}})", "1", "", "bundle question", 1},
        {"not flagged", R"({"setting": {"ADMESSAGE1": "remote"}})", "", "bundle", "bundle question", 0},
        {"corrupt file", R"({"setting": {"ADMESSAGE1": "rem)", "1", "bundle", "bundle question", 0},
        {"wrong shapes", R"({"setting": ["remote"], "quiz": {"9": ["x"]}})", "1", "bundle", "bundle question", 0},
    };
    for (const auto& c : cases) {
        // Without this the sections swapped in by the case before would still be there, such as
        // the setting section that lost ADMESSAGE1.
        GlobalSetting::unload();
        // Written directly, not through keepReply, so that the cut-off and misshapen texts reach
        // applySaved.
        _bundle.data().write("setting.txt", c.reply);
        engine::UserDefaults::getInstance()->setStringForKey(SaveKey::hasSetting, c.hasSetting);
        EXPECT_EQ(RemoteSetting::applySaved(GlobalSetting::globalSetting()), c.replaced) << c.name;
        EXPECT_EQ(settingValue("ADMESSAGE1"), c.message) << c.name;
        // The bundled entry has the key "1" and the remote one "9", so the first key is looked up;
        // front() needs at least one entry.
        Dictionary* first = section("quiz")->objectForKey<Dictionary>(section("quiz")->allKeys().front());
        EXPECT_EQ(first->valueForKey("title")->getText(), c.question) << c.name;
    }
}

TEST_F(RemoteSettingTest, CostsAndStaffRanksAreMadeSafe)
{
    // A cost below zero becomes 0. In the emblem list an entry must be a name, one underscore and
    // a number: "broken", "officer_x", "_5" and "officer_20_3" are dropped, while the unknown name
    // in "admiral_40" turns into trainee and keeps its 40.
    const struct {
        const char* key;
        const char* remote;
        const char* applied;
    } cases[] = {
        {"STAFF_UNLOCK_COST", "-500", "0"},
        {"STATION_CAPACITY_UPGRADE_COST", "-1", "0"},
        {"STAFF_UPGRADE_COST", "150", "150"},
        {"STAFF_RANK_EMBLEM", "trainee_10,officer_20", "trainee_10,officer_20"},
        {"STAFF_RANK_EMBLEM", "trainee_10,broken,officer_x,_5,officer_20_3,officer_20", "trainee_10,officer_20"},
        {"STAFF_RANK_EMBLEM", "trainee_10,admiral_40", "trainee_10,trainee_40"},
        {"STAFF_RANK_EMBLEM", ",,", ""},
    };
    for (const auto& c : cases) {
        GlobalSetting::unload();
        // nlohmann reads a braced list of pairs that each start with a text as an object, so this
        // is {"setting": {key: value}}.
        nlohmann::ordered_json reply = {{"setting", {{c.key, c.remote}}}};
        _bundle.data().write("setting.txt", reply.dump());
        engine::UserDefaults::getInstance()->setStringForKey(SaveKey::hasSetting, "1");
        ASSERT_EQ(RemoteSetting::applySaved(GlobalSetting::globalSetting()), 1) << c.remote;
        EXPECT_EQ(settingValue(c.key), c.applied) << c.remote;
    }
}

}  // namespace
