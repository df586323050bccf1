// The run's outputs: dumps and screenshots replace a regular file only once written in full,
// devices and pipes are written directly, the log reaches its file line by line and says when it
// cannot, and a stop request ends a headless run after the frame in progress.
#include "platform/core/Output.h"
#include "backend/headless/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/driver/StopRequest.h"
#include "platform/render/Textures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class OutputTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cupcake-output-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The files in the folder, to see that no temporary file is left behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string failureOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const OutputError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir;
};

TEST_F(OutputTest, RegularFilesAreReplacedWholeThroughARename) {
    std::string file = path("d.json");
    writeOutput(file, "first", "dump");
    EXPECT_EQ(read(file), "first");
    struct stat before {};
    ::stat(file.c_str(), &before);
    writeOutput(file, "second, longer", "dump");
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(read(file), "second, longer");
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed over the old one
    EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
}

TEST_F(OutputTest, DevicesAreWrittenDirectlyAndTheirFailuresNamed) {
    writeOutput("/dev/null", "anything", "dump");
    struct stat st {};
    ::stat("/dev/null", &st);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(failureOf([] { writeOutput("/dev/full", "x", "dump"); }),
              "/dev/full: cannot write the dump: No space left on device");
    // Through a link with a picture's name, as a script's shot line would write.
    fs::create_symlink("/dev/full", dir / "full.png");
    EXPECT_EQ(failureOf([&] { writeOutput(path("full.png"), "x", "screenshot"); }),
              path("full.png") + ": cannot write the screenshot: No space left on device");
}

TEST_F(OutputTest, AMissingFolderIsAFailureAndLeavesNothing) {
    EXPECT_EQ(failureOf([&] { writeOutput(path("no/d.json"), "x", "dump"); }),
              path("no/d.json") + ": cannot write the dump: No such file or directory");
    EXPECT_EQ(failureOf([&] { writeOutput(dir.string(), "x", "dump"); }),
              dir.string() + ": cannot write the dump: Is a directory");
    EXPECT_TRUE(files().empty());
}

TEST_F(OutputTest, AWriteCutShortKeepsTheOldFileWholeAndLeavesNoPartialOne) {
    std::string file = path("shot.png");
    writeOutput(file, "old picture", "screenshot");
    // A disk that fills up: the file size limit stops the write part-way (EFBIG, signal ignored).
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message = failureOf([&] { writeOutput(file, std::string(100000, 'x'), "screenshot"); });
    std::vector<uint8_t> noise(256 * 256 * 4); // a picture that does not compress to a few bytes
    Random random;
    for (uint8_t& b : noise)
        b = uint8_t(random.next());
    std::string png;
    bool written = render::writePng(path("new.png"), 256, 256, noise, png);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, file + ": cannot write the screenshot: File too large");
    EXPECT_EQ(read(file), "old picture");
    EXPECT_FALSE(written);
    EXPECT_EQ(png, path("new.png") + ": cannot write the screenshot: File too large");
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
}

TEST_F(OutputTest, LogLinesReachTheFileAsTheyAreWritten) {
    std::string file = path("run.log");
    Log log;
    log.setSink(std::fopen(file.c_str(), "w"), true, file);
    log.write("one");
    log.write("two");
    EXPECT_EQ(read(file), "0.000 0 one\n0.000 0 two\n"); // before any close
    EXPECT_TRUE(log.closeSink());
    EXPECT_EQ(log.failure(), "");
}

TEST_F(OutputTest, ALogThatCannotBeWrittenSaysSoAndEndsTheRun) {
    Engine engine;
    engine.log().setSink(std::fopen("/dev/full", "w"), true, "/dev/full");
    EXPECT_FALSE(runMustEnd(engine));
    engine.log().write("lost");
    EXPECT_EQ(engine.log().failure(), "/dev/full: cannot write the log: No space left on device");
    EXPECT_TRUE(runMustEnd(engine));
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, 100}), 0u);
    EXPECT_FALSE(engine.log().closeSink());
    EXPECT_TRUE(engine.log().contains("lost")); // kept in memory still
}

struct StopAsker : Component {
    uint64_t atFrame = 0;
    void onFrame() override {
        if (engine().frame() == atFrame) requestStop(SIGTERM);
    }
};

TEST_F(OutputTest, AStopRequestEndsTheRunAfterTheFrameInProgress) {
    Engine engine;
    engine.create("Asker")->add<StopAsker>().atFrame = 4;
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, 100}), 5u);
    EXPECT_EQ(engine.frame(), 5u);
    EXPECT_EQ(stopSignal(), SIGTERM);
    clearStopRequest();
    EXPECT_EQ(stopSignal(), 0);
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, 10}), 10u);
}

} // namespace
