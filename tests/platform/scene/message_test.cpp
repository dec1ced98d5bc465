/*
 * Checks how ArgAs turns the argument of a message into the type a receiver asks for. A test
 * installs a closure in a Reader component, sends a message to its object, and the closure calls
 * ArgAs while the message is being delivered. Numbers convert to each other without a log line,
 * while other mismatches log one error and give back the fallback. The error text names the
 * message and object of the delivery in progress, so that context has to be restored when one
 * message is sent from inside another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/scene/Engine.h"
#include "support/LogCapture.h"

using namespace hl;

namespace {

// Reads the argument of any message with the given reader; "Relay" first sends "Inner" to
// another object.
struct Reader : Component {
    std::function<void(const MessageArg&)> read;
    Ref<GameObject> relayTo;
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name == "Relay") {
            // The inner delivery is finished before the outer argument is read, so an error raised
            // by this read must name Relay again and not the message that has just ended.
            relayTo->SendMessage("Inner", 1);
            read(arg);
            return true;
        }
        read(arg);
        return true;
    }
};

class MessageArgTest : public ::testing::Test {
  protected:
    template <class T>
    T Send(const MessageArg& arg, T fallback = T{}) {
        T got = fallback;
        // The closure refers to locals of Send. That works because delivery happens inside
        // SendMessage, and the next Send replaces the closure before it sends.
        reader_->read = [&](const MessageArg& a) { got = ArgAs<T>(a, fallback); };
        EXPECT_TRUE(unit_->SendMessage("Read", arg));
        return got;
    }
    Engine engine_;
    // Initialised from engine_, as reader_ is from unit_, so the three members must stay in this
    // order.
    GameObject* unit_ = engine_.CreateObject("Unit_01");
    Reader* reader_ = unit_->AddComponent<Reader>();
};

TEST_F(MessageArgTest, NumbersConvertBetweenArithmeticTypesSilently) {
    test::LogCapture log;
    EXPECT_EQ(Send<float>(0.5), 0.5f) << "a double read as float";
    EXPECT_EQ(Send<double>(2.5f), 2.5);
    EXPECT_EQ(Send<float>(3), 3.0f);
    EXPECT_EQ(Send<int>(2.9), 2) << "truncates toward zero";
    EXPECT_EQ(Send<int>(-2.9f), -2);
    EXPECT_EQ(Send<int>(-1e20), std::numeric_limits<int>::min()) << "saturates";
    EXPECT_EQ(Send<int>(int64_t{1} << 40), std::numeric_limits<int>::max());
    // NaN gives 0 and not the fallback 7: it counts as a conversion, not as a mismatch.
    EXPECT_EQ(Send<int>(std::nan(""), 7), 0);
    EXPECT_EQ(Send<unsigned>(-1), 0u);
    EXPECT_EQ(Send<int64_t>(uint64_t{1} << 63), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Send<double>(int64_t{1} << 40), 1099511627776.0);
    EXPECT_EQ(Send<int>(true), 1);
    EXPECT_EQ(Send<bool>(7), true);
    EXPECT_EQ(Send<bool>(0.0), false);
    EXPECT_EQ(Send<uint8_t>(300), 255);
    EXPECT_EQ(Send<float>('A'), 65.0f);
    EXPECT_EQ(Send<int>(5), 5) << "the exact type is read as it is";
    EXPECT_TRUE(log.Lines("error").empty());
}

TEST_F(MessageArgTest, AnyOtherMismatchLogsOneErrorAndYieldsTheFallback) {
    struct Case {
        std::function<bool()> read;  // true when the fallback came back
        const char* wanted;
        const char* sent;
    };
    GameObject* other = engine_.CreateObject("Other");
    const Case cases[] = {
        {[&] { return Send<float>(std::string("0.5"), -1.0f) == -1.0f; }, "float", "std::string"},
        {[&] { return Send<int>(MessageArg{}, 9) == 9; }, "int", "nothing"},
        {[&] { return Send<GameObject*>(3, other) == other; }, "hl::GameObject*", "int"},
        {[&] { return Send<Component*>(unit_, nullptr) == nullptr; }, "hl::Component*",
         "hl::GameObject*"},
        {[&] { return Send<std::string>(1.5, "x") == "x"; }, "std::string", "double"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // A new capture for each case keeps the count of one error from including earlier cases.
        test::LogCapture log;
        EXPECT_TRUE(c.read());
        auto errors = log.Lines("error");
        ASSERT_EQ(errors.size(), 1u);
        for (const char* part : {"'Read'", "'Unit_01'", c.wanted, c.sent})
            EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in: " << errors[0];
    }
}

TEST_F(MessageArgTest, ErrorsNameTheMessageBeingDeliveredWhenMessagesNest) {
    GameObject* inner = engine_.CreateObject("Inner");
    std::string innerRead;
    inner->AddComponent<Reader>()->read = [&](const MessageArg& a) {
        innerRead = ArgAs<std::string>(a);
    };
    reader_->relayTo = Ref<GameObject>(inner);
    // The outer argument is a string read as float, and the inner one is the int 1 read as a
    // string, so both deliveries log an error, the inner one first.
    reader_->read = [](const MessageArg& a) { ArgAs<float>(a); };
    test::LogCapture log;
    unit_->SendMessage("Relay", std::string("text"));
    auto errors = log.Lines("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Inner' to 'Inner'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Relay' to 'Unit_01'"), std::string::npos) << errors[1];
}

}  // namespace
