// SPDX-License-Identifier: MIT
// The replay as an animation: the GIF read back by Qt's own GIF reader (frames, delays, loop,
// size), its frames against the replay's pictures, the PNG frames of --frames and their
// refusal to overwrite, and the surface's picture. They go through the writer that the
// picture module ships.
#include "plot/animation.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/pictures.h"
#include "engine/descent.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "plot/surface.h"
#include "runtime/framenames.h"
#include "shipped_pictures.h"

namespace {

namespace fs = std::filesystem;

using shipped_pictures::Outcome;
using shipped_pictures::RunWithPictures;
using shipped_pictures::TempDir;

// A file that cannot be opened reads as an empty string, so a missing picture shows up in the
// caller's checks and not here.
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The frames of a GIF as Qt reads them, with their delays in milliseconds.
struct Decoded {
  std::vector<QImage> frames;
  std::vector<int> delays;
  int loops = 0;
  QSize size;
};

// The reader works on `buffer`, which works on `data`, so both must outlive the loop. Bytes that
// cannot be decoded give an empty frame list, which the callers catch by comparing the number of
// frames.
Decoded Decode(const std::string& bytes) {
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  Decoded d;
  d.size = reader.size();
  d.loops = reader.loopCount();
  for (QImage image; reader.read(&image);) {
    d.frames.push_back(image.convertToFormat(QImage::Format_RGB32));
    // Asked after the read, the delay is the time the frame just read stays on show, so delays[k]
    // belongs to frames[k].
    d.delays.push_back(reader.nextImageDelay());
  }
  return d;
}

// The share of pixels whose colours differ by more than `tolerance` (the sum over R, G, B).
double Differing(const QImage& a, const QImage& b, int tolerance) {
  // One common format makes the pixels comparable. The loops run over the size of `a`, so `b` must
  // be at least as large and `a` must not be empty.
  const QImage x = a.convertToFormat(QImage::Format_RGB32),
               y = b.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      // The comparison adds 0 or 1, so a pixel counts once however far off it is. With a tolerance
      // of 60, channel differences of 20, 20 and 20 do not count, while 20, 20 and 21 do.
      differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q)) >
                   tolerance;
    }
  }
  return static_cast<double>(differing) / (x.width() * x.height());
}

// The squares at h = 1.5, the run the README animates: a few iterations with halvings.
const std::vector<std::string> kSquares{"--function", "2", "--step", "1.5"};

// `args` is taken by value, so the shared kSquares stays as it is for the other tests.
std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// The engine is reset on both sides of each test because its state outlives a command: the tests
// read the finished run back through engine::LastRun().
class Animation : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetState(); }
  void TearDown() override { engine::ResetState(); }
  TempDir dir_;
  cli::pictures::OffscreenGui gui_;
};

struct SpeedCase {
  const char* name;
  // Appended to the command line; an empty list tests the speed used when --fps is not given.
  std::vector<std::string> fps;
  int delay;  // milliseconds a frame
};

class AnimationSpeed : public Animation, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimationSpeed, ReadsBackAsOneLoopingFramePerIterationAtItsSpeed) {
  std::vector<std::string> args = With(kSquares, {"--animation", dir_ / "a.gif"});
  args.insert(args.end(), GetParam().fps.begin(), GetParam().fps.end());
  const Outcome run = RunWithPictures(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const engine::Run record = engine::LastRun();
  const Decoded gif = Decode(Read(dir_ / "a.gif"));
  EXPECT_EQ(gif.size, plot::kAnimationSize);
  EXPECT_EQ(gif.loops, -1);  // for ever
  // Iteration 0 has a frame too, hence the one extra. The assertion stops the test here on a
  // mismatch, so delays.back() below has an element to read.
  ASSERT_EQ(gif.frames.size(), static_cast<size_t>(record.IterationCount()) + 1);
  // The last frame is left out because it is held for two seconds at every speed. Adding to k,
  // instead of subtracting from size(), keeps the bound from wrapping on an empty list.
  for (size_t k = 0; k + 1 < gif.delays.size(); ++k)
    EXPECT_EQ(gif.delays[k], GetParam().delay) << k;
  EXPECT_EQ(gif.delays.back(), 2000);
  for (const QImage& frame : gif.frames) EXPECT_EQ(frame.size(), plot::kAnimationSize);
}

// Each delay is 1000 / fps: 4 gives 250 ms, 0.5 gives 2000 and 50 gives 20. GIF counts delays in
// hundredths of a second, so these all fit exactly. At half a frame a second the ordinary delay
// equals the final hold, so only the other cases tell the two apart.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeed,
                         ::testing::Values(SpeedCase{"default_two_a_second", {}, 500},
                                           SpeedCase{"four", {"--fps", "4"}, 250},
                                           SpeedCase{"half", {"--fps", "0.5"}, 2000},
                                           SpeedCase{"fifty", {"--fps", "50"}, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Animation, EachFrameIsTheReplaysPictureOfItsIterationWithThePathGrowing) {
  const Outcome run =
      RunWithPictures(With(kSquares, {"--animation", dir_ / "a.gif", "--frames", dir_.path()}));
  ASSERT_EQ(run.status, 0) << run.err;
  const engine::Run record = engine::LastRun();
  // The expected pictures are drawn anew from the recorded run, then both outputs of the one
  // command are held against them: the GIF within a tolerance, the PNG files exactly.
  const std::vector<QImage> pictures = plot::AnimationFrames(record, plot::kAnimationSize, '.');
  const Decoded gif = Decode(Read(dir_ / "a.gif"));
  ASSERT_EQ(gif.frames.size(), pictures.size());
  const std::vector<std::string> names = runtime::FrameNames(pictures.size());
  std::set<std::string> expected(names.begin(), names.end());
  expected.insert("a.gif");
  // Comparing whole sets catches a stray file as well as a missing or misnamed frame.
  EXPECT_EQ(dir_.Names(), expected);
  for (size_t k = 0; k < pictures.size(); ++k) {
    // The palette keeps the flat colours and maps anti-aliased edges to near entries.
    EXPECT_LT(Differing(gif.frames[k], pictures[k], 60), 0.002) << "frame " << k;
    // The PNG frames are the pictures themselves.
    QImage png;
    ASSERT_TRUE(png.loadFromData(QByteArray::fromStdString(Read(dir_ / names[k])), "PNG"));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              pictures[k].convertToFormat(QImage::Format_RGB32))
        << names[k];
  }
  // The frames differ from one iteration to the next: the replay moves.
  for (size_t k = 1; k < gif.frames.size(); ++k) {
    EXPECT_GT(Differing(gif.frames[k], gif.frames[k - 1], 60), 0.0005) << "frame " << k;
  }
}

TEST_F(Animation, AHundredIterationMapStaysUnderTwoMegabytes) {
  // No number of iterations is given, so the 101 frames expected below rest on the command's
  // defaults.
  const Outcome run = RunWithPictures({"--formula", "(1-x1)^2+100*(x2-x1^2)^2", "--step", "0.001",
                                       "--start", "-1.5", "2", "--low", "-2", "-1", "--high", "2",
                                       "3", "--animation", dir_ / "r.gif"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bytes = Read(dir_ / "r.gif");
  // The bound is 2 * 1,048,576 = 2,097,152 bytes.
  EXPECT_LT(bytes.size(), 2u << 20);
  EXPECT_EQ(Decode(bytes).frames.size(), 101u);  // iterations 0 ... 100
}

TEST_F(Animation, AComparisonMovesEveryRunTogether) {
  const Outcome single = RunWithPictures(With(kSquares, {"--animation", dir_ / "one.gif"}));
  ASSERT_EQ(single.status, 0) << single.err;
  // The single run's length serves as a lower bound for the comparison, whose longest run decides
  // its number of frames.
  const int singleFrames = static_cast<int>(Decode(Read(dir_ / "one.gif")).frames.size());
  const Outcome run = RunWithPictures(With(
      kSquares, {"--compare", "halving,fixed", "--animation", dir_ / "both.gif", "--fps", "4"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const Decoded gif = Decode(Read(dir_ / "both.gif"));
  EXPECT_EQ(gif.loops, -1);
  // A frame for each iteration of the longer run, the shorter one standing at its end.
  ASSERT_GE(static_cast<int>(gif.frames.size()), singleFrames);
  for (size_t k = 0; k + 1 < gif.delays.size(); ++k) EXPECT_EQ(gif.delays[k], 250) << k;
  EXPECT_EQ(gif.delays.back(), 2000);
  // Each frame moves some run on.
  for (size_t k = 1; k < gif.frames.size(); ++k) {
    // Once the shorter run stands still, only the other one changes the picture, so any differing
    // pixel is enough here, unlike the 0.0005 asked of a single run.
    EXPECT_GT(Differing(gif.frames[k], gif.frames[k - 1], 60), 0.0) << "frame " << k;
  }
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> present;  // files in DIR before the run
  bool refused;
};

class FramesRefusal : public Animation, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FramesRefusal, NothingIsOverwrittenSilently) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // command starts.
  for (const std::string& name : GetParam().present) std::ofstream(dir_ / name) << "keep";
  const std::set<std::string> before = dir_.Names();
  const Outcome run =
      RunWithPictures(With(kSquares, {"--frames", dir_.path(), "--map", dir_ / "map.png"}));
  if (GetParam().refused) {
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("minimizer-cli: --frames: '" + dir_.path() + "' already holds"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir_.Names(), before);  // not even the map
  } else {
    EXPECT_EQ(run.status, 0) << run.err;
    // More than two new names means the map and at least two frames.
    EXPECT_GT(dir_.Names().size(), before.size() + 2);
  }
  // Checked after both outcomes: an accepted run must leave the files it found alone too.
  for (const std::string& name : GetParam().present) EXPECT_EQ(Read(dir_ / name), "keep");
}

// The refused names all fit runtime::IsFrameName, even where this run would not write that very
// name: "frame-7.png" differs from "frame-007.png", yet a video tool could take it for part of the
// sequence. The accepted names each break the pattern, by a letter, another extension or no digits
// at all.
INSTANTIATE_TEST_SUITE_P(
    Directories, FramesRefusal,
    ::testing::Values(RefusalCase{"first_frame", {"frame-000.png"}, true},
                      RefusalCase{"other_padding", {"frame-7.png"}, true},
                      RefusalCase{"a_longer_run", {"notes.txt", "frame-1234.png"}, true},
                      RefusalCase{"empty", {}, false},
                      RefusalCase{"other_names",
                                  {"frame-x.png", "frame-001.jpg", "frame-.png", "notes.txt"},
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameNames, ArePaddedToTheCount) {
  EXPECT_EQ(runtime::FrameNames(3),
            (std::vector<std::string>{"frame-000.png", "frame-001.png", "frame-002.png"}));
  // The last of 1001 frames has index 1000, whose four digits widen every name, so the first
  // becomes "frame-0000.png".
  EXPECT_EQ(runtime::FrameNames(1001).back(), "frame-1000.png");
  EXPECT_EQ(runtime::FrameNames(1001).front(), "frame-0000.png");
  // Any number of digits is recognised, also the two that FrameNames itself never writes.
  EXPECT_TRUE(runtime::IsFrameName("frame-12.png"));
  // The match respects case, unlike the extension test of IsGifName.
  EXPECT_FALSE(runtime::IsFrameName("frame-12.PNG"));
  EXPECT_FALSE(runtime::IsFrameName("frame-1a.png"));
}

TEST_F(Animation, SurfaceIsDrawnAtItsSizeFromTheViewAsked) {
  const std::vector<std::string> args = With(kSquares, {"--surface", dir_ / "s.png"});
  ASSERT_EQ(RunWithPictures(args).status, 0);
  // `args` already holds --surface, so this command gives it twice. The later name has to win:
  // t.png must exist, and s.png must keep the default view for the comparison below.
  ASSERT_EQ(RunWithPictures(With(args, {"--surface", dir_ / "t.png", "--view", "0,90"})).status, 0);
  QImage side, top;
  ASSERT_TRUE(side.load(QString::fromStdString(dir_ / "s.png")));
  ASSERT_TRUE(top.load(QString::fromStdString(dir_ / "t.png")));
  EXPECT_EQ(side.size(), plot::kSurfaceSize);
  EXPECT_GT(Differing(side, top, 60), 0.05);  // the view turned the picture
}

}  // namespace
