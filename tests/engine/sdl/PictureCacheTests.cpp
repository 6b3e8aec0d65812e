#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/Renderer.h"
#include "tests/engine/core/TempDirectory.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace Engine::Sdl {
namespace {

// 64 x 64 pictures take 16 KiB each as textures.
constexpr int Side = 64;
constexpr std::size_t PictureBytes = Side * Side * 4;

class PictureCacheTest : public Testing::HeadlessSdlTest {
protected:
    void Make(PictureMissPolicy policy, std::size_t budget, bool workerThread = true) {
        RendererOptions options;
        options.missPolicy = policy;
        options.decodeOnWorkerThread = workerThread;
        options.pictureBudgetBytes = budget;
        auto made = Renderer::Offscreen(90, 160, options);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        renderer = std::move(made.Value());
        for (int i = 0; i < 4; ++i) {
            const std::string name = "p" + std::to_string(i);
            pictures.push_back(std::make_unique<Picture>(
                name, WriteSolidPng(name, Side, Side, 0xff102030u + static_cast<unsigned>(i)), Side,
                Side));
        }
    }

    // One frame that draws the given pictures.
    void Frame(std::initializer_list<int> which) {
        UI::DrawList list;
        for (int i : which) {
            UI::DrawCommand c;
            c.kind = UI::DrawCommand::Kind::Picture;
            c.picture = pictures[static_cast<std::size_t>(i)].get();
            c.rect = {0, 0, 10, 10};
            list.commands.push_back(c);
        }
        renderer->Render(list);
    }

    bool Cached(int i) {
        return renderer->Pictures().Contains(*pictures[static_cast<std::size_t>(i)]);
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<std::unique_ptr<Picture>> pictures;
};

TEST_F(PictureCacheTest, LeastRecentlyUsedGoesFirstOnceTheBudgetIsSpent) {
    Make(PictureMissPolicy::DecodeNow, 2 * PictureBytes);
    Frame({0});
    Frame({1});
    Frame({0});  // 0 is now more recent than 1
    Frame({2});
    Frame({2});  // trimming happens at the start of a frame
    EXPECT_TRUE(Cached(0));
    EXPECT_FALSE(Cached(1));
    EXPECT_TRUE(Cached(2));
    EXPECT_LE(renderer->Pictures().BytesInUse(), 2 * PictureBytes);
    EXPECT_EQ(renderer->Pictures().Evictions(), 1u);
}

TEST_F(PictureCacheTest, AFrameThatNeedsMoreThanTheBudgetStillDrawsEverything) {
    Make(PictureMissPolicy::DecodeNow, PictureBytes);
    Frame({0, 1, 2});
    EXPECT_EQ(renderer->Stats().pictureDraws, 3u);
    EXPECT_EQ(renderer->Stats().pictureSkips, 0u);
    // The next frame draws only one of them: the others go.
    Frame({2});
    Frame({2});
    EXPECT_EQ(renderer->Pictures().TextureCount(), 1u);
    EXPECT_TRUE(Cached(2));
}

TEST_F(PictureCacheTest, BackgroundDecodeDrawsNothingUntilReadyAndNeverWaits) {
    Make(PictureMissPolicy::DecodeInBackground, 8 * PictureBytes);
    Frame({0});
    EXPECT_EQ(renderer->Stats().pictureSkips, 1u);
    EXPECT_EQ(renderer->Stats().pictureDraws, 0u);
    renderer->Pictures().WaitForDecodes();
    Frame({0});
    EXPECT_EQ(renderer->Stats().pictureDraws, 1u);
    EXPECT_EQ(renderer->Pictures().Uploads(), 1u);
}

TEST_F(PictureCacheTest, PrefetchedPicturesDrawOnTheirFirstFrame) {
    Make(PictureMissPolicy::DecodeInBackground, 8 * PictureBytes);
    renderer->Prefetch(*pictures[1]);
    renderer->Prefetch(*pictures[1]);  // asking twice decodes once
    renderer->Pictures().WaitForDecodes();
    Frame({1});
    EXPECT_EQ(renderer->Stats().pictureDraws, 1u);
    EXPECT_EQ(renderer->Pictures().Misses(), 0u);
    EXPECT_EQ(renderer->Pictures().Uploads(), 1u);
}

TEST_F(PictureCacheTest, AShowEveryFrameRunWaitsForAPictureStillOnTheWorker) {
    // A headless run asks for the next level's pictures ahead of time; when they are drawn
    // before the worker is done, the frame waits for them instead of showing nothing.
    Make(PictureMissPolicy::DecodeNow, 8 * PictureBytes);
    renderer->Prefetch(*pictures[2]);
    Frame({2});
    EXPECT_EQ(renderer->Stats().pictureDraws, 1u);
    EXPECT_EQ(renderer->Stats().pictureSkips, 0u);
    EXPECT_EQ(renderer->Pictures().Misses(), 0u);
    EXPECT_EQ(renderer->Pictures().Uploads(), 1u);  // decoded once, by the worker
}

// Without threads (a web build), decodes run on the frame loop, one picture a frame: the
// prefetched pictures come in over the frames that follow, and a run that must show every
// picture still gets the one it draws at once.
TEST_F(PictureCacheTest, WithoutAWorkerThreadPicturesAreDecodedOneAFrame) {
    Make(PictureMissPolicy::DecodeInBackground, 8 * PictureBytes, false);
    for (int i : {0, 1, 2}) renderer->Prefetch(*pictures[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(Cached(0)) << "nothing is decoded when asked for";
    for (int frame = 1; frame <= 3; ++frame) {
        Frame({});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Cached(i), i < frame) << "frame " << frame << ", picture " << i;
    }

    Make(PictureMissPolicy::DecodeNow, 8 * PictureBytes, false);
    renderer->Prefetch(*pictures[4]);
    renderer->Prefetch(*pictures[5]);
    Frame({5});
    EXPECT_EQ(renderer->Stats().pictureDraws, 1u);
    EXPECT_EQ(renderer->Stats().pictureSkips, 0u);
}

// A picture drawn while still queued goes before those only asked for ahead of time (the
// interface art the lobby prefetches), and a screen being prepared does the same for its own.
TEST_F(PictureCacheTest, APictureWantedNowIsDecodedBeforeThePrefetchedOnes) {
    Make(PictureMissPolicy::DecodeInBackground, 8 * PictureBytes, false);
    for (int i : {0, 1, 2, 3}) renderer->Prefetch(*pictures[static_cast<std::size_t>(i)]);
    Frame({3});  // the frame's slice decodes 0, then 3 is drawn and found missing
    Frame({3});
    EXPECT_TRUE(Cached(3));
    EXPECT_FALSE(Cached(1));
    EXPECT_FALSE(Cached(2));
    EXPECT_EQ(renderer->Pictures().Promotions(), 1u) << "promoted once, however often drawn";

    UI::DrawList screen;
    UI::DrawCommand c;
    c.kind = UI::DrawCommand::Kind::Picture;
    c.picture = pictures[2].get();
    c.rect = {0, 0, 10, 10};
    screen.commands.push_back(c);
    renderer->Prepare(screen);
    Frame({});
    EXPECT_TRUE(Cached(2));
    EXPECT_FALSE(Cached(1));
    Frame({});
    EXPECT_TRUE(Cached(1));
}

// Bytes handed over with the request are decoded as they are: the file is not read again (in
// a page, the worker would wait on the main thread for it).
TEST_F(PictureCacheTest, AWorkerGivenTheFilesBytesDoesNotReadTheFile) {
    const auto path = WriteSolidPng("given", 8, 4, 0xff336699u);
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error)) << error;
    std::filesystem::remove(path);
    for (bool thread : {true, false}) {
        std::unique_ptr<DecodeWorker> worker;
        if (thread) {
            worker = std::make_unique<PictureDecoder>();
        } else {
            worker = std::make_unique<FrameSlicedDecoder>();
        }
        worker->Request({"given", path, bytes});
        worker->Request({"gone", path, std::nullopt});
        worker->WaitIdle();
        std::vector<DecodeWorker::Decoded> done;
        worker->TakeFinished(done);
        ASSERT_EQ(done.size(), 2u);
        ASSERT_NE(done[0].surface, nullptr) << done[0].error;
        EXPECT_EQ(done[0].surface->w, 8);
        EXPECT_EQ(done[0].solid, 0xff336699u);
        EXPECT_EQ(done[1].surface, nullptr) << "the file itself is gone";
        EXPECT_NE(done[1].error.find("given.png"), std::string::npos) << done[1].error;
    }
}

// Whether its file is not a picture at all or its header reads and its data does not, a picture
// that cannot be decoded is logged once, skipped, and its fault told to whoever asks; the
// pictures beside it are fine.
TEST_F(PictureCacheTest, AnUndecodablePictureIsLoggedOnceSkippedAndItsFaultTold) {
    const auto damaged = [](const std::filesystem::path& path) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(40);  // past the signature and the header, into the data
        for (int i = 0; i < 24; ++i) file.put('\x5a');
    };
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>>
        cases = {
            {"not a png",
             [](const std::filesystem::path& path) { std::ofstream(path) << "not a png"; }},
            {"damaged data", damaged},
        };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        pictures.clear();
        Make(PictureMissPolicy::DecodeNow, 8 * PictureBytes);
        const auto bad = WriteSolidPng("bad", Side, Side, 0xff405060u);
        spoil(bad);
        pictures[0] = std::make_unique<Picture>("bad", bad, Side, Side);
        EXPECT_EQ(renderer->PictureFault(*pictures[0]), std::nullopt);  // not tried yet
        Log::Capture log;
        Frame({0, 1});
        Frame({0, 1});
        EXPECT_EQ(log.Count("bad.png"), 1u);
        EXPECT_EQ(renderer->Stats().pictureDraws, 2u);
        EXPECT_EQ(renderer->Stats().pictureSkips, 2u);
        const auto fault = renderer->PictureFault(*pictures[0]);
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find("could not be decoded"), std::string::npos) << *fault;
        EXPECT_EQ(renderer->PictureFault(*pictures[1]), std::nullopt);
    }
}

// A prefetched picture goes into its texture a band of rows a frame, never more than the
// upload budget, is not drawn before its last band, and then shows every row.
TEST_F(PictureCacheTest, PrefetchedPicturesGoInByBandsWithinTheUploadBudget) {
    Make(PictureMissPolicy::DecodeNow, 8 * PictureBytes);
    const std::size_t budget = PictureBytes / 3 + 100;  // 21 rows
    renderer->Pictures().SetUploadBudget(budget);
    // Each row its own colour, so a band that never went in would show.
    pictures[0] = std::make_unique<Picture>(
        "rows",
        WritePng("rows", Side, Side,
                 [](int, int y) { return 0xff000000u | static_cast<std::uint32_t>(y * 4) << 16; }),
        Side, Side);
    renderer->Prefetch(*pictures[0]);
    renderer->Prefetch(*pictures[1]);
    int frames = 0;
    while (!renderer->PictureReady(*pictures[1]) && frames < 20) {
        EXPECT_EQ(renderer->PictureReady(*pictures[0]), frames >= 4) << "after frame " << frames;
        renderer->Render({});
        ++frames;
    }
    // 64 rows in bands of 21 rows: the first picture in four frames; what the fourth frame
    // leaves of its budget starts the second one, in by the seventh.
    EXPECT_EQ(frames, 7);
    EXPECT_LE(renderer->Pictures().LargestFrameUpload(), budget);
    EXPECT_GT(renderer->Pictures().LargestFrameUpload(), 0u);
    EXPECT_EQ(renderer->Pictures().Misses(), 0u);

    UI::DrawList list;
    UI::DrawCommand c;
    c.kind = UI::DrawCommand::Kind::Picture;
    c.picture = pictures[0].get();
    c.rect = {0, 96, Side, Side};  // the top 64 rows of the 90 x 160 output
    c.color = UI::Color::White();
    list.commands.push_back(c);
    renderer->Render(list);
    for (int y : {0, 20, 21, 42, 43, 63}) {
        const auto red = static_cast<int>((renderer->ReadPixel(10, y) >> 16) & 0xffu);
        EXPECT_NEAR(red, y * 4, 1) << "row " << y;
    }
}

// A header that claims 60000 x 60000 would have the decoder reserve 14 GB before it notices
// the data is missing: it is refused from the header.
TEST(PictureDecoder, APictureLargerThanThePhoneLimitIsRefusedBeforeDecoding) {
    Engine::Testing::TempDirectory dir;
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t side : {60000u, 60000u}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(side >> shift);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    const auto path = dir.Write("huge.png", bytes);
    Log::Capture log;
    PictureDecoder::Decoded decoded = PictureDecoder::DecodeNow("huge", path);
    EXPECT_EQ(decoded.surface, nullptr);
    EXPECT_NE(decoded.error.find("60000 x 60000 pixels is more than the 4096 a side"),
              std::string::npos)
        << decoded.error;
    EXPECT_EQ(log.Count("huge.png is not decoded"), 1u);
}

}  // namespace
}  // namespace Engine::Sdl
