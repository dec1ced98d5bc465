/*
 * Checks that records turn into XML text and back through hl::xml::Read and hl::xml::Write, using
 * two sample catalogues declared here: flat units and levels with deeply nested lists. A record
 * describes itself through a static Fields() tuple, which ties element names to member pointers;
 * its defaulted operator== lets a test compare whole object trees after a round trip. Read returns
 * a result that is false on failure and carries an error text, so the tests check it before
 * touching value. The reading tests come first, then a fixture that changes the process locale,
 * then the writing tests, which feed Write's output back into Read.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace {

using hl::xml::Field;
using hl::xml::List;

// --- a unit-like catalogue: every field kind ---

struct Upgrade {
    int32_t Level = 0;
    float Damage = 0;
    // The tuple order is the order in which elements are written, while reading goes by name.
    // Adding a member without listing it here would leave it out of the document, and a round trip
    // would then lose any value that differs from the default.
    static auto Fields() {
        return std::make_tuple(Field("Level", &Upgrade::Level), Field("Damage", &Upgrade::Damage));
    }
    // Memberwise comparison. The struct has no constructors, so it stays an aggregate and tests
    // can write Upgrade{4, 2.5f}; the values follow declaration order, Level then Damage.
    bool operator==(const Upgrade&) const = default;
};

struct Unit {
    std::string UnitID;
    // A non-empty default makes two cases distinguishable: a missing element leaves "Soldier",
    // while an empty element overwrites it with "".
    std::string UnitName = "Soldier";
    int32_t Price = 0;
    float Critical = 0;
    bool IsLocked = false;
    Upgrade Boost{3, 1.5f};  // differs from Upgrade{} on purpose
    // Being optional, this keeps "no element" (nullopt) apart from "empty element" (an engaged
    // empty string). The plain strings above cannot record that difference.
    std::optional<std::string> Tag;
    std::vector<std::string> Notes;
    std::vector<int32_t> Costs;
    std::vector<float> Scales;
    // Scalars, a nested record and an optional go through Field. Vectors go through List, which
    // takes the wrapper element name and then the item element name, so Costs becomes
    // <Costs><int>-1</int></Costs>.
    static auto Fields() {
        return std::make_tuple(Field("UnitID", &Unit::UnitID), Field("UnitName", &Unit::UnitName),
                               Field("Price", &Unit::Price), Field("Critical", &Unit::Critical),
                               Field("IsLocked", &Unit::IsLocked), Field("Boost", &Unit::Boost),
                               Field("Tag", &Unit::Tag),
                               List("Notes", &Unit::Notes, "Notes", "Note"),
                               List("Costs", &Unit::Costs, "Costs", "int"),
                               List("Scales", &Unit::Scales, "Scales", "float"));
    }
    // Floats are compared with ==, so a unit holding NaN is unequal even to its own copy, and 0.0
    // equals -0.0. Tests on those values must inspect the member directly.
    bool operator==(const Unit&) const = default;
};

struct UnitCollection {
    std::vector<Unit> ListUnitsData;
    // The wrapper in the document is <Units>, not the member name ListUnitsData given as the first
    // argument.
    static auto Fields() {
        return std::make_tuple(
            List("ListUnitsData", &UnitCollection::ListUnitsData, "Units", "Unit"));
    }
    bool operator==(const UnitCollection&) const = default;
};

// The root element name belongs to the caller, not to the record type: the same name has to be
// passed to Write and to Read, or reading fails.
constexpr const char* kUnitRoot = "UnitDataCollection";

// --- a level-like catalogue: lists of lists ---

struct EnemyAtSequence {
    // Declared before Lane, and the round-trip test depends on that order when it builds entries
    // as {enemy, lane}.
    std::optional<std::string> EnemyID;
    int32_t Lane = 0;
    static auto Fields() {
        return std::make_tuple(Field("EnemyID", &EnemyAtSequence::EnemyID),
                               Field("Lane", &EnemyAtSequence::Lane));
    }
    bool operator==(const EnemyAtSequence&) const = default;
};

struct Sequences {
    float Time = 0;
    std::vector<EnemyAtSequence> ListEnemyAtSequence;
    // The wrapper and item names differ from the member name again: enemies sit in
    // <Enemies><Enemy>, next to a scalar <Time> in the same record.
    static auto Fields() {
        return std::make_tuple(
            Field("Time", &Sequences::Time),
            List("ListEnemyAtSequence", &Sequences::ListEnemyAtSequence, "Enemies", "Enemy"));
    }
    bool operator==(const Sequences&) const = default;
};

struct Waves {
    std::vector<Sequences> ListSequences;
    static auto Fields() {
        return std::make_tuple(
            List("ListSequences", &Waves::ListSequences, "Sequences", "Sequence"));
    }
    bool operator==(const Waves&) const = default;
};

struct LevelData {
    int32_t LevelIndex = 0;
    int32_t NumberOfLanes = 0;
    int32_t InitialGold = 0;
    std::vector<Waves> ListWaves;
    static auto Fields() {
        return std::make_tuple(Field("LevelIndex", &LevelData::LevelIndex),
                               Field("NumberOfLanes", &LevelData::NumberOfLanes),
                               Field("InitialGold", &LevelData::InitialGold),
                               List("ListWaves", &LevelData::ListWaves, "Waves", "Wave"));
    }
    bool operator==(const LevelData&) const = default;
};

struct LevelDataCollection {
    std::vector<LevelData> ListLevelData;
    std::vector<LevelData> ListLevelDataHard;
    // The second list passes only one name after the member pointer. That name is the item
    // element, and the wrapper falls back to the first argument, giving
    // <ListLevelDataHard><LevelData>. Both lists hold the same type yet use different item names,
    // so the name belongs to the list and not to the record.
    static auto Fields() {
        return std::make_tuple(
            List("ListLevelData", &LevelDataCollection::ListLevelData, "Levels", "Level"),
            List("ListLevelDataHard", &LevelDataCollection::ListLevelDataHard, "LevelData"));
    }
    bool operator==(const LevelDataCollection&) const = default;
};

constexpr const char* kLevelRoot = "LevelDataCollection";

// A unit document holding the given inner XML as its only unit.
std::string OneUnit(const std::string& unitXml) {
    return "<UnitDataCollection><Units><Unit>" + unitXml + "</Unit></Units></UnitDataCollection>";
}

// Failures are recorded with EXPECT_TRUE and ADD_FAILURE because the ASSERT macros return void and
// cannot be used in a function that returns a Unit. After a failure the caller gets a default Unit
// and keeps running, so its own expectations may fail as well.
Unit ReadOneUnit(const std::string& unitXml) {
    auto result = hl::xml::Read<UnitCollection>(OneUnit(unitXml), kUnitRoot);
    EXPECT_TRUE(result) << result.error;
    // The result is tested before value is dereferenced; the size check then protects the [0]
    // access below.
    if (!result || result.value->ListUnitsData.size() != 1) {
        ADD_FAILURE() << "expected exactly one unit";
        return {};
    }
    return result.value->ListUnitsData[0];
}

// --- reading ---

TEST(XmlRecordRead, MatchesFieldsByNameInAnyOrder) {
    // The elements are in a different order from Fields(), and Damage comes before Level inside
    // Boost, so a reader that relied on position would fail here.
    Unit unit = ReadOneUnit(
        "<Scales><float>0.5</float><float>2</float></Scales>"
        "<Boost><Damage>2.5</Damage><Level>4</Level></Boost>"
        "<Critical>0.2</Critical><IsLocked>true</IsLocked><Price>150</Price>"
        "<UnitName>Sniper</UnitName><UnitID>02</UnitID><Tag>elite</Tag>"
        "<Notes><Note>a</Note><Note>b</Note></Notes><Costs><int>-1</int><int>7</int></Costs>");
    EXPECT_EQ(unit.UnitID, "02");
    EXPECT_EQ(unit.UnitName, "Sniper");
    EXPECT_EQ(unit.Price, 150);
    EXPECT_EQ(unit.Critical, 0.2f);
    EXPECT_TRUE(unit.IsLocked);
    EXPECT_EQ(unit.Boost, (Upgrade{4, 2.5f}));
    EXPECT_EQ(unit.Tag, "elite");
    EXPECT_EQ(unit.Notes, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(unit.Costs, (std::vector<int32_t>{-1, 7}));
    EXPECT_EQ(unit.Scales, (std::vector<float>{0.5f, 2.0f}));
}

TEST(XmlRecordRead, AbsentElementsKeepConstructorValues) {
    Unit unit = ReadOneUnit("<UnitID>01</UnitID>");
    // The expected unit is default-constructed and changed in one member, so the comparison covers
    // the rest of the members too. The single checks below spell out the defaults that matter.
    Unit expected;
    expected.UnitID = "01";
    EXPECT_EQ(unit, expected);
    EXPECT_EQ(unit.UnitName, "Soldier");
    EXPECT_EQ(unit.Critical, 0.0f);
    EXPECT_EQ(unit.Boost, (Upgrade{3, 1.5f}));
    EXPECT_FALSE(unit.Tag.has_value());

    // A present nested record starts from its own defaults, not from the outer record's.
    EXPECT_EQ(ReadOneUnit("<Boost><Damage>2</Damage></Boost>").Boost, (Upgrade{0, 2.0f}));
    // A present but empty Boost gives {0, 0}, not the {3, 1.5} that Unit sets up. Only a missing
    // element leaves the outer record's value in place.
    EXPECT_EQ(ReadOneUnit("<Boost />").Boost, Upgrade{});

    // An empty element is the empty text, not an absent one.
    EXPECT_EQ(ReadOneUnit("<UnitName />").UnitName, "");
    EXPECT_EQ(ReadOneUnit("<Tag></Tag>").Tag, "");
}

TEST(XmlRecordRead, SkipsUnknownElementsAndAttributes) {
    Unit unit = ReadOneUnit(
        "<Legacy><Price>99</Price></Legacy>"  // a field name nested in an unknown element
        "<price>98</price>"                   // names are case-sensitive
        "<Price unit=\"gold\">150</Price>"
        "<UnitName xml:lang=\"en\" extra=\"1\">Rifle</UnitName>"
        "<Notes count=\"3\"><Note>a</Note><Comment>x</Comment><note>y</note><Note>b</Note></Notes>"
        "<Unknown />");
    // 150 shows that neither the 99 inside <Legacy> nor the 98 in lower-case <price> reached the
    // field, and that the unit attribute did not disturb the value.
    EXPECT_EQ(unit.Price, 150);
    EXPECT_EQ(unit.UnitName, "Rifle");
    // Inside a wrapper only elements with the exact item name count: <Comment> and <note> are
    // passed over and the order of the others is kept. The count="3" attribute has no effect on
    // the two-entry result.
    EXPECT_EQ(unit.Notes, (std::vector<std::string>{"a", "b"}));

    // The same tolerance at the outer levels: an attribute on the root, an unknown element before
    // the wrapper, and a foreign <Item /> between two units, which neither adds an entry nor ends
    // the list.
    auto result = hl::xml::Read<UnitCollection>(
        "<UnitDataCollection version=\"2\"><Header>h</Header><Units><Unit><UnitID>01</UnitID>"
        "</Unit><Item /><Unit><UnitID>02</UnitID></Unit></Units></UnitDataCollection>",
        kUnitRoot);
    // ASSERT rather than EXPECT, because the following lines dereference value and index the list.
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.value->ListUnitsData.size(), 2u);
    EXPECT_EQ(result.value->ListUnitsData[1].UnitID, "02");
}

TEST(XmlRecordRead, EmptyOrMissingWrapperYieldsEmptyList) {
    // A missing wrapper, a self-closed one, one with only whitespace and one with only foreign
    // children mean the same to the reader: success with no entries.
    const char* documents[] = {
        "<UnitDataCollection />",
        "<UnitDataCollection></UnitDataCollection>",
        "<UnitDataCollection><Units /></UnitDataCollection>",
        "<UnitDataCollection><Units></Units></UnitDataCollection>",
        "<UnitDataCollection>\n  <Units>\n  </Units>\n</UnitDataCollection>",
        "<UnitDataCollection><Units><Other /></Units></UnitDataCollection>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        auto result = hl::xml::Read<UnitCollection>(document, kUnitRoot);
        ASSERT_TRUE(result) << result.error;
        EXPECT_TRUE(result.value->ListUnitsData.empty());
    }
    EXPECT_TRUE(ReadOneUnit("<Notes /><Costs></Costs>").Notes.empty());
}

TEST(XmlRecordRead, WrongRootFails) {
    struct Case {
        const char* document;
        const char* root;
        const char* message;
    };
    // The root name is compared exactly, including case, even when the content below would fit the
    // record. The last case shows that a known inner element is not accepted as the root.
    const Case cases[] = {
        {"<UnitDataCollection><Units /></UnitDataCollection>", "EnemyDataCollection",
         "root element is <UnitDataCollection>, expected <EnemyDataCollection>"},
        {"<unitdatacollection />", kUnitRoot,
         "root element is <unitdatacollection>, expected <UnitDataCollection>"},
        {"<Units><Unit /></Units>", kUnitRoot,
         "root element is <Units>, expected <UnitDataCollection>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        auto result = hl::xml::Read<UnitCollection>(c.document, c.root);
        EXPECT_FALSE(result);
        // The whole message is compared, so a change in its wording has to be made here too.
        EXPECT_EQ(result.error, c.message);
    }
}

TEST(XmlRecordRead, MalformedDocumentFailsWithReason) {
    struct Case {
        const char* document;
        const char* reason;  // expected part of the message
    };
    const Case cases[] = {
        {"", "no root element"},
        {"   \n", "no root element"},
        {"<?xml version=\"1.0\"?>", "no root element"},
        {"plain text", "text outside the root element"},
        {"<UnitDataCollection />trailing", "text outside the root element"},
        {"<UnitDataCollection /><UnitDataCollection />", "a second root element"},
        {"<UnitDataCollection>\n<Units>\n</UnitDataCollection>", "line 3"},
        {"<UnitDataCollection>", "not well-formed XML"},
        {"<UnitDataCollection></Units>", "not well-formed XML"},
        {"<UnitDataCollection a=1 />", "not well-formed XML"},
        {"<UnitDataCollection><Units><Unit></Units></Unit></UnitDataCollection>", "byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        auto result = hl::xml::Read<UnitCollection>(c.document, kUnitRoot);
        EXPECT_FALSE(result);
        // Structural faults share this phrase, so each case has to contain it as well as its own
        // reason.
        EXPECT_NE(result.error.find("not well-formed XML"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(XmlRecordRead, AcceptsByteOrderMarkDeclarationAndComments) {
    // The text starts with the three-byte UTF-8 byte order mark and uses CRLF line ends, with
    // comments both before the root and inside a unit. None of these may leak into the values.
    auto result = hl::xml::Read<UnitCollection>(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- authored -->\r\n"
        "<UnitDataCollection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "  <Units>\r\n    <Unit>\r\n      <UnitID>01</UnitID><!-- note -->\r\n    </Unit>\r\n"
        "  </Units>\r\n</UnitDataCollection>\r\n",
        kUnitRoot);
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.value->ListUnitsData.size(), 1u);
    EXPECT_EQ(result.value->ListUnitsData[0].UnitID, "01");
}

TEST(XmlRecordRead, RejectsValuesThatDoNotParse) {
    struct Case {
        const char* element;
        const char* text;
        const char* reason;
    };
    // Numbers have to use up the whole text: "12abc" and "1 2" fail instead of yielding 12 or 1.
    // Range errors are reported apart from syntax errors, and the two integer cases lie just one
    // step outside the 32-bit limits. Spellings that strtof would accept, such as "inf", "nan" and
    // "0x1p3", are refused.
    const Case cases[] = {
        {"Price", "abc", "'abc' is not an integer"},
        {"Price", "1.5", "'1.5' is not an integer"},
        {"Price", "12abc", "'12abc' is not an integer"},
        {"Price", "0x10", "'0x10' is not an integer"},
        {"Price", "1 2", "'1 2' is not an integer"},
        {"Price", "+-3", "'+-3' is not an integer"},
        {"Price", "--3", "'--3' is not an integer"},
        {"Price", "", "empty text is not an integer"},
        {"Price", "2147483648", "'2147483648' is out of range for a 32-bit integer"},
        {"Price", "-2147483649", "'-2147483649' is out of range for a 32-bit integer"},
        {"Critical", "abc", "'abc' is not a float"},
        {"Critical", "1,5", "'1,5' is not a float"},
        {"Critical", "1.5.2", "'1.5.2' is not a float"},
        {"Critical", "1e", "'1e' is not a float"},
        {"Critical", ".", "'.' is not a float"},
        {"Critical", "inf", "'inf' is not a float"},
        {"Critical", "nan", "'nan' is not a float"},
        {"Critical", "Infinity", "'Infinity' is not a float"},
        {"Critical", "0x1p3", "'0x1p3' is not a float"},
        {"Critical", "  ", "empty text is not a float"},
        {"Critical", "1e50", "'1e50' is out of range for a float"},
        {"IsLocked", "yes", "'yes' is not a bool"},
        {"IsLocked", "True", "'True' is not a bool"},
        {"IsLocked", "2", "'2' is not a bool"},
        {"IsLocked", "", "empty text is not a bool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = '" + c.text + "'");
        std::string element = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
        std::string document =
            "<UnitDataCollection>\n<Units>\n<Unit><UnitID>01</UnitID></Unit>\n<Unit>" + element +
            "</Unit>\n</Units>\n</UnitDataCollection>";
        auto result = hl::xml::Read<UnitCollection>(document, kUnitRoot);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(std::string("element <") + c.element + "> in <Unit> #2: "),
                  std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("line 4"), std::string::npos) << result.error;
    }
}

TEST(XmlRecordRead, BadValueInsideNestedListsNamesItsPlace) {
    auto result = hl::xml::Read<LevelDataCollection>(
        "<LevelDataCollection><Levels><Level><Waves><Wave><Sequences>"
        "<Sequence><Time>1</Time></Sequence><Sequence><Time>1,5</Time></Sequence>"
        "</Sequences></Wave></Waves></Level></Levels></LevelDataCollection>",
        kLevelRoot);
    EXPECT_FALSE(result);
    // The short form names the element and the nearest list item with its one-based number. The
    // good first <Sequence> is there to make that number 2.
    EXPECT_NE(result.error.find("element <Time> in <Sequence> #2: '1,5' is not a float"),
              std::string::npos)
        << result.error;
    // The full path gives an index to list items only; wrappers such as Levels and Waves appear
    // without one.
    EXPECT_NE(result.error.find("LevelDataCollection/Levels/Level[1]/Waves/Wave[1]/Sequences/"
                                "Sequence[2]/Time"),
              std::string::npos)
        << result.error;

    // For a list of scalars the bad element is itself the item, so the number follows <int> and
    // the wrapper <Costs> is named as its parent.
    auto scalarItem = hl::xml::Read<UnitCollection>(
        OneUnit("<Costs><int>1</int><int>x</int></Costs>"), kUnitRoot);
    EXPECT_FALSE(scalarItem);
    EXPECT_NE(scalarItem.error.find("element <int> #2 in <Costs>: 'x' is not an integer"),
              std::string::npos)
        << scalarItem.error;
}

TEST(XmlRecordRead, AcceptsXmlSchemaNumberAndBoolForms) {
    struct IntCase {
        const char* text;
        int32_t value;
    };
    // Surrounding whitespace is ignored, a leading plus is allowed, and leading zeros stay
    // decimal, so "007" is 7. The last two entries are the exact limits of the range.
    for (const IntCase& c : std::initializer_list<IntCase>{{"150", 150},
                                                           {"-1", -1},
                                                           {"+7", 7},
                                                           {"007", 7},
                                                           {" 42\n", 42},
                                                           {"\t-0 ", 0},
                                                           {"2147483647", 2147483647},
                                                           {"-2147483648", INT32_MIN}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadOneUnit(std::string("<Price>") + c.text + "</Price>").Price, c.value);
    }

    struct FloatCase {
        const char* text;
        float value;
    };
    // Too small is treated differently from too large: "1e-60" quietly becomes 0, whereas "1e50"
    // is rejected above. Infinity is accepted only in the upper-case INF spelling, with an
    // optional sign.
    for (const FloatCase& c : std::initializer_list<FloatCase>{{"1.5", 1.5f},
                                                               {"30", 30.0f},
                                                               {"-0.25", -0.25f},
                                                               {"0.2", 0.2f},
                                                               {"1E-05", 1e-5f},
                                                               {"1e-05", 1e-5f},
                                                               {"2.5E+3", 2500.0f},
                                                               {".5", 0.5f},
                                                               {"5.", 5.0f},
                                                               {"+1.5", 1.5f},
                                                               {" \n 0.2\t", 0.2f},
                                                               {"1e-60", 0.0f},
                                                               {"INF", INFINITY},
                                                               {"+INF", INFINITY},
                                                               {"-INF", -INFINITY}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadOneUnit(std::string("<Critical>") + c.text + "</Critical>").Critical,
                  c.value);
    }
    // NaN never equals itself, so it cannot go into the table above, which compares with ==.
    EXPECT_TRUE(std::isnan(ReadOneUnit("<Critical>NaN</Critical>").Critical));
    EXPECT_EQ(ReadOneUnit("<Critical><![CDATA[0.75]]></Critical>").Critical, 0.75f);

    struct BoolCase {
        const char* text;
        bool value;
    };
    for (const BoolCase& c : std::initializer_list<BoolCase>{
             {"true", true}, {"false", false}, {"1", true}, {"0", false}, {" true\n", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadOneUnit(std::string("<IsLocked>") + c.text + "</IsLocked>").IsLocked,
                  c.value);
    }
}

TEST(XmlRecordRead, TextContentIsKeptAsWritten) {
    struct Case {
        const char* xml;
        const char* text;
    };
    // Unlike numbers and bools, strings are not trimmed, not even when they are only spaces.
    // Entities, CDATA sections and plain text are joined into one value, and a comment in the
    // middle vanishes without splitting it: "ab" and "cd" give "abcd".
    const Case cases[] = {
        {"<UnitName>  padded  </UnitName>", "  padded  "},
        {"<UnitName>   </UnitName>", "   "},
        {"<UnitName>two\nlines</UnitName>", "two\nlines"},
        {"<UnitName>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</UnitName>", "<&>\"'AB"},
        {"<UnitName><![CDATA[a<b & c]]></UnitName>", "a<b & c"},
        {"<UnitName>x <![CDATA[<y>]]> z</UnitName>", "x <y> z"},
        {"<UnitName>ab<!-- hidden -->cd</UnitName>", "abcd"},
        {"<UnitName>Zombie \xE2\x80\x93 \xC3\xB1</UnitName>", "Zombie \xE2\x80\x93 \xC3\xB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(ReadOneUnit(c.xml).UnitName, c.text);
    }
}

// --- locale independence ---

struct CommaNumpunct : std::numpunct<char> {
    // With these overrides a stream that uses the global locale would print 1234.5 as "1.234,5"
    // and 12345 as "12.345", so any dependence on it shows up in the written text.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class XmlRecordLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null argument only queries the current C locale. The returned buffer may be
        // overwritten by later setlocale calls, hence the copy into a string.
        const char* current = std::setlocale(LC_ALL, nullptr);
        savedCLocale_ = current ? current : "C";
    }
    void TearDown() override {
        // The C++ locale goes first because setting a named global locale also calls setlocale.
        // Restoring the C locale last lets the saved name win.
        std::locale::global(savedLocale_);
        std::setlocale(LC_ALL, savedCLocale_.c_str());
    }

    // Checks both directions under whatever locale the calling test has installed: dots are read,
    // a comma is refused even where the locale uses one, and the output has neither comma nor
    // digit grouping.
    void ExpectDotDecimals() {
        Unit unit = ReadOneUnit("<Critical>0.2</Critical><Price>1234</Price>");
        EXPECT_EQ(unit.Critical, 0.2f);
        EXPECT_EQ(unit.Price, 1234);
        EXPECT_FALSE(hl::xml::Read<UnitCollection>(OneUnit("<Critical>0,2</Critical>"), kUnitRoot));

        UnitCollection collection;
        collection.ListUnitsData.push_back(Unit{});
        collection.ListUnitsData[0].Critical = 1234.5f;
        collection.ListUnitsData[0].Price = 12345;
        std::string text = hl::xml::Write(collection, kUnitRoot);
        EXPECT_NE(text.find("<Critical>1234.5</Critical>"), std::string::npos) << text;
        EXPECT_NE(text.find("<Price>12345</Price>"), std::string::npos) << text;
        auto back = hl::xml::Read<UnitCollection>(text, kUnitRoot);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, collection);
    }

    // Default construction copies the global locale of that moment. This happens when the fixture
    // object is created, before SetUp and before the test body changes anything.
    std::locale savedLocale_;
    std::string savedCLocale_;
};

TEST_F(XmlRecordLocale, CommaDecimalFacetDoesNotAffectNumbers) {
    // The new locale takes ownership of the facet and deletes it with its last reference, so there
    // is no matching delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    ExpectDotDecimals();
}

TEST_F(XmlRecordLocale, CommaDecimalSystemLocaleDoesNotAffectNumbers) {
    // Systems spell locale names differently and may have none of these installed, so several are
    // tried in turn.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* found = nullptr;
    for (const char* name : names) {
        // setlocale returns null for a name that is not available. The decimal point is checked as
        // well, and the break leaves the matching locale active for the checks below.
        if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
            found = name;
            break;
        }
    }
    // TearDown still runs after a skip, which matters because a locale without a comma may have
    // been set during the search.
    if (!found) GTEST_SKIP() << "no comma-decimal locale installed";
    // The std::locale constructor throws runtime_error for a name it does not support, even if
    // setlocale accepted the same name.
    try {
        std::locale::global(std::locale(found));
    } catch (const std::runtime_error&) {
        // The C locale alone is still worth checking.
    }
    ExpectDotDecimals();
}

// --- writing ---

UnitCollection SampleUnits() {
    UnitCollection collection;
    Unit first;
    first.UnitID = "01";
    first.UnitName = "Rifle <M1> & \"friends\"";
    first.Price = 150;
    first.Critical = 0.2f;
    first.IsLocked = true;
    first.Boost = {2, 30.0f};
    first.Tag = "starter";
    first.Notes = {"front", ""};
    first.Costs = {-1};
    first.Scales = {1.5f};
    Unit second;
    // Overrides the "Soldier" default. If the writer left out empty strings, reading back would
    // bring the default in again and the records would differ.
    second.UnitName = "";
    collection.ListUnitsData = {first, second};
    return collection;
}

TEST(XmlRecordWrite, EmitsDeclarationNamespacesAndEveryFieldInOrder) {
    // The second unit shows how empty things are written: empty strings and lists become
    // self-closed elements, while the unset Tag has no element at all. Quotes in text stay as they
    // are, and 30.0f is written as "30".
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<UnitDataCollection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <Units>\n"
        "    <Unit>\n"
        "      <UnitID>01</UnitID>\n"
        "      <UnitName>Rifle &lt;M1&gt; &amp; \"friends\"</UnitName>\n"
        "      <Price>150</Price>\n"
        "      <Critical>0.2</Critical>\n"
        "      <IsLocked>true</IsLocked>\n"
        "      <Boost>\n"
        "        <Level>2</Level>\n"
        "        <Damage>30</Damage>\n"
        "      </Boost>\n"
        "      <Tag>starter</Tag>\n"
        "      <Notes>\n"
        "        <Note>front</Note>\n"
        "        <Note />\n"
        "      </Notes>\n"
        "      <Costs>\n"
        "        <int>-1</int>\n"
        "      </Costs>\n"
        "      <Scales>\n"
        "        <float>1.5</float>\n"
        "      </Scales>\n"
        "    </Unit>\n"
        "    <Unit>\n"
        "      <UnitID />\n"
        "      <UnitName />\n"
        "      <Price>0</Price>\n"
        "      <Critical>0</Critical>\n"
        "      <IsLocked>false</IsLocked>\n"
        "      <Boost>\n"
        "        <Level>3</Level>\n"
        "        <Damage>1.5</Damage>\n"
        "      </Boost>\n"
        "      <Notes />\n"
        "      <Costs />\n"
        "      <Scales />\n"
        "    </Unit>\n"
        "  </Units>\n"
        "</UnitDataCollection>\n";
    EXPECT_EQ(hl::xml::Write(SampleUnits(), kUnitRoot), expected);
    // Even an empty collection keeps its <Units /> wrapper.
    EXPECT_EQ(hl::xml::Write(UnitCollection{}, kUnitRoot),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<UnitDataCollection xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Units />\n"
              "</UnitDataCollection>\n");
}

TEST(XmlRecordWrite, SaveAndReloadGivesEqualRecords) {
    auto units = hl::xml::Read<UnitCollection>(hl::xml::Write(SampleUnits(), kUnitRoot), kUnitRoot);
    ASSERT_TRUE(units) << units.error;
    EXPECT_EQ(*units.value, SampleUnits());

    LevelDataCollection levels;
    for (int l = 1; l <= 3; ++l) {
        LevelData level;
        level.LevelIndex = l;
        level.NumberOfLanes = 2 + l;
        level.InitialGold = 100 * l;
        // Sizes grow with the indices so that a dropped or swapped entry changes the result. For
        // level 3, wave 2, sequence 2, the inner loop makes 2 + 3 = 5 enemies with IDs "03" to
        // "07" in lanes 1 to 5.
        for (int w = 0; w < l; ++w) {  // level 1 has one wave, level 3 three
            Waves wave;
            for (int s = 0; s < w + 1; ++s) {
                Sequences sequence;
                sequence.Time = 0.1f * static_cast<float>(s + 1) + static_cast<float>(w);
                for (int e = 0; e < s + l; ++e) {
                    std::string enemy = "0";
                    enemy += std::to_string((e + w) % 9 + 1);
                    sequence.ListEnemyAtSequence.push_back({enemy, (e % level.NumberOfLanes) + 1});
                }
                wave.ListSequences.push_back(sequence);
            }
            wave.ListSequences.push_back({});  // an empty sequence keeps its place
            level.ListWaves.push_back(wave);
        }
        levels.ListLevelData.push_back(level);
    }
    levels.ListLevelData[0].ListWaves.push_back({});  // an empty wave
    // Level index 1 was built with l = 2, so its first sequence has two enemies and both accesses
    // are valid; level index 0 would have only one there. One ID is unset and the other is empty,
    // and the round trip must keep them apart.
    levels.ListLevelData[1].ListWaves[0].ListSequences[0].ListEnemyAtSequence[0].EnemyID.reset();
    levels.ListLevelData[1].ListWaves[0].ListSequences[0].ListEnemyAtSequence[1].EnemyID = "";
    // These are copies made after the edits above, in reverse order. Changing the gold of the
    // first from 300 to 50 makes it differ from its source, so mixing up the two lists would be
    // noticed.
    levels.ListLevelDataHard = {levels.ListLevelData[2], levels.ListLevelData[0]};
    levels.ListLevelDataHard[0].InitialGold = 50;

    std::string text = hl::xml::Write(levels, kLevelRoot);
    // Confirms the fallback wrapper name along with the indentation of two spaces per level.
    EXPECT_NE(text.find("  <ListLevelDataHard>\n    <LevelData>\n"), std::string::npos) << text;
    auto back = hl::xml::Read<LevelDataCollection>(text, kLevelRoot);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, levels);
    // Written twice, the same document: nothing is lost or reordered on the way.
    EXPECT_EQ(hl::xml::Write(*back.value, kLevelRoot), text);
}

TEST(XmlRecordWrite, TextRoundTripsUnchanged) {
    // XML parsers turn a literal CR or CRLF into LF, so carriage returns survive only if they are
    // written in another form. "&amp; literal" needs its ampersand escaped again or it would come
    // back as "& literal". The control characters are not legal in XML 1.0 text, yet they too have
    // to return unchanged.
    const char* texts[] = {
        "<&>\"'",
        "  padded  ",
        "   ",
        "",
        "two\nlines",
        "crlf\r\nend",
        "lone\rcr",
        "]]>",
        "tab\there",
        "&amp; literal",
        "\x01\x1f control",
        "Zombie \xE2\x80\x93 \xC3\xB1 \xF0\x9F\xA7\x9F",
    };
    for (const char* text : texts) {
        // PrintToString escapes control characters and line breaks, which keeps the failure trace
        // readable.
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        UnitCollection collection;
        collection.ListUnitsData.resize(1);
        collection.ListUnitsData[0].UnitName = text;
        // The same text goes through a plain string, an optional and a list item. For "" the
        // optional has to come back engaged, not as nullopt.
        collection.ListUnitsData[0].Tag = text;
        collection.ListUnitsData[0].Notes = {text};
        auto back = hl::xml::Read<UnitCollection>(hl::xml::Write(collection, kUnitRoot), kUnitRoot);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, collection);
    }
}

TEST(XmlRecordWrite, FloatsRoundTripExactlyInShortestForm) {
    struct Case {
        float value;
        const char* text;  // nullptr: any form, as long as it reads back
    };
    // The shortest form that reads back exactly is expected: 0.2f gives "0.2", not its longer
    // decimal expansion. The float just above 1 would collapse to 1 at six digits, and denorm_min
    // must not be rounded to zero on reading.
    const Case cases[] = {
        {0.2f, "0.2"},
        {30.0f, "30"},
        {1.5f, "1.5"},
        {-0.25f, "-0.25"},
        {0.1f, "0.1"},
        {1e-5f, nullptr},
        {123456.79f, nullptr},
        {std::numeric_limits<float>::max(), nullptr},
        {std::numeric_limits<float>::min(), nullptr},
        {std::numeric_limits<float>::denorm_min(), nullptr},
        {std::nextafter(1.0f, 2.0f), nullptr},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        UnitCollection collection;
        collection.ListUnitsData.resize(1);
        collection.ListUnitsData[0].Critical = c.value;
        std::string text = hl::xml::Write(collection, kUnitRoot);
        if (c.text) {
            EXPECT_NE(text.find(std::string("<Critical>") + c.text + "</Critical>"),
                      std::string::npos)
                << text;
        }
        auto back = hl::xml::Read<UnitCollection>(text, kUnitRoot);
        ASSERT_TRUE(back) << back.error;
        // Exact equality is intended, since a tolerance would hide a lost last digit.
        EXPECT_EQ(back.value->ListUnitsData[0].Critical, c.value);
    }

    // Equality cannot judge these two: -0.0f == 0.0f holds even if the sign is lost, and NaN
    // differs from itself. They are checked with signbit and isnan instead.
    UnitCollection special;
    special.ListUnitsData.resize(2);
    special.ListUnitsData[0].Critical = -0.0f;
    special.ListUnitsData[1].Critical = NAN;
    auto back = hl::xml::Read<UnitCollection>(hl::xml::Write(special, kUnitRoot), kUnitRoot);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(std::signbit(back.value->ListUnitsData[0].Critical));
    EXPECT_TRUE(std::isnan(back.value->ListUnitsData[1].Critical));
}

}  // namespace
