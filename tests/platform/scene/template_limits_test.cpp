// Limits of documents that could otherwise crash the game: deep nesting and huge values, and
// where the resource loader looks.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Deep values are built by moves only: copying one recurses as deep as it nests.
json Wrap(json inner, bool asObject) {
    // Gives [inner], or {"name":"N","children":[inner]} when asObject is set. The caller's value
    // is moved in and left empty of its content.
    json outer = json::array();
    outer.push_back(std::move(inner));
    if (!asObject) return outer;
    json node = json::object();
    node["name"] = "N";
    node["children"] = std::move(outer);
    return node;
}

// Yields levels + 1 objects in one chain, since the leaf is an object as well.
json NestedObjects(int levels) {
    json node = json::object();
    node["name"] = "Leaf";
    for (int i = 0; i < levels; ++i) node = Wrap(std::move(node), true);
    return node;
}

// The quotes are part of what the tests look for: with the closing one, a folder is not matched by
// a longer path that merely begins with it.
std::string Quoted(const fs::path& path) {
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

// Each level adds an object and an array, so the JSON nests 2 * levels + 1 deep while the objects
// nest only levels + 1 deep.
std::string NestedText(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name":"N","children":[)";
    text += R"({"name":"Leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(TemplateLimits, DeepNestingIsRefusedWithAMessage) {
    test::ScratchResources res;
    // Two limits apply at two stages. Deep exceeds 256 JSON levels and fails on loading. Tall has
    // 2 * 100 + 1 = 201 JSON levels, so it loads, but its 101 nested objects exceed 64 and it
    // fails on building. Fine, with 81 levels and 41 objects, passes both.
    res.dir.Write("Prefabs/Deep.json", NestedText(16000));
    res.dir.Write("Prefabs/Tall.json", NestedText(100));
    res.dir.Write("Prefabs/Fine.json", NestedText(40));

    std::string err;
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Deep", &err), nullptr);
    EXPECT_NE(err.find("deeper than 256 levels"), std::string::npos) << err;
    EXPECT_NE(err.find("Prefabs/Deep"), std::string::npos) << err;

    err.clear();
    auto tall = Resources::LoadTemplate("Prefabs/Tall", &err);
    ASSERT_TRUE(tall) << err;
    EXPECT_EQ(BuildTemplate(*tall, &err), nullptr);
    EXPECT_NE(err.find("objects nest deeper than 64 levels"), std::string::npos) << err;
    EXPECT_NE(err.find("Prefabs/Tall"), std::string::npos) << err;

    auto fine = Resources::LoadTemplate("Prefabs/Fine", &err);
    ASSERT_TRUE(fine) << err;
    EXPECT_NE(BuildTemplate(*fine, &err), nullptr) << err;

    // Documents built in memory meet the same limit, as a scene too.
    err.clear();
    // A document made in memory never meets the loader's limit, so BuildTemplate has to stop by
    // itself before its recursion gets too deep.
    EXPECT_EQ(BuildTemplate(Template{"Prefabs/InMemory", NestedObjects(16000)}, &err), nullptr);
    EXPECT_NE(err.find("deeper than 64"), std::string::npos) << err;
    err.clear();
    json scene = json::object();
    // A scene keeps its roots in a list, so the chain is wrapped in a bare array here.
    scene["objects"] = Wrap(NestedObjects(16000), false);
    EXPECT_TRUE(BuildScene(Template{"Scenes/InMemory", std::move(scene)}, &err).empty());
    EXPECT_NE(err.find("deeper than 64"), std::string::npos) << err;
}

TEST(TemplateLimits, ABadValueIsQuotedShort) {
    // Factories instead of values: a vector filled from an initializer list copies its elements,
    // and copying the nested value would recurse 16000 deep.
    const std::vector<std::pair<const char*, std::function<json()>>> cases = {
        {"deeply nested",
         [] {
             json value = 1;
             for (int i = 0; i < 16000; ++i) value = Wrap(std::move(value), false);
             return value;
         }},
        {"long text", [] { return json(std::string(100000, 'x')); }},
        {"long list", [] { return json(std::vector<int>(100000, 7)); }},
        {"invalid UTF-8", [] { return json(std::string(200, '\xff')); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        std::string err;
        json doc = json::object();
        doc["name"] = "R";
        doc["position"] = make();
        EXPECT_EQ(BuildTemplate(Template{"Prefabs/BadValue", std::move(doc)}, &err), nullptr);
        EXPECT_NE(err.find("field 'position': expected [x, y]"), std::string::npos) << err;
        // The message has to stay short although the values run to 100000 characters or elements.
        // Quoting must also cope with invalid UTF-8, on which the library's own dump throws by
        // default.
        EXPECT_LT(err.size(), 300u) << err;
    }
    // Small values are quoted whole, with a space after each colon and comma, unlike the compact
    // form of dump.
    EXPECT_EQ(FieldContext::Quote(json::parse(R"({"a":[1,2],"b":"c"})")),
              R"({"a": [1, 2], "b": "c"})");
}

TEST(ResourceLocation, AMissingSceneSaysWhereItLooked) {
    Engine engine;
    std::string err;
    EXPECT_FALSE(engine.LoadSceneNow("NoSuchScene", &err));
    EXPECT_NE(err.find("Scenes/NoSuchScene.json"), std::string::npos) << err;
    for (const fs::path& root : Resources::Roots())
        EXPECT_NE(err.find(Quoted(root)), std::string::npos) << err;
    EXPECT_NE(err.find("--resources"), std::string::npos) << err;
}

TEST(ResourceLocation, AnExplicitFolderWinsAndAWrongOneIsNamed) {
    // The roots are static and outlast this test. They are handed back to SetRoots at the end so
    // that later lookups do not use the temporary folder.
    const auto saved = Resources::Roots();
    test::TempDir mine;
    mine.Write("Scenes/Mine.json", R"({"objects":[{"name":"FromMine"}]})");
    std::string err;
    ASSERT_TRUE(Resources::Locate(mine.path(), &err)) << err;
    EXPECT_EQ(Resources::Roots().back(), mine.path());
    Engine engine;
    EXPECT_TRUE(engine.LoadSceneNow("Mine", &err)) << err;
    EXPECT_NE(engine.Find("FromMine"), nullptr);

    const fs::path wrong = mine.path() / "Scenes";  // a folder, but not a Resources folder
    EXPECT_FALSE(Resources::Locate(wrong, &err));
    EXPECT_NE(err.find(Quoted(wrong)), std::string::npos) << err;
    // Still the folder from the first Locate, so the candidate is checked before the roots are
    // altered.
    EXPECT_EQ(Resources::Roots().back(), mine.path()) << "a refused folder changes nothing";

    // By default: beside the executable, else the source tree (the test binary has none beside).
    ASSERT_TRUE(Resources::Locate({}, &err)) << err;
    // An empty path asks for the default search, which also replaces the explicit folder chosen
    // above.
    EXPECT_EQ(Resources::Roots().back(), fs::path(HOLDLINE_RESOURCES_DIR));
    Resources::SetRoots(saved);
}

}  // namespace
}  // namespace hl
