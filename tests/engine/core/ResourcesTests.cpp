/*
 * Tests how Resources finds texts, pictures and audio clips by name under an assets folder, using
 * real files in a temporary directory. The pictures there are little more than PNG headers, which
 * is enough because a picture's size is taken from its first bytes. A refused name and a missing
 * file both come back empty or null, so the tests read a Log::Capture to tell them apart.
 * ReadWholeFile and PngSize are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/engine/core/TempDirectory.h"

using Engine::Resources;
using Engine::Testing::TempDirectory;

namespace {

// The first 24 bytes of a PNG of `width` × `height`: signature, IHDR length, type and size.
std::string PngHeader(std::uint32_t width, std::uint32_t height, std::string_view chunk = "IHDR") {
    // The length is given explicitly, and the signature is the 8 bytes that open any PNG file.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the highest byte first: 1928 is written as 00 00 07 88.
    auto put32 = [&bytes](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    };
    // The length of the IHDR data: 4 bytes of width, 4 of height and the 5 appended last.
    put32(13);
    bytes += chunk;
    put32(width);
    put32(height);
    bytes += std::string("\x08\x06\0\0\0", 5);  // depth, colour type, the rest of IHDR
    return bytes;
}

class ResourcesTest : public ::testing::Test {
protected:
    // dir is declared before resources because its path is needed here. The files are written only
    // after resources is built, so a name has to be looked up on disk when it is asked for.
    ResourcesTest() : resources(dir.Path() / "assets") {
        dir.Write("assets/Images/12_top.png", PngHeader(1928, 1066));
        dir.Write("assets/Images/not_a_picture.png", "GIF89a and then some");
        // Twenty bytes end right after the width, so the height is missing.
        dir.Write("assets/Images/short.png", PngHeader(10, 10).substr(0, 20));
        dir.Write("assets/Images/zero.png", PngHeader(0, 10));
        dir.Write("assets/Images/wrong_chunk.png", PngHeader(10, 10, "gAMA"));
        dir.Write("assets/RemoteConfig.json", R"({"max_health": 5})");
        dir.Write("assets/Notes.txt", "plain");
        // The same name with two extensions shows which one is tried first; the two tap files do
        // this for audio.
        dir.Write("assets/Notes.json", "{}");
        dir.Write("assets/Audio/tap.ogg", "OggS");
        dir.Write("assets/Audio/tap.wav", "RIFF");
        dir.Write("assets/Audio/win.ogg", "OggS");
    }

    // The assets live in dir/assets, so that dir/outside.txt is a file outside them.
    TempDirectory dir;
    Resources resources;
};

TEST_F(ResourcesTest, NamesFindTheirFileWithTheUsualExtensions) {
    EXPECT_EQ(resources.LoadText("RemoteConfig"), R"({"max_health": 5})");
    EXPECT_EQ(resources.LoadText("Notes"), "{}") << ".json is tried before .txt";
    EXPECT_EQ(resources.LoadText("Notes.txt"), "plain") << "a full file name works too";
    // Both tap files exist, so .wav is tried before .ogg; win has only the second and is still
    // found.
    EXPECT_EQ(resources.LoadAudioClip("Audio/tap")->Path(), resources.Root() / "Audio/tap.wav");
    EXPECT_EQ(resources.LoadAudioClip("Audio/win")->Path(), resources.Root() / "Audio/win.ogg");
    EXPECT_FALSE(resources.LoadText("Missing"));
    EXPECT_EQ(resources.LoadAudioClip("Audio/missing"), nullptr);
    // The path exists, so finding something there is not enough: it has to be a file.
    EXPECT_FALSE(resources.LoadText("Images")) << "a folder is not a text";
}

TEST_F(ResourcesTest, APictureKnowsItsSizeFromTheHeaderAndIsLoadedOnce) {
    std::shared_ptr<Engine::Picture> top = resources.LoadPicture("Images/12_top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Width(), 1928);
    EXPECT_EQ(top->Height(), 1066);
    EXPECT_EQ(top->Name(), "Images/12_top");
    EXPECT_EQ(top->Path(), resources.Root() / "Images/12_top.png");
    // Shared pointers are compared, so equal means the very same object, not just a picture of the
    // same size.
    EXPECT_EQ(resources.LoadPicture("Images/12_top"), top);
    EXPECT_EQ(resources.LoadAudioClip("Audio/tap"), resources.LoadAudioClip("Audio/tap"));
}

TEST_F(ResourcesTest, AFileThatIsNotAPngGivesNoPictureAndSaysWhy) {
    // Each name fails a different check: the signature, the length, a width of zero and the type
    // of the first chunk.
    for (const char* name :
         {"Images/not_a_picture", "Images/short", "Images/zero", "Images/wrong_chunk"}) {
        // A new capture for each name, so that a warning for one cannot satisfy the check for the
        // next.
        Engine::Log::Capture log;
        EXPECT_EQ(resources.LoadPicture(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Warning, "not a readable PNG")) << name;
    }
    EXPECT_EQ(resources.LoadPicture("Images/missing"), nullptr);
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheAssetsFolderAreRefusedAndLogged) {
    // Each of these would otherwise reach a real file: the fixture puts one there.
    dir.Write("outside.txt", "secret");
    // Joining an absolute path to the root with the filesystem library drops the root, so such a
    // name would be opened as it stands.
    const std::string absolute = (resources.Root() / "Notes.txt").string();
    // "Images/../Notes" would end up inside the folder and is refused all the same, for its ".."
    // part. The length of 10 keeps the NUL and what follows it in the string.
    const std::string cases[] = {
        absolute, "../outside", "Images/../Notes", "Images\\12_top", std::string("Notes\0.txt", 10),
        "",
    };
    for (const std::string& name : cases) {
        Engine::Log::Capture log;
        EXPECT_FALSE(Resources::IsSafeName(name)) << name;
        EXPECT_FALSE(resources.LoadText(name)) << name;
        EXPECT_EQ(resources.LoadPicture(name), nullptr) << name;
        EXPECT_EQ(resources.LoadAudioClip(name), nullptr) << name;
        // One line for each of the three loads; the name check by itself logs nothing.
        EXPECT_EQ(log.Count("Refused the resource name"), 3u) << name;
    }
    Engine::Log::Capture log;
    EXPECT_TRUE(log.Lines().empty());
    resources.LoadText(std::string("Notes\0.txt", 10));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(std::string("Notes\0.txt", 10)), std::string::npos)
        << "the NUL is kept, not cut off";
    EXPECT_NE(Engine::Log::SinkText(log.Lines()[0].text).find("Notes\\x00.txt"), std::string::npos)
        << "and spelled out in the file";
}

// A header that asks for more than a phone could hold is refused before any decode.
TEST_F(ResourcesTest, APictureLargerThanThePhoneLimitIsRefusedFromItsHeader) {
    // At four bytes a pixel this would decode to about 14 GB, though the file holds only a few
    // bytes.
    dir.Write("assets/Images/huge.png", PngHeader(60000, 60000));
    // One side over the limit is enough, however few pixels the picture has.
    dir.Write("assets/Images/wide.png", PngHeader(4097, 10));
    dir.Write("assets/Images/tall.png", PngHeader(10, 4097));
    // Exactly 4096 on both sides is still accepted.
    dir.Write("assets/Images/limit.png", PngHeader(4096, 4096));
    for (const char* name : {"Images/huge", "Images/wide", "Images/tall"}) {
        Engine::Log::Capture log;
        EXPECT_EQ(resources.LoadPicture(name), nullptr) << name;
        EXPECT_EQ(log.Count("more than the 4096 a side"), 1u) << name;
    }
    ASSERT_NE(resources.LoadPicture("Images/limit"), nullptr);
    EXPECT_EQ(resources.LoadPicture("Images/limit")->Width(), Engine::MaxPictureSide);
}

// Names are checked as text, and then where they really lead: a link inside the assets folder
// must not reach a file outside it.
TEST_F(ResourcesTest, ALinkThatLeadsOutsideTheAssetsFolderIsRefused) {
    dir.Write("outside.txt", "secret");
    dir.Write("elsewhere/level.png", PngHeader(10, 10));
    const std::filesystem::path root = resources.Root();
    std::filesystem::create_symlink(dir.Path() / "outside.txt", root / "Leak.txt");
    // Here the folder is the link and level.png an ordinary file, so checking the last part of the
    // path alone would miss it.
    std::filesystem::create_directory_symlink(dir.Path() / "elsewhere", root / "Linked");
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // Notes.txt in the root.
    std::filesystem::create_symlink("Notes.txt", root / "Alias.txt");  // stays inside

    Engine::Log::Capture log;
    EXPECT_FALSE(resources.LoadText("Leak"));
    EXPECT_EQ(resources.LoadPicture("Linked/level"), nullptr);
    // One refusal for the file link and one for the folder link; Alias is read after this count.
    EXPECT_EQ(log.Count("leads it outside the assets folder"), 2u);
    EXPECT_EQ(resources.LoadText("Alias"), "plain");
}

TEST_F(ResourcesTest, AMissingButSafeNameIsNotReportedAsRefused) {
    Engine::Log::Capture log;
    EXPECT_FALSE(resources.LoadText("Levels/none"));
    // The result is empty just as for a refused name; only the log shows the difference.
    EXPECT_EQ(log.Count("Refused"), 0u);
    EXPECT_TRUE(Resources::IsSafeName("Images/12_top"));
    // Single dots within a name are allowed, in folders as well as in files.
    EXPECT_TRUE(Resources::IsSafeName("a.b/c.d"));
}

// The decoder reads a picture file whole: every byte of it, zeros and all, or a reason why not.
TEST(ReadWholeFile, ReadsEveryByteOrSaysWhyNot) {
    TempDirectory dir;
    std::string content;
    // 7 and 256 share no factor, so the pattern runs through all 256 byte values, including zero
    // and both line-break bytes.
    for (int i = 0; i < 300000; ++i) content += static_cast<char>((i * 7) % 256);
    const auto path = dir.Write("big.bin", content);
    // Starts with old content, so a read that appended instead of replacing would fail the
    // comparison.
    std::vector<unsigned char> bytes{1, 2, 3};
    std::string error;
    ASSERT_TRUE(Engine::ReadWholeFile(path, bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    ASSERT_TRUE(Engine::ReadWholeFile(dir.Write("empty", ""), bytes, error)) << error;
    EXPECT_TRUE(bytes.empty());

    // A path that does not exist and one that is a folder; both must fail with a message that
    // names the path.
    for (const std::filesystem::path& bad : {dir.Path() / "missing.png", dir.Path()}) {
        error.clear();
        EXPECT_FALSE(Engine::ReadWholeFile(bad, bytes, error)) << bad;
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
        EXPECT_TRUE(bytes.empty()) << bad;
    }
}

TEST(PngSize, ComesFromTheFirstBytesOfAFile) {
    const std::string header = PngHeader(1928, 1066);
    // The span only borrows the string, so a temporary passed to it must last until PngSize
    // returns, as it does within one expression. Unsigned bytes keep values such as 0x88 from
    // turning negative.
    const auto span = [](const std::string& s) {
        return std::span(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    EXPECT_EQ(Engine::PngSize(span(header)), std::pair(1928, 1066));
    // One byte short: the height ends with the 24th byte.
    EXPECT_EQ(Engine::PngSize(span(header.substr(0, 23))), std::nullopt);
    EXPECT_EQ(Engine::PngSize(span(PngHeader(0, 5))), std::nullopt);
    EXPECT_EQ(Engine::PngSize(span(PngHeader(5, 5, "IDAT"))), std::nullopt);
}

}  // namespace
