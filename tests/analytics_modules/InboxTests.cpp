/*
 * Checks the byte format of records and the inbox that carries them from the threads that put to
 * the one that takes. The record tests write values and read them back in the same order, then try
 * full buffers and damaged bytes. The inbox tests put numbered samples through Write, drain them
 * with TakeAll and compare whole lists, so a lost, repeated, altered or reordered record shows.
 * They go through the ring, the overflow buffer behind it, writers that throw, and threads putting
 * and taking at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analytics_modules/delivery/Inbox.h"
#include "analytics_modules/delivery/Record.h"

namespace Quorvel::Modules::Delivery {
namespace {

using Foundation::Analytics::AnalyticsParameters;
using Foundation::Analytics::AnalyticsValue;

enum class LevelResult { Won, Lost };
// Supplies the text that the enumeration parameter is expected to read back as, "Lost" for
// LevelResult::Lost.
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

// A record of one number and one text, and what it reads back as.
struct Sample {
    std::int64_t number = 0;
    std::string text;
    // Comparing both fields catches a record whose number is right but whose text belongs to
    // another.
    bool operator==(const Sample&) const = default;
};

// The order of these two calls is the record's layout; TakeAll has to read the number and the text
// in the same order.
void Write(RecordWriter& record, const Sample& sample) {
    record.Int(sample.number);
    record.Text(sample.text);
}

// Drains the inbox and returns the samples in the order Take hands them over. The text is copied
// into a string of its own, so a sample does not depend on the record's bytes after the callback.
// The AtEnd check catches a record that carries more bytes than were written for it.
std::vector<Sample> TakeAll(Inbox& inbox) {
    std::vector<Sample> read;
    inbox.Take([&](RecordReader& record) {
        Sample sample;
        sample.number = record.Int();
        sample.text = std::string(record.Text());
        EXPECT_TRUE(record.AtEnd());
        read.push_back(sample);
    });
    return read;
}

// Texts of every length the writer copies differently (none, a few bytes, one word, two
// words, more), with the number telling them apart.
Sample Numbered(std::int64_t number) {
    // The length and the letter need a value that is not negative, and one test numbers its second
    // thread's samples below zero. So 43 gives "rr" (43 % 41 = 2 letters, 43 % 26 = 17 steps after
    // 'a'), -1 gives "b", and 41 gives an empty text.
    const std::int64_t n = number < 0 ? -number : number;
    return {number, std::string(static_cast<std::size_t>(n % 41), static_cast<char>('a' + n % 26))};
}

// Counts at the edges of their one-, two- and many-byte forms.
constexpr std::size_t Counts[] = {
    0, 127, 128, 16383, 16384, std::size_t{1} << 35, std::numeric_limits<std::size_t>::max()};

TEST(RecordTest, EveryKindOfValueAndTextReadsBackAsWritten) {
    AnalyticsParameters parameters;
    parameters.Add("level_id", 12);
    parameters.Add("result", LevelResult::Lost);
    parameters.Add("time_left", 12.5f);
    parameters.Add("ratio", -2.2250738585072014e-308);
    parameters.Add("tapped", true);
    parameters.Add("name", std::string(40, 'x'));
    parameters.Add("nothing", AnalyticsValue());
    parameters.Add("", "");

    ByteBuffer bytes;
    {
        RecordWriter record(bytes);
        record.Byte(7);
        // The smallest value has no positive counterpart, so it would expose an encoding that
        // negates.
        record.Int(std::numeric_limits<std::int64_t>::min());
        record.Float(std::numeric_limits<float>::infinity());
        record.Double(0.1);
        record.Parameters(parameters.Entries());
        for (std::size_t length = 0; length <= 20; ++length) record.Text(std::string(length, 'q'));
        for (const std::size_t count : Counts) record.Count(count);
        record.Text(std::string(300, 'z'));
    }

    RecordReader record(bytes.Data(), bytes.Size());
    EXPECT_EQ(record.Byte(), 7);
    EXPECT_EQ(record.Int(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(std::isinf(record.Float()));
    EXPECT_EQ(record.Double(), 0.1);
    std::vector<std::pair<std::string, AnalyticsValue>> read;
    record.Parameters([&](std::string_view name, const AnalyticsValue& value) {
        read.emplace_back(std::string(name), value);
    });
    // An enumeration comes back as its member name: what the services receive.
    const std::vector<std::pair<std::string, AnalyticsValue>> expected = {
        {"level_id", 12},
        {"result", "Lost"},
        {"time_left", 12.5f},
        {"ratio", -2.2250738585072014e-308},
        {"tapped", true},
        {"name", std::string(40, 'x')},
        {"nothing", AnalyticsValue()},
        {"", ""}};
    EXPECT_EQ(read, expected);
    for (std::size_t length = 0; length <= 20; ++length) {
        EXPECT_EQ(record.Text(), std::string(length, 'q')) << length;
    }
    for (const std::size_t count : Counts) EXPECT_EQ(record.Count(), count);
    EXPECT_EQ(record.Text(), std::string(300, 'z'));
    EXPECT_TRUE(record.AtEnd());
    // Reading on after the last value has to throw, not return a made-up byte.
    EXPECT_THROW(record.Byte(), std::logic_error);
}

// The number takes eight bytes and the short count one, so the first writer fills the nine
// exactly, and an exactly full run is not an overrun.
TEST(RecordTest, AWriterIntoAFixedRunStopsAtItsEndAndSaysSo) {
    std::byte run[9];
    RecordWriter fits(run, run + sizeof run);
    fits.Int(1);
    fits.Count(2);  // a short count takes one byte
    EXPECT_FALSE(fits.Overrun());
    EXPECT_EQ(fits.Written(), 9u);

    RecordWriter overruns(run, run + sizeof run);
    overruns.Int(1);
    overruns.Text("too long for what is left");
    // One byte is still free after the text was refused, and this would fit in it. Written stays
    // at 8 all the same: once a write has overrun, later ones are dropped too, so a record cannot
    // continue after a gap.
    overruns.Byte(1);
    EXPECT_TRUE(overruns.Overrun());
    EXPECT_EQ(overruns.Written(), 8u);
}

TEST(RecordTest, ATruncatedRecordThrowsInsteadOfReadingPastItsEnd) {
    ByteBuffer bytes;
    {
        RecordWriter record(bytes);
        record.Text("level_id");
    }
    // Leaves out the last byte written, so the text cannot be complete.
    RecordReader cut(bytes.Data(), bytes.Size() - 1);
    EXPECT_THROW(cut.Text(), std::logic_error);
    const std::byte unknownTag[] = {std::byte{200}};
    RecordReader unknown(unknownTag, 1);
    EXPECT_THROW(unknown.Value(), std::logic_error);
    // Seven bits of a count go in each byte, so 64 bits need at most ten. This run is twelve bytes
    // long and does end, yet the reader must give up on it and not shift bits beyond the count's
    // width.
    const std::byte endless[12] = {std::byte{0x80}, std::byte{0x80}, std::byte{0x80},
                                   std::byte{0x80}, std::byte{0x80}, std::byte{0x80},
                                   std::byte{0x80}, std::byte{0x80}, std::byte{0x80},
                                   std::byte{0x80}, std::byte{0x80}, std::byte{0x01}};
    RecordReader runaway(endless, sizeof endless);
    EXPECT_THROW(runaway.Count(), std::logic_error);
}

TEST(InboxTest, RecordsComeBackInOrderAcrossManyLapsOfTheRing) {
    Inbox inbox;
    std::vector<Sample> put;
    std::vector<Sample> taken;
    // Enough for the ring to wrap many times, taken in rounds of varying size.
    for (std::int64_t round = 0; round < 600; ++round) {
        // Rounds put 7 to 56 records, so the ring is drained at ever different positions and
        // records meet its end at different offsets.
        for (std::int64_t i = 0; i < 7 + round % 50; ++i) {
            const Sample sample = Numbered(static_cast<std::int64_t>(put.size()));
            inbox.Put([&](RecordWriter& record) { Write(record, sample); });
            put.push_back(sample);
        }
        EXPECT_TRUE(inbox.Pending());
        for (const Sample& sample : TakeAll(inbox)) taken.push_back(sample);
        EXPECT_FALSE(inbox.Pending());
    }
    // A record is about 30 bytes: 8 for the number, 20 for the average text (lengths 0 to 40) and
    // the text's length. The rounds put 18,900 records, some 567,000 bytes, and this fails if a
    // larger ring would no longer be lapped several times.
    ASSERT_GT(put.size() * 30, 5 * Inbox::RingBytes);
    EXPECT_EQ(taken, put);
}

TEST(InboxTest, AFullRingOverflowsAndTheOrderHolds) {
    Inbox inbox;
    std::vector<Sample> put;
    // Three rings' worth with nobody taking: the rest goes to the overflow buffer.
    while (put.size() * 30 < 3 * Inbox::RingBytes) {
        const Sample sample = Numbered(static_cast<std::int64_t>(put.size()));
        inbox.Put([&](RecordWriter& record) { Write(record, sample); });
        put.push_back(sample);
    }
    // Part of these records waits in the ring and the rest in the overflow buffer, and one drain
    // has to join them in the order they were put.
    EXPECT_EQ(TakeAll(inbox), put);

    // After the worker took the overflow, the ring serves again, still in order.
    std::vector<Sample> next;
    for (std::int64_t i = 0; i < 100; ++i) {
        // Numbers from a million up cannot be confused with a record left over from the first
        // batch.
        const Sample sample = Numbered(1000000 + i);
        inbox.Put([&](RecordWriter& record) { Write(record, sample); });
        next.push_back(sample);
    }
    EXPECT_EQ(TakeAll(inbox), next);
    EXPECT_FALSE(inbox.Pending());
}

TEST(InboxTest, AWriterThatThrowsPutsNothingOnEitherPath) {
    Inbox inbox;
    const auto throwing = [](RecordWriter& record) {
        // Something is written before the throw, so a half-finished record exists that must not
        // become visible to the taker.
        record.Int(99);
        throw std::runtime_error("no record");
    };
    EXPECT_THROW(inbox.Put(throwing), std::runtime_error);
    EXPECT_FALSE(inbox.Pending());

    // From another thread the overflow buffer is used: the same holds there.
    std::thread other([&] {
        // The exception has to be caught inside the thread, since one that escapes a thread's
        // function ends the process. The good record put next shows that the abandoned bytes do
        // not end up in front of it.
        EXPECT_THROW(inbox.Put(throwing), std::runtime_error);
        const Sample sample = Numbered(5);
        inbox.Put([&](RecordWriter& record) { Write(record, sample); });
    });
    other.join();
    EXPECT_EQ(TakeAll(inbox), std::vector<Sample>{Numbered(5)});
}

// The main thread puts while the worker takes, and a third thread puts too: every record
// arrives once, and each thread's records in the order it put them.
TEST(InboxTest, PuttersAndATakerAtOnceLoseNothing) {
    Inbox inbox;
    constexpr std::int64_t PerThread = 20000;
    std::atomic<bool> done{false};
    std::vector<Sample> taken;
    // Only this thread touches `taken` until it is joined, so the vector needs no lock.
    std::thread taker([&] {
        while (!done.load()) {
            for (const Sample& sample : TakeAll(inbox)) taken.push_back(sample);
        }
        // Records can arrive after the loop's last drain and before it sees `done`. This last
        // drain picks them up; without it they would be counted as lost.
        for (const Sample& sample : TakeAll(inbox)) taken.push_back(sample);
    });
    std::thread other([&] {
        for (std::int64_t i = 0; i < PerThread; ++i) {
            // Counts -1, -2, -3 and so on, while the main thread counts from 0 up, so the sign
            // tells which thread put a sample.
            const Sample sample = Numbered(-1 - i);
            inbox.Put([&](RecordWriter& record) { Write(record, sample); });
        }
    });
    for (std::int64_t i = 0; i < PerThread; ++i) {
        const Sample sample = Numbered(i);
        inbox.Put([&](RecordWriter& record) { Write(record, sample); });
    }
    other.join();
    // Set only after both putters have finished; earlier, the taker could make its last drain
    // while records were still coming.
    done = true;
    taker.join();

    ASSERT_EQ(taken.size(), static_cast<std::size_t>(2 * PerThread));
    // How the two threads' records interleave is left open. Each sign has its own expected next
    // number, so a gap, a repeat or a swap within one thread fails at the first sample that is
    // off.
    std::int64_t nextMain = 0;
    std::int64_t nextOther = -1;
    for (const Sample& sample : taken) {
        if (sample.number >= 0) {
            ASSERT_EQ(sample, Numbered(nextMain++));
        } else {
            ASSERT_EQ(sample, Numbered(nextOther--));
        }
    }
}

}  // namespace
}  // namespace Quorvel::Modules::Delivery
