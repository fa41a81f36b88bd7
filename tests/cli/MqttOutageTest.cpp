// vezha-record --mqtt through twenty outages of a real Mosquitto, each of a few readings: with
// QoS 2 on lasting sessions at both ends, the subscriber gets every reading once, in order.
#include "MqttRecordRig.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"
#include "WaitUntil.h"

#include <chrono>

namespace vezha {
namespace {

using namespace std::chrono_literals;

using MqttOutageTest = MqttRecordRig;

TEST_F(MqttOutageTest, twentyBrokerOutagesLoseNoReadingAndRepeatNone) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-outages");
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--profile", "heat"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), "--mqtt", url(broker), base});
    ASSERT_TRUE(
        subscriber.waitFor([](const MqttSubscriber& s) { return s.on("reading").size() >= 2; }));

    const auto received = [&] { return readingsAsSent(subscriber).size(); };
    for (int cycle = 0; cycle < 20; ++cycle) {
        broker.stop();
        // Two to four readings at one a second are recorded while the broker is away.
        const auto before = records().size();
        ASSERT_TRUE(waitUntil([&] { return records().size() >= before + 2 + cycle % 3; }))
            << "cycle " << cycle;
        ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
        // Caught up: all that was recorded by the broker's return has come.
        const auto recorded = records().size();
        ASSERT_TRUE(
            subscriber.waitFor([&](const MqttSubscriber&) { return received() >= recorded; }, 60s))
            << "cycle " << cycle << ": " << received() << " of " << recorded << "\n"
            << output().toStdString();
    }
    EXPECT_EQ(stopWith(SIGTERM), 0);
    EXPECT_EQ(readingsAsSent(subscriber), readingsAsRecorded(records()));
}

} // namespace
} // namespace vezha
