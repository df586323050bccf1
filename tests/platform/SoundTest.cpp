// Sound sources: the playing state kept from clip lengths and game time (no device needed), pause
// and resume, looping, volume, channels and variants, what the audio device is told, and the clip
// table read from a folder of sound files.
#include "platform/media/Sound.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/WavFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// These tests step a real Engine frame by frame and look at a sound source from two sides: its own
// playing and paused state, and the calls that reach a RecordingDevice as lines of text.
// SoundFixture sets up the clip table first, then the device, then one source, and empties the
// record so that a test sees its own calls. The SoundFolder tests write real files to a scratch
// folder and read them back through the clip table and the WAV functions. Frame counts rest on 60
// frames to a second, so a clip of 0.5 seconds lasts 30 calls of tick.
void run(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.tick({});
}

// Writes down what the platform tells the device.
struct RecordingDevice : AudioDevice {
    // Not owned: the engine takes the device over, while the list stays with the fixture, where
    // tests read and clear it.
    std::vector<std::string>* calls;
    explicit RecordingDevice(std::vector<std::string>* c) : calls(c) {}
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override {
        // Offsets arrive in seconds and are written as frames, volumes as tenths. Adding 0.5
        // before the cut to int rounds to the nearest, so 10 frames, about 0.1667 seconds, cannot
        // come out as 9, and volume 0.3f is written as 3.
        calls->push_back("play " + std::to_string(source) + " " + clip + " at " +
                         std::to_string(int(offset * 60 + 0.5)) + (loop ? " loop" : "") + " volume " +
                         std::to_string(int(volume * 10 + 0.5)));
    }
    void pause(int source) override { calls->push_back("pause " + std::to_string(source)); }
    void stop(int source) override { calls->push_back("stop " + std::to_string(source)); }
    void setVolume(int source, float volume) override {
        calls->push_back("volume " + std::to_string(source) + " " + std::to_string(int(volume * 10 + 0.5)));
    }
    void setChannel(int source, SoundChannel channel) override {
        // The Effects channel leaves no line, so tests that don't care about channels need not
        // list it.
        if (channel != SoundChannel::Effects)
            calls->push_back("channel " + std::to_string(source) +
                             (channel == SoundChannel::Music ? " music" : " jingle"));
    }
    void load(const SoundClips& clips) override {
        calls->push_back("load " + std::to_string(clips.all().size()));
    }
};

struct SoundFixture : ::testing::Test {
    std::vector<std::string> device; // outlives the engine, which stops its sources as it goes
    Engine engine;
    SoundSource* tick = nullptr;

    void SetUp() override {
        // The clips go in before the device, so the "load 2" expected below counts these two.
        engine.system<Audio>().clips().set("tick", 0.5, true); // 30 frames
        engine.system<Audio>().clips().set("music", 96, true);
        engine.system<Audio>().setDevice(std::make_unique<RecordingDevice>(&device));
        EXPECT_EQ(device, std::vector<std::string>{"load 2"}) << "a new device gets the clip table";
        // Dropping the load line lets each test compare the whole record with its own calls.
        device.clear();
        tick = &engine.create("Tick")->add<SoundSource>();
        tick->clip = "tick";
        // One frame passes before the test body, so the source is already in the running scene
        // when it is first played.
        run(engine, 1);
    }
};

TEST_F(SoundFixture, PlaysForTheClipsLength) {
    tick->play();
    // Frame 29 of 30 is the last on which the clip still plays; the next one ends it.
    run(engine, 29);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
    // A clip that runs out by itself sends no stop: the record holds the play call alone.
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 10"}));
}

TEST_F(SoundFixture, PauseKeepsThePlaceAndPlayResumes) {
    tick->play();
    run(engine, 10);
    tick->pause();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(tick->isPaused());
    // Far more frames than the clip has: time spent paused must not count towards its length.
    run(engine, 100);
    tick->play(); // resumes with 20 frames left
    run(engine, 19);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
    // Resuming reaches the device as a second play with an offset, here 10 frames, since
    // AudioDevice gets no separate resume call.
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 10", "pause 1",
                                                "play 1 tick at 10 volume 10"}));
}

TEST_F(SoundFixture, PlayWhilePlayingStartsOver) {
    tick->play();
    run(engine, 20);
    tick->play();
    // 20 and 29 frames make 49, well past the clip's 30, so the source can still be playing only
    // if the second play set the time back to zero.
    run(engine, 29);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
}

TEST_F(SoundFixture, LoopingPlaysUntilStopped) {
    tick->loop = true;
    tick->play();
    // 75 frames are two full rounds of 30 and 15 more, so the resumed play must carry offset 15,
    // not 75.
    run(engine, 75);
    EXPECT_TRUE(tick->isPlaying());
    tick->pause();
    tick->play(); // resumes 15 frames into the third round
    tick->stop();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_FALSE(tick->isPaused());
    tick->stop(); // stopping a stopped source tells the device nothing
    // The single stop at the end also shows that the second stop call was swallowed.
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 loop volume 10", "pause 1",
                                                "play 1 tick at 15 loop volume 10", "stop 1"}));
}

TEST_F(SoundFixture, PauseOfAnEndedOrStoppedSourceDoesNothing) {
    // Never played yet, so there is no place to keep and the device hears nothing.
    tick->pause();
    tick->play();
    // 10 frames longer than the clip, so the pause after it meets a source that has ended by
    // itself.
    run(engine, 40);
    tick->pause();
    EXPECT_FALSE(tick->isPaused());
    tick->play(); // from the start again
    // Had that pause been kept, this play would have resumed at some later offset instead of 0.
    EXPECT_EQ(device.back(), "play 1 tick at 0 volume 10");
}

TEST_F(SoundFixture, VolumeIsClampedAndPassedOn) {
    // Set before playing, the volume sends no call of its own; it travels with the play call as
    // "volume 3".
    tick->setVolume(0.3f);
    tick->play();
    tick->setVolume(4);
    EXPECT_EQ(tick->volume(), 1);
    tick->setVolume(-1);
    EXPECT_EQ(tick->volume(), 0);
    // The device gets the clamped values: 4 arrives as 1 (written 10) and -1 as 0.
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 3", "volume 1 10", "volume 1 0"}));
}

TEST_F(SoundFixture, UnknownClipIsLoggedAndNothingPlays) {
    tick->clip = "ding";
    tick->play();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(engine.log().contains("error: no sound clip \"ding\""));
    // A source with no clip name gets a different message, which names the object because there is
    // no clip to name.
    tick->clip.clear();
    tick->play();
    EXPECT_TRUE(engine.log().contains("error: sound source of \"Tick\" has no clip"));
    // Neither failed play may reach the device, not even as a stop or a channel call.
    EXPECT_TRUE(device.empty());
}

TEST_F(SoundFixture, PlayOnAwakeAndDestructionReachTheDevice) {
    auto& music = engine.create("BGS")->add<SoundSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnAwake = true;
    // Nobody calls play here: the first frame wakes the source and starts it.
    run(engine, 1);
    EXPECT_TRUE(music.isPlaying());
    engine.destroy(engine.find("BGS"));
    run(engine, 1);
    // The music gets number 1 although the fixture's source was created earlier: that one never
    // played, and numbers are given out on first use. Destroying a playing source must also
    // silence it on the device.
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 music at 0 loop volume 10", "stop 1"}));
}

TEST_F(SoundFixture, SourcesAreNumberedApartAndCopiesStartSilent) {
    tick->play();
    // Copied while the original plays: the clip name comes along, the playing state does not.
    ObjectRef copy = engine.instantiate(engine.find("Tick"), {1, 0, 0});
    run(engine, 1);
    auto& other = copy->get<SoundSource>();
    EXPECT_FALSE(other.isPlaying());
    EXPECT_EQ(other.clip, "tick");
    other.play();
    // The copy has a number of its own, so its calls cannot disturb source 1, which is still
    // playing.
    EXPECT_EQ(device.back(), "play 2 tick at 0 volume 10");
}

TEST_F(SoundFixture, MusicAndJinglesTellTheDeviceTheirChannel) {
    auto& music = engine.create("BGS")->add<SoundSource>();
    music.clip = "music";
    music.channel = SoundChannel::Music;
    music.play();
    tick->channel = SoundChannel::Jingle;
    tick->play();
    // The channel is told before the play call, so the device knows it when the sound begins.
    EXPECT_EQ(device, (std::vector<std::string>{"channel 1 music", "play 1 music at 0 volume 10",
                                                "channel 2 jingle", "play 2 tick at 0 volume 10"}));
}

TEST_F(SoundFixture, VariantsAreChosenFromTheListAndTheSameInEveryRun) {
    engine.system<Audio>().clips().set("bite-1", 0.5, false);
    engine.system<Audio>().clips().set("bite-2", 0.5, false);
    // Half as long as the other two, which lets the end of the test tell whose length is used.
    engine.system<Audio>().clips().set("bite-3", 0.25, false);
    // Builds the same source in whichever engine it is given and notes which clip each of 24 plays
    // chose. No frame passes between plays, so each one starts over.
    auto picks = [](Engine& e) {
        auto& eat = e.create("Eat")->add<SoundSource>();
        eat.clip = "bite-1";
        eat.variants = {"bite-1", "bite-2", "bite-3"};
        std::vector<std::string> chosen;
        for (int i = 0; i < 24; ++i) {
            eat.play();
            chosen.push_back(eat.playedClip());
        }
        return chosen;
    };
    std::vector<std::string> first = picks(engine);
    std::map<std::string, int> seen;
    for (const std::string& c : first)
        ++seen[c];
    EXPECT_EQ(seen.size(), 3u) << "every variant comes up";
    for (const std::string& c : first)
        EXPECT_TRUE(c == "bite-1" || c == "bite-2" || c == "bite-3") << c;

    Engine again;
    // The new engine has its own clip table, so it needs a copy or its plays would find no clips.
    // It has run no frames and got no recording device, and the choices must come out the same all
    // the same.
    again.system<Audio>().clips() = engine.system<Audio>().clips();
    EXPECT_EQ(picks(again), first);

    // The playing time is the chosen clip's.
    auto& eat = engine.find("Eat")->get<SoundSource>();
    // Ends because bite-3 is among the picks, as checked above. No frame has passed since the last
    // play, so the full length is still ahead when the loop is done.
    while (eat.playedClip() != "bite-3")
        eat.play();
    // bite-3 lasts 0.25 seconds, 15 frames; the source's own clip, bite-1, would last 30.
    run(engine, 14);
    EXPECT_TRUE(eat.isPlaying());
    run(engine, 1);
    EXPECT_FALSE(eat.isPlaying());
}

TEST_F(SoundFixture, AnUnknownVariantIsLoggedLikeAnUnknownClip) {
    // The clip "tick" is still set and known, so the error shows that a list of variants takes its
    // place.
    tick->variants = {"tock"};
    tick->play();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(engine.log().contains("error: no sound clip \"tock\""));
}

TEST(SoundClips, SetReplacesAndRefusesEmptyLengths) {
    SoundClips clips;
    EXPECT_EQ(clips.find("bell"), nullptr) << "the platform knows no clips of its own";
    clips.set("bell", 1.5, false);
    clips.set("bell", 2.25, false);
    EXPECT_EQ(clips.find("bell")->seconds, 2.25);
    // Names match exactly, upper and lower case included.
    EXPECT_EQ(clips.find("Bell"), nullptr);
    EXPECT_THROW(clips.set("pop", 0, false), ContentError);
    // The refused call leaves no entry behind.
    EXPECT_EQ(clips.find("pop"), nullptr);
}

struct SoundFolder : ::testing::Test {
    // The test's name is part of the path, so tests of this fixture don't share a folder. It can
    // be asked for here because the fixture is built while its test is already the current one.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("cupcake-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before anything reads them. Binary mode keeps line ends untouched.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
};

TEST_F(SoundFolder, LengthsAndLoopsComeFromTheHeaders) {
    // 13230 samples at 44100 a second are 0.3 seconds; the next file has 44100 at 22050, so 2
    // seconds.
    writeWav(file("pop.wav"), std::vector<int16_t>(13230, 7), 44100, false);
    writeWav(file("stir.wav"), std::vector<int16_t>(44100, -3), 22050, true);
    write("notes.txt", "not a sound");
    SoundClips clips;
    clips.loadFolder(dir.string());
    // The text file is passed over without an error; only the two sound files count.
    ASSERT_EQ(clips.all().size(), 2u);
    EXPECT_EQ(clips.find("pop")->seconds, 0.3); // exactly: playing times stay what they were
    EXPECT_FALSE(clips.find("pop")->loopable);
    EXPECT_EQ(clips.find("pop")->file, file("pop.wav"));
    EXPECT_EQ(clips.find("stir")->seconds, 2.0);
    EXPECT_TRUE(clips.find("stir")->loopable);

    WavSound read = readWav(file("stir.wav"));
    EXPECT_EQ(read.info.rate, 22050);
    EXPECT_EQ(read.samples, std::vector<int16_t>(44100, -3));
}

TEST_F(SoundFolder, ABadFileOrFolderIsAnErrorNamingItAndTheTableStaysAsItWas) {
    std::string wav;
    {
        // A correct file serves as the raw material for the broken ones. The inner block closes
        // the stream before the loop below removes the folder.
        writeWav(file("good.wav"), std::vector<int16_t>(100, 1), 44100, false);
        std::ifstream in(file("good.wav"), std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string stereo = wav;
    // Low byte of the channel count in a WAVE header; the rest still describes a mono file.
    stereo[22] = 2; // channels
    std::string cut = wav.substr(0, wav.size() - 10);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The first 30 bytes end inside the format chunk: its body starts at byte 20, so 10 of its 16
    // bytes are left.
    const Case cases[]{
        {"text.wav", "hello, not a sound", "not a WAVE file"},
        {"stereo.wav", stereo, "not mono 16-bit PCM or IMA ADPCM"},
        {"cut.wav", cut, "sound data cut short"},
        {"header.wav", wav.substr(0, 30), "short format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder leaves one bad file per case, so the error can only be
        // about that one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A good neighbour, which must not stay in the table when the load fails, whichever of the
        // two is read first.
        writeWav(file("good.wav"), std::vector<int16_t>(100, 1), 44100, false);
        write(c.name, c.bytes);
        SoundClips clips;
        clips.set("kept", 1, false);
        try {
            clips.loadFolder(dir.string());
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "sound file " + file(c.name) + ": " + c.error);
        }
        // The one entry is "kept", from before the load.
        EXPECT_EQ(clips.all().size(), 1u) << "nothing half-loaded";
    }
    SoundClips clips;
    EXPECT_THROW(clips.loadFolder(file("missing")), ContentError);
}

TEST_F(SoundFolder, AdpcmFilesKeepTheirLengthAndTheirSound) {
    // From a single sample up to a full second; the length read back must be exactly n, odd or
    // even, though the coding packs two samples into a byte.
    for (size_t n : {size_t(1), size_t(1017), size_t(1018), size_t(14700)}) {
        SCOPED_TRACE(n);
        std::vector<int16_t> tone(n);
        for (size_t i = 0; i < n; ++i)
            tone[i] = int16_t(std::lround(12000 * std::sin(2 * 3.14159265358979 * 440 * double(i) / 14700)));
        writeWav(file("tone.wav"), tone, 14700, true, WavEncoding::ImaAdpcm);
        EXPECT_EQ(readWavInfo(file("tone.wav")).frames, int64_t(n));
        WavSound back = readWav(file("tone.wav"));
        EXPECT_TRUE(back.info.looped);
        ASSERT_EQ(back.samples.size(), n);
        EXPECT_EQ(back.samples[0], tone[0]);
        // The tiny start value keeps the division below from being by zero.
        double error = 0, signal = 1e-9;
        for (size_t i = 200; i < n; ++i) // once the coder's step has found the tone's size
            error += std::pow(back.samples[i] - tone[i], 2), signal += double(tone[i]) * tone[i];
        // Shorter tones never enter the loop, so they have no error to measure. The limit of -25
        // decibels means error energy below about 1/316 of the tone's.
        if (n > 200) {
            EXPECT_LT(10 * std::log10(error / signal), -25) << "the tone survives the coding";
        }
    }
    SoundClips clips;
    clips.loadFolder(dir.string());
    // Each pass overwrote tone.wav, so the last one is left: 14700 samples at 14700 a second.
    EXPECT_EQ(clips.find("tone")->seconds, 1.0);
}

TEST_F(SoundFolder, WritingGoesThroughATemporaryFile) {
    // Missing folders are not created; the write fails with a ContentError.
    EXPECT_THROW(writeWav(file("no/such/folder/x.wav"), {1, 2}, 44100, false), ContentError);
    writeWav(file("x.wav"), {1, 2, 3}, 44100, false);
    EXPECT_FALSE(std::filesystem::exists(file("x.wav.part")));
    EXPECT_EQ(readWavInfo(file("x.wav")).frames, 3);
}

TEST(SoundFields, VolumeMustBeFromZeroToOne) {
    struct NoReferences : ReferenceResolver {
        using ReferenceResolver::ReferenceResolver;
        // Volume and channel are plain values, so an empty reference is enough to satisfy the
        // reader's signature.
        ObjectRef resolve(const std::string&) const override { return {}; }
    };
    Engine engine;
    NoReferences refs(engine.registry());
    auto& s = engine.create("Dip")->add<SoundSource>();
    auto read = engine.registry().find("SoundSource")->fields.at("volume");
    read(s, 0.25, refs);
    EXPECT_EQ(s.volume(), 0.25f);
    // A scene value out of range is refused, whereas setVolume clamps it. Neither failed read may
    // change the 0.25 set before.
    EXPECT_THROW(read(s, 1.5, refs), ContentError);
    EXPECT_THROW(read(s, "loud", refs), ContentError);
    EXPECT_EQ(s.volume(), 0.25f);

    auto channel = engine.registry().find("SoundSource")->fields.at("channel");
    channel(s, "music", refs);
    EXPECT_EQ(s.channel, SoundChannel::Music);
    try {
        channel(s, "loud", refs);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "channel must be \"effects\", \"music\" or \"jingle\", not \"loud\"");
    }
}

} // namespace
