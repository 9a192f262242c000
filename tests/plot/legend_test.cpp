// SPDX-License-Identifier: MIT
// The map's key at the sizes a classroom's screens give the window: every text drawn whole,
// inside the picture and inside the rectangle it was laid out in, none over another, and the
// level values highest first from the highest to the lowest, in rows or on a colour bar.
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/function.h"
#include "engine_run.h"
#include "guiapp.h"
#include "paintrecorder.h"
#include "plot/maplevels.h"
#include "plot/replaymap.h"

namespace {

struct KeyCase {
  const char* name;
  QSize size;           // the picture: the map window's view, or a saved picture
  const char* formula;  // a typed function, or the default problem's cubic where null
  double step;
  bool everyLevel;  // room for a row a level
};

const KeyCase kKeyCases[] = {
    // The views of the window at its default size on 1024 × 768 and 1366 × 768, beside and
    // over the main window; the saved picture of a 720 × 600 window; the least view.
    {"cubic_1024x768", {512, 423}, nullptr, 0.1, false},
    {"cubic_1366x768", {694, 437}, nullptr, 0.1, true},
    {"cubic_1366x768_over_the_main_window", {410, 395}, nullptr, 0.1, false},
    {"cubic_600x560_window", {470, 383}, nullptr, 0.1, false},
    {"cubic_720x600_window", {690, 460}, nullptr, 0.1, false},
    {"rosenbrock_720x600_window", {690, 460}, "100*(x2-x1^2)^2+(1-x1)^2", 0.001, false},
    {"rosenbrock_1366x768", {694, 437}, "100*(x2-x1^2)^2+(1-x1)^2", 0.001, false},
    {"squares_large", {1000, 760}, "x1^2+x2^2", 0.1, true},
    {"cubic_least", {320, 280}, nullptr, 0.1, false},
};

class MapKey : public EngineRunTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(MapKey, EveryTextWholeAndApart) {
  const KeyCase& c = GetParam();
  engine::StepFactor = c.step;
  const engine::Run run =
      RunOf(c.formula ? engine::Function::Typed(c.formula, '.') : engine::Function(0));
  ASSERT_GE(run.last(), 1);

  PaintRecorder recorder(c.size);
  {
    QPainter painter(&recorder);
    plot::ReplayPicture(run, c.size, ',').Paint(painter, run.last());
  }
  const std::vector<PaintRecording::Text>& texts = recorder.recording.texts;
  ASSERT_FALSE(texts.empty());
  const QRectF picture(QPointF(0, 0), QSizeF(c.size));
  for (size_t i = 0; i < texts.size(); ++i) {
    const PaintRecording::Text& t = texts[i];
    const QString what = t.text + QStringLiteral(" at %1,%2").arg(t.at.x()).arg(t.at.y());
    EXPECT_TRUE(picture.contains(t.box)) << what.toStdString();
    // Laid out in a rectangle, a text fits it: none is cut at its edge (half a pixel of the
    // glyphs' rounding allowed).
    if (!t.clip.isEmpty()) {
      EXPECT_TRUE(t.clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box)) << what.toStdString();
    }
  }

  const QRectF plot = plot::ReplayPlotArea(run, c.size);
  const double legendWidth = plot::ReplayLegendWidth(run, c.size);
  if (legendWidth <= 0) return;  // the least picture: the key above and the lines' labels only
  const QRectF legend(plot.right() + 1, plot.top() - 1, c.size.width(), c.size.height());
  std::vector<const PaintRecording::Text*> inLegend;
  for (const PaintRecording::Text& t : texts)
    if (legend.contains(t.at)) inLegend.push_back(&t);
  for (size_t i = 0; i < inLegend.size(); ++i)
    for (size_t j = i + 1; j < inLegend.size(); ++j)
      EXPECT_FALSE(inLegend[i]->box.intersects(inLegend[j]->box))
          << inLegend[i]->text.toStdString() << " on " << inLegend[j]->text.toStdString();

  // The level values after the heading, highest first: every one, or on a colour bar the
  // highest, the lowest and some between, in their order.
  const plot::ReplaySamples samples = plot::SampleReplay(run, plot);
  ASSERT_TRUE(samples.levels);
  std::vector<std::string> levels = plot::LevelTexts(run, samples.levels->levels(), ',');
  std::reverse(levels.begin(), levels.end());
  const auto heading = std::find_if(inLegend.begin(), inLegend.end(), [](const auto* t) {
    return t->text.startsWith(QStringLiteral("линии уровня"));
  });
  // Where the entries above leave no room for the values the key ends with them: the lines
  // carry their values.
  if (heading == inLegend.end()) {
    EXPECT_FALSE(c.everyLevel);
    return;
  }
  std::vector<std::string> shown;
  for (auto it = heading + 1; it != inLegend.end(); ++it)
    shown.push_back((*it)->text.toStdString());
  // The scale's own lines (on a logarithmic one) come first; the values end the legend.
  const auto first = std::find(shown.begin(), shown.end(), levels.front());
  ASSERT_NE(first, shown.end()) << levels.front();
  shown.erase(shown.begin(), first);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), levels.back());
  EXPECT_TRUE(std::includes(levels.begin(), levels.end(), shown.begin(), shown.end(),
                            [&](const std::string& a, const std::string& b) {
                              return std::find(levels.begin(), levels.end(), a) <
                                     std::find(levels.begin(), levels.end(), b);
                            }));
  if (c.everyLevel) {
    EXPECT_EQ(shown, levels);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
