// SPDX-License-Identifier: MIT
// The run's pictures: what the SVG holds is read back and mapped through the plot's frame to
// the engine's numbers; the PNG is looked at pixel by pixel; failures leave nothing behind.
// They go through the picture module that the program ships, loaded as the program loads it.
#include "cli/pictures.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/picture_loader.h"
#include "cli/picture_module.h"
#include "engine/descent.h"
#include "engine/functions.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "plot/compare.h"
#include "plot/inset.h"
#include "plot/path.h"
#include "plot/run.h"
#include "shipped_pictures.h"
#include "tests/default_problem.h"

namespace {

namespace fs = std::filesystem;
using plot::kMapSize;
using plot::kValuesSize;
using PlotFrame = plot::Frame;

// The frames of the engine's last run, as the pictures of minimizer-cli use them.
PlotFrame MapFrame(QSize size) { return plot::MapFrame(engine::LastRun(), size); }
PlotFrame ValuesFrame(QSize size) { return plot::ValuesFrame(engine::LastRun(), size); }

using shipped_pictures::Outcome;
using shipped_pictures::RunWithPictures;
using shipped_pictures::TempDir;

// A text of an SVG where it is drawn: its baseline's start in its own coordinates, the
// transform of its group, and its font.
struct SvgText {
  QString text;
  QPointF at;
  QTransform transform;
  QString family;
  double size = 0;
  bool bold = false;

  // The text's box, in the picture's pixels, as Qt's metrics of its font measure it.
  QPolygonF Box() const {
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setBold(bold);
    const QFontMetricsF metrics(font);
    const QRectF local(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                       metrics.ascent() + metrics.descent());
    return transform.map(QPolygonF(local));
  }
  bool Rotated() const { return transform.m12() != 0 || transform.m21() != 0; }
};

// The drawn shapes of an SVG with the transforms of their groups applied.
struct Svg {
  QSizeF viewBox;
  std::vector<std::vector<QPointF>> polylines;
  std::vector<std::vector<QPointF>> casings;        // white polylines under the path
  std::vector<std::pair<QPointF, double>> circles;  // centre, radius
  std::vector<QString> texts;
  std::vector<SvgText> placed;  // the same texts with their places
  // The vertices of the <path>s drawn with each stroke colour ("#3a559a").
  std::map<QString, std::vector<QPointF>> strokes;
};

QTransform ParseMatrix(QStringView text) {
  if (!text.startsWith(u"matrix(")) return {};
  const QStringList n = text.mid(7).chopped(1).toString().split(u',');
  return QTransform(n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(),
                    n[4].toDouble(), n[5].toDouble());
}

Svg ReadSvg(const std::string& path) {
  Svg svg;
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  QXmlStreamReader xml(&file);
  std::vector<QTransform> transforms{QTransform()};
  std::vector<QString> strokes{QString()};
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == u"g") {
      transforms.pop_back();
      strokes.pop_back();
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const QTransform& t = transforms.back();
    if (xml.name() == u"svg") {
      const QStringList box =
          a.value(QLatin1String("viewBox")).toString().split(u' ', Qt::SkipEmptyParts);
      svg.viewBox = QSizeF(box.value(2).toDouble(), box.value(3).toDouble());
    } else if (xml.name() == u"g") {
      transforms.push_back(ParseMatrix(a.value(QLatin1String("transform"))) * t);
      strokes.push_back(a.value(QLatin1String("stroke")).toString());
    } else if (xml.name() == u"path") {
      // "M x,y L x,y ..." as QSvgGenerator writes a painter path of lines.
      std::vector<QPointF>& into = svg.strokes[strokes.back()];
      for (QString pair : a.value(QLatin1String("d")).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (pair.front().isLetter()) pair.remove(0, 1);
        const QStringList xy = pair.split(u',');
        if (xy.size() == 2) into.push_back(t.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
      }
    } else if (xml.name() == u"polyline") {
      std::vector<QPointF> points;
      for (const QString& pair :
           a.value(QLatin1String("points")).toString().split(u' ', Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(u',');
        points.push_back(t.map(QPointF(xy.value(0).toDouble(), xy.value(1).toDouble())));
      }
      // The path's white casing goes apart from the lines themselves.
      (strokes.back() == u"#ffffff" ? svg.casings : svg.polylines).push_back(points);
    } else if (xml.name() == u"circle") {
      const QPointF centre(a.value(QLatin1String("cx")).toDouble(),
                           a.value(QLatin1String("cy")).toDouble());
      svg.circles.emplace_back(t.map(centre), a.value(QLatin1String("r")).toDouble());
    } else if (xml.name() == u"text") {
      SvgText text;
      text.at =
          QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
      text.transform = t;
      text.family = a.value(QLatin1String("font-family")).toString();
      text.size = a.value(QLatin1String("font-size")).toDouble();
      text.bold = a.value(QLatin1String("font-weight")).toInt() >= 600;
      text.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      svg.texts.push_back(text.text);
      svg.placed.push_back(text);
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return svg;
}

// Text that the picture wraps over several lines is found as well.
bool HasText(const Svg& svg, const QString& text) {
  QStringList all;
  for (const QString& t : svg.texts) all << t.trimmed();
  return all.join(u' ').contains(text);
}

// The SVG writes coordinates with six significant digits: a thousandth of a pixel.
double Tolerance(const PlotFrame& frame, bool horizontal) {
  return horizontal ? 2e-3 * (frame.data.xMax - frame.data.xMin) / frame.area.width()
                    : 2e-3 * (frame.data.yMax - frame.data.yMin) / frame.area.height();
}

double Coordinate(const engine::Vector& v, int k) {
  return k < engine::LastRun().varCount ? v[k] : 0.0;
}
engine::Vector StartVector() { return {engine::LastRun().start.x1, engine::LastRun().start.x2}; }

bool Shows(const PlotFrame& frame, double x, double y) {
  return frame.data.xMin < x && x < frame.data.xMax && frame.data.yMin < y && y < frame.data.yMax;
}

// ---- The map of a run -----------------------------------------------------------------------

struct MapCase {
  const char* name;
  std::vector<std::string> args;
  int lastPoint;     // the hand-checked length of the run
  const char* mark;  // the legend's name of the last point
};

class MapSvg : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapSvg, HoldsThePathAtTheEngineCoordinates) {
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--map", dir / "map.svg"});
  const Outcome run = RunWithPictures(args);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(engine::LastPoint, GetParam().lastPoint);

  const Svg svg = ReadSvg(dir / "map.svg");
  EXPECT_EQ(svg.viewBox, QSizeF(kMapSize));
  const int function = std::stoi(GetParam().args[1]);
  const PlotFrame frame = MapFrame(kMapSize);
  const int points = engine::LastPoint + 1;

  // One point is a marked dot and no line; otherwise the one polyline is the path, for a run
  // of one coordinate on the curve U(x1).
  if (points == 1) {
    EXPECT_TRUE(svg.polylines.empty());
  } else {
    ASSERT_EQ(svg.polylines.size(), 1u);
    const std::vector<QPointF>& path = svg.polylines.front();
    ASSERT_EQ(path.size(), static_cast<size_t>(points));
    // On a white casing that keeps it apart from the level lines, in grey as well.
    ASSERT_EQ(svg.casings.size(), 1u);
    EXPECT_EQ(svg.casings.front(), path);
    for (int j = 0; j < points; ++j) {
      const QPointF at = frame.ToData(path[j]);
      const double x1 = engine::LastRun().varCount > 0 ? engine::Trajectory[j][0] : 0.0;
      EXPECT_NEAR(at.x(), x1, Tolerance(frame, true)) << "point " << j;
      const double x2 = engine::LastRun().varCount > 1    ? engine::Trajectory[j][1]
                        : engine::LastRun().varCount == 1 ? engine::Trajectory[j][2]
                                                          : 0.0;
      EXPECT_NEAR(at.y(), x2, Tolerance(frame, false)) << "point " << j;
    }
  }

  // A dot on every point, the start's circle among them.
  const QPointF start =
      engine::LastRun().varCount == 1
          ? frame.ToPixel(Coordinate(StartVector(), 0), engine::Trajectory[0][2])
          : frame.ToPixel(Coordinate(StartVector(), 0), Coordinate(StartVector(), 1));
  int dotsAtStart = 0;
  for (const auto& [centre, radius] : svg.circles) {
    if (QLineF(centre, start).length() < 1e-2) ++dotsAtStart;
  }
  EXPECT_GE(dotsAtStart, 2) << "the path's dot and the start's marker";
  EXPECT_GE(svg.circles.size(), static_cast<size_t>(points));

  // The shown area holds every stored point, the candidate that left and the first rejection.
  for (int j = 0; j < points; ++j) {
    const double x1 = engine::LastRun().varCount > 0 ? engine::Trajectory[j][0] : 0.0;
    const double x2 = engine::LastRun().varCount > 1    ? engine::Trajectory[j][1]
                      : engine::LastRun().varCount == 1 ? engine::Trajectory[j][2]
                                                        : 0.0;
    EXPECT_TRUE(Shows(frame, x1, x2)) << "point " << j;
  }
  if (!engine::InRange && engine::LastRun().varCount != 1) {
    EXPECT_TRUE(Shows(frame, Coordinate(engine::X, 0), Coordinate(engine::X, 1)));
  }
  if (engine::Iterations.firstRejected && engine::LastRun().varCount != 1) {
    const engine::Vector& r = *engine::Iterations.firstRejected;
    EXPECT_TRUE(Shows(frame, Coordinate(r, 0), Coordinate(r, 1)));
  }

  EXPECT_TRUE(HasText(svg, QString::fromUtf8(engine::FuncText[function])));
  const QString mark = QString::number(engine::LastPoint) + QString::fromUtf8(GetParam().mark);
  EXPECT_TRUE(HasText(svg, mark)) << mark.toStdString();
}

const MapCase kMapCases[] = {
    {"squares_defaults", {"--function", "2"}, 23, " — минимум"},
    {"mixed_defaults", {"--function", "1"}, 16, " — минимум"},
    {"cubic_defaults", {"--function", "0"}, 13, " — минимум"},
    {"one_variable", {"--function", "2", "--vars", "1"}, 21, " — минимум"},
    {"no_variables", {"--function", "2", "--vars", "0"}, 1, " — минимум"},
    {"first_candidate_outside",
     {"--function", "1", "--start", "0.5", "0.5", "--low", "0", "0", "--high", "1", "1", "--step",
      "0.5"},
     0,
     " — последняя точка: следующая точка вне диапазона"},
    {"candidate_outside_later",
     {"--function", "0", "--high", "0.9", "1"},
     6,
     " — последняя точка: следующая точка вне диапазона"},
    {"halving_against_the_point_before",
     {"--function", "1", "--start", "-1.5", "1", "--low", "-3", "-3", "--high", "3", "3", "--step",
      "0.7"},
     7,
     " — минимум"},
    {"store_full",
     {"--function", "2", "--step", "0.01"},
     99,
     " — последняя точка: хранилище заполнено"},
    {"point_limit",
     {"--function", "2", "--limit", "5"},
     5,
     " — последняя точка: предел числа точек"},
    {"stalled",
     {"--function", "0", "--start", "-0.5", "1", "--low", "-100", "-100", "--high", "100", "100",
      "--step", "1.5"},
     2,
     " — последняя точка: шаг больше не уменьшает U"},
};

INSTANTIATE_TEST_SUITE_P(Runs, MapSvg, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What the map's numbers tell a reader --------------------------------------------------

// A run whose map must read right: its texts, read back from the SVG with their places.
struct ReadCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;          // a text the map must hold
  bool labelled = true;      // at least three lines carry their value
  bool ringed = true;        // a level just above the last point's value rings it
  bool logarithmic = false;  // the levels lie 1, 2, 5 × 10ⁿ above the map's least value
  bool crowded = false;      // lines crowd (corners, a small ring, long texts between them)
};

class MapReads : public ::testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--map", dir_ / "map.svg"});
    const Outcome run = RunWithPictures(args);
    ASSERT_EQ(run.status, 0) << run.err;
    svg_ = ReadSvg(dir_ / "map.svg");
    run_ = engine::LastRun();
  }

  // The legend's level values, highest first: the 12-pixel texts under its heading.
  std::vector<SvgText> LegendLevels() const {
    const QRectF area = plot::MapArea(kMapSize);
    double heading = -1;
    for (const SvgText& t : svg_.placed) {
      // Qt may write the Latin "U" as a text of its own.
      const QString text = t.text.trimmed();
      if (text == QStringLiteral("линии уровня U") || text == QStringLiteral("линии уровня")) {
        heading = t.at.y();
      }
    }
    std::vector<SvgText> levels;
    for (const SvgText& t : svg_.placed) {
      // The scale's words ("уровни: 3 + …") above the values start with a letter.
      if (heading > 0 && t.at.x() > area.right() && t.at.y() > heading && t.size == 13 && !t.bold &&
          !t.text.trimmed().front().isLetter())
        levels.push_back(t);
    }
    // Column after column, each from the top.
    std::stable_sort(levels.begin(), levels.end(), [](const SvgText& a, const SvgText& b) {
      return a.at.x() != b.at.x() ? a.at.x() < b.at.x() : a.at.y() < b.at.y();
    });
    return levels;
  }

  TempDir dir_;
  Svg svg_;
  plot::Run run_;
  cli::pictures::OffscreenGui gui_;  // for the fonts' metrics
};

bool Overlap(const QPolygonF& a, const QPolygonF& b) { return a.intersects(b); }

TEST_P(MapReads, TickLabelsNeitherCollideNorLeaveThePicture) {
  const QRectF area = plot::MapArea(kMapSize);
  const QRectF picture(QPointF(0, 0), svg_.viewBox);
  std::vector<QPolygonF> xLabels, yLabels;
  for (const SvgText& t : svg_.placed) {
    const QRectF box = t.Box().boundingRect();
    EXPECT_TRUE(picture.contains(box)) << t.text.toStdString() << " leaves the picture";
    if (t.size != 13 || t.bold) continue;
    if (std::fabs(box.top() - (area.bottom() + 8)) < 2 && box.right() <= area.right() + 60) {
      xLabels.push_back(t.Box());
    }
    if (std::fabs(box.right() - (area.left() - 8)) < 2) yLabels.push_back(t.Box());
  }
  EXPECT_GE(xLabels.size(), 2u);
  EXPECT_GE(yLabels.size(), 2u);
  for (const auto* labels : {&xLabels, &yLabels}) {
    for (size_t a = 0; a < labels->size(); ++a) {
      for (size_t b = a + 1; b < labels->size(); ++b) {
        EXPECT_FALSE(Overlap((*labels)[a], (*labels)[b]))
            << "tick labels " << a << " and " << b << " overlap";
      }
    }
  }
}

// Whether `value` is a whole multiple of `step`, to the precision of its text.
bool MultipleOf(double value, double step) {
  const double k = value / step;
  return std::fabs(k - std::round(k)) < 1e-6 * std::max(1.0, std::fabs(k));
}

// m × 10ⁿ with m one of `mantissas`.
bool DecadeValue(double value, const std::vector<int>& mantissas) {
  const double n = std::floor(std::log10(value) + 1e-9);
  const double m = value / std::pow(10.0, n);
  return std::any_of(mantissas.begin(), mantissas.end(),
                     [&](int k) { return std::fabs(m - k) < 1e-6 * k; });
}

TEST_P(MapReads, LegendLevelsAreRoundAndRingTheLastPoint) {
  const std::vector<SvgText> legend = LegendLevels();
  if (!GetParam().labelled) {
    EXPECT_TRUE(legend.empty());
    return;
  }
  ASSERT_GE(legend.size(), 8u);
  ASSERT_LE(legend.size(), 19u);  // 16 and two more, and the ring
  std::vector<double> printed;
  for (const SvgText& t : legend) printed.push_back(t.text.toDouble());
  for (size_t k = 1; k < printed.size(); ++k) {
    EXPECT_LT(printed[k], printed[k - 1])
        << legend[k - 1].text.toStdString() << " then " << legend[k].text.toStdString();
  }
  // Long values are written as their distance from a round value: "уровни: -4 + …".
  double offset = 0;
  for (const QString& t : svg_.texts) {
    if (t.startsWith(QStringLiteral("уровни: ")) && t.endsWith(QStringLiteral(" + …"))) {
      bool read = false;
      offset = t.mid(8).chopped(4).toDouble(&read);
      EXPECT_TRUE(read) << t.toStdString();
    }
  }
  const bool logarithmic = HasText(svg_, QStringLiteral("над минимумом U ≈"));
  EXPECT_EQ(logarithmic, GetParam().logarithmic);
  // Every level but the ring is round: a multiple of the step between the two highest (a 1, 2,
  // 2.5 or 5 × 10ⁿ), or on the logarithmic scale 1, 2 or 5 × 10ⁿ above the least value.
  int unround = 0;
  if (logarithmic) {
    for (double v : printed) unround += !DecadeValue(v, {1, 2, 5});
  } else {
    const double step = printed[0] - printed[1];
    EXPECT_TRUE(DecadeValue(step, {1, 2, 5}) || DecadeValue(step / 2.5, {1})) << "step " << step;
    for (double v : printed) unround += !MultipleOf(v, step);
  }
  EXPECT_LE(unround, 1) << "only the ring may be off the scale";
  if (!GetParam().ringed) return;
  const double first = run_.points.front().value, last = run_.points.back().value;
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [&](double v) {
    return offset + v > last && offset + v <= last + (first - last) / 10;
  })) << "a ring round the last point, just above its value";
}

TEST_P(MapReads, LinesCarryTheirValuesClearOfThePathAndItsNumbers) {
  const std::vector<SvgText> legend = LegendLevels();
  std::set<QString> values;
  for (const SvgText& t : legend) values.insert(t.text);
  // The labels on the lines: texts of the legend's values inside the plot, but for the
  // magnified inset's own (drawn through the inset's frame, over what it hides).
  const QRectF plot = plot::MapArea(kMapSize);
  const plot::Frame mapFrame = plot::MapFrame(run_, kMapSize);
  const std::optional<plot::Inset> inset = plot::PlanInset(
      run_, mapFrame, plot::PlacePointNumbers(run_, mapFrame), plot::RingedMinima(run_, mapFrame));
  std::vector<SvgText> labels;
  for (const SvgText& t : svg_.placed) {
    const QPointF centre = t.Box().boundingRect().center();
    if (t.size == 13 && !t.bold && values.count(t.text) && plot.contains(centre) &&
        !(inset && inset->box.contains(centre)))
      labels.push_back(t);
  }
  std::set<QString> labelled;
  for (const SvgText& t : labels) labelled.insert(t.text);
  if (GetParam().labelled) {
    EXPECT_GE(labelled.size(), 3u);
    // Nearly every level carries its value; fewer where lines crowd into slivers too narrow
    // for a label between their neighbours.
    const double share = GetParam().crowded ? 0.6 : 0.8;
    EXPECT_GE(static_cast<double>(labelled.size()), share * static_cast<double>(values.size()))
        << labelled.size() << " of " << values.size() << " levels labelled";
  } else {
    EXPECT_TRUE(labels.empty());
  }

  // The path's points and the points' numbers (bold 12-pixel integers inside the plot).
  const QRectF area = plot::MapArea(kMapSize);
  std::vector<QPointF> points;
  for (const auto& line : svg_.polylines) points.insert(points.end(), line.begin(), line.end());
  std::vector<QPolygonF> numbers;
  for (const SvgText& t : svg_.placed) {
    bool integer = false;
    t.text.toInt(&integer);
    if (integer && t.bold && t.size == 13 && area.contains(t.Box().boundingRect())) {
      numbers.push_back(t.Box());
    }
  }
  // The interval's outline, a point every pixel along its four sides.
  const plot::Frame frame = plot::MapFrame(run_, kMapSize);
  const QPointF low = frame.ToPixel(run_.low.x1, run_.low.x2);
  const QPointF high = frame.ToPixel(run_.high.x1, run_.high.x2);
  const QPointF corners[] = {low, QPointF(low.x(), high.y()), high, QPointF(high.x(), low.y())};
  std::vector<QPointF> outline;
  for (int side = 0; side < 4; ++side) {
    const QLineF edge(corners[side], corners[(side + 1) % 4]);
    for (double t = 0; t <= edge.length(); t += 1)
      outline.push_back(edge.pointAt(t / edge.length()));
  }
  for (const SvgText& label : labels) {
    const QPolygonF box = label.Box();
    for (const QPointF& p : points) {
      EXPECT_FALSE(box.containsPoint(p, Qt::OddEvenFill))
          << label.text.toStdString() << " covers a point of the path";
    }
    for (const QPolygonF& number : numbers) {
      EXPECT_FALSE(Overlap(box, number)) << label.text.toStdString() << " covers a number";
    }
    for (const SvgText& other : labels) {
      if (&other != &label) {
        EXPECT_FALSE(Overlap(box, other.Box())) << "labels overlap";
      }
    }
    // Nor does the search interval's dashed outline cross a label (it would hide a minus).
    for (const QPointF& p : outline) {
      EXPECT_FALSE(box.containsPoint(p, Qt::OddEvenFill))
          << label.text.toStdString() << " lies under the search interval's outline";
    }
  }
}

// The command line's pictures write '.' everywhere: the title, the axes, the legend, the labels.
TEST_P(MapReads, WritesOneDecimalSeparator) {
  const QRegularExpression comma(QStringLiteral("\\d,\\d"));
  for (const QString& t : svg_.texts) EXPECT_FALSE(t.contains(comma)) << t.toStdString();
}

TEST_P(MapReads, SaysWhatTheRunNeedsSaid) {
  EXPECT_TRUE(HasText(svg_, QString::fromUtf8(GetParam().says))) << GetParam().says;
}

const ReadCase kReadCases[] = {
    {.name = "squares_defaults",
     .args = {"--function", "2"},
     .says = "23 — минимум",
     .crowded = true},
    {.name = "cubic_wide_interval",
     .args = {"--function", "0", "--start", "-0.4", "-0.8", "--low", "-3", "-3", "--high", "3", "3",
              "--step", "0.5"},
     .says = "— минимум"},
    {.name = "squares_large_numbers",
     .args = {"--function", "2", "--start", "1.7e6", "-3e5", "--low", "-5e5", "-4e5", "--high",
              "2e6", "1e5", "--step", "0.2"},
     .says = "×10"},
    {.name = "around_one_within_1e_4",
     .args = {"--function", "2", "--start", "1", "1", "--low", "0.9999", "0.9999", "--high",
              "1.0001", "1.0001", "--step", "1e-12", "--limit", "3"},
     .says = "3 — последняя точка: предел числа точек",
     .ringed = false,
     .crowded = true},
    {.name = "around_one_within_1e_9",
     .args = {"--function", "2", "--start", "1", "1", "--low", "0.999999999", "0.999999999",
              "--high", "1.000000001", "1.000000001", "--step", "1e-12", "--limit", "5"},
     .says = "1 + …×10",
     .ringed = false,
     .crowded = true},
    {.name = "cubic_narrow_range",
     .args = {"--function", "0", "--start", "0.9995", "1.0005", "--low", "0.999", "0.999", "--high",
              "1.001", "1.001", "--tolerance", "1e-6"},
     .says = "— минимум",
     .crowded = true},
    {.name = "store_full",
     .args = {"--function", "2", "--step", "0.01"},
     .says = "99 — последняя точка: хранилище заполнено",
     .crowded = true},
    {.name = "unequal_scales",
     .args = {"--function", "2", "--start", "0.08", "-0.9", "--low", "-0.1", "-1", "--high", "0.1",
              "1"},
     .says = "масштаб x1 : x2 = 10.3 : 1"},
    {.name = "range_exit",
     .args = {"--function", "0", "--high", "0.9", "1"},
     .says = "7 — точка, вышедшая из диапазона (не сохранена)"},
    {.name = "beyond_the_function_s_range",
     .args = {"--function", "2", "--low", "-1e300", "-1e300", "--high", "1e300", "1e300"},
     .says = "линии уровня не построены",
     .labelled = false},
};

INSTANTIATE_TEST_SUITE_P(Runs, MapReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Along Rosenbrock's valley the path's values are a sliver of the map's: the levels go down to
// it on a logarithmic scale above the map's least value, and several lie where the path goes.
TEST(MapSvg, ValleyFarBelowTheMapsValuesGetsLogarithmicLevels) {
  TempDir dir;
  const Outcome run = RunWithPictures({"--formula", "100*(x2-x1^2)^2+(1-x1)^2", "--start", "0.7",
                                       "0.5", "--low", "-2", "-2", "--high", "2", "2", "--step",
                                       "0.001", "--map", dir / "map.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = ReadSvg(dir / "map.svg");
  ASSERT_TRUE(HasText(svg, QStringLiteral("уровни: 1, 2, 5 ×")));
  std::vector<double> rises;
  for (const SvgText& t : svg.placed) {
    if (t.size == 13 && t.text.startsWith(u'+')) rises.push_back(t.text.toDouble());
  }
  ASSERT_GE(rises.size(), 10u);
  for (double v : rises) EXPECT_TRUE(DecadeValue(v, {1, 2, 5})) << v;
  // The path runs from U = 0.1 down to 0.077 above a least value below 0.05.
  EXPECT_GE(std::count_if(rises.begin(), rises.end(), [](double v) { return v < 0.1; }), 3);
}

// A run of one coordinate: the map is the curve U(x1), its vertices on the function, and the
// path on it.
TEST(MapCurve, OneVariableDrawsTheFunctionAlongX1) {
  TempDir dir;
  const Outcome run = RunWithPictures({"--function", "0", "--vars", "1", "--map", dir / "map.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = ReadSvg(dir / "map.svg");
  const PlotFrame frame = MapFrame(kMapSize);
  const auto curve = svg.strokes.find(QStringLiteral("#3a559a"));
  ASSERT_NE(curve, svg.strokes.end());
  size_t inside = 0;
  for (const QPointF& p : curve->second) {
    if (!frame.area.adjusted(1, 1, -1, -1).contains(p)) continue;
    ++inside;
    const QPointF at = frame.ToData(p);
    const double u = *engine::Objective(0, {at.x(), 0, 0, 0, 0});
    // The x of a vertex is read to a thousandth of a pixel; the slope carries that into U.
    const double slope = std::fabs(*engine::Objective(0, {at.x() + 1e-6, 0, 0, 0, 0}) - u) / 1e-6;
    EXPECT_NEAR(at.y(), u, Tolerance(frame, false) + slope * Tolerance(frame, true)) << at.x();
  }
  EXPECT_GT(inside, 200u);
  EXPECT_TRUE(HasText(svg, QStringLiteral("U(x1) при x2 = 0")));
  EXPECT_FALSE(HasText(svg, QStringLiteral("линии уровня U")));
}

// ---- The value chart ------------------------------------------------------------------------

// The student's formula: its title as typed, its level lines sampled from it, the path of its
// run; the same as the built-in's picture when the formula is the built-in's text.
TEST(MapSvg, OfAFormulaIsTitledAsTypedAndDrawnAsTheBuiltIn) {
  TempDir dir;
  const std::string rosenbrock = "(1-x1)^2+100*(x2-x1^2)^2";
  const Outcome run = RunWithPictures(
      {"--formula", rosenbrock, "--step", "0.001", "--map", dir / "rosenbrock.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Svg svg = ReadSvg(dir / "rosenbrock.svg");
  EXPECT_TRUE(HasText(svg, QString::fromStdString(rosenbrock)));
  ASSERT_EQ(svg.polylines.size(), 1u) << "the path";
  EXPECT_EQ(svg.polylines.front().size(), 100u) << "the path of the store's 100 points";

  const Outcome typed = RunWithPictures({"--formula", "x1^2+x2^2+1", "--map", dir / "typed.svg"});
  const Outcome builtIn = RunWithPictures({"--function", "2", "--map", dir / "builtin.svg"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  ASSERT_EQ(builtIn.status, 0) << builtIn.err;
  const Svg a = ReadSvg(dir / "typed.svg"), b = ReadSvg(dir / "builtin.svg");
  EXPECT_EQ(a.polylines, b.polylines);
  EXPECT_EQ(a.circles, b.circles);
  EXPECT_TRUE(HasText(a, QStringLiteral("x1^2+x2^2+1")));
  // The level lines are sampled from the formula: the same drawing as the built-in's.
  const auto paths = [](const fs::path& file) {
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return text.substr(text.find("<path"));
  };
  EXPECT_EQ(paths(dir / "typed.svg"), paths(dir / "builtin.svg"));
}

TEST(ValuesSvg, PlotsEveryPointButTheLastWithItsMark) {
  TempDir dir;
  const Outcome run = RunWithPictures({"--function", "2", "--values", dir / "values.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(engine::LastPoint, 23);

  const Svg svg = ReadSvg(dir / "values.svg");
  EXPECT_EQ(svg.viewBox, QSizeF(kValuesSize));
  ASSERT_EQ(svg.polylines.size(), 1u);
  const std::vector<QPointF>& line = svg.polylines.front();
  ASSERT_EQ(line.size(), 23u);
  const PlotFrame frame = ValuesFrame(kValuesSize);
  for (int j = 0; j < 23; ++j) {
    const QPointF at = frame.ToData(line[j]);
    EXPECT_NEAR(at.x(), j, Tolerance(frame, true));
    EXPECT_NEAR(at.y(), engine::Trajectory[j][2], Tolerance(frame, false)) << "point " << j;
  }
  // Values 1.32, 1.2048, 1.13072 ... in the mark format (1.5 is also an axis tick).
  for (const char* mark : {"1.32", "1.205", "1.131", "1.084"}) {
    EXPECT_TRUE(std::count(svg.texts.begin(), svg.texts.end(), QString::fromLatin1(mark)) == 1)
        << mark;
  }
}

TEST(ValuesSvg, RunWithOnlyTheStartPointHasNoPoints) {
  TempDir dir;
  const Outcome run =
      RunWithPictures({"--function", "1", "--start", "0.5", "0.5", "--low", "0", "0", "--high", "1",
                       "1", "--step", "0.5", "--values", dir / "values.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(engine::LastPoint, 0);
  const Svg svg = ReadSvg(dir / "values.svg");
  EXPECT_TRUE(svg.polylines.empty());
  EXPECT_TRUE(svg.circles.empty());
  EXPECT_TRUE(HasText(svg, QStringLiteral("нет точек")));
}

// ---- PNG ------------------------------------------------------------------------------------

int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
    }
  }
  return inked;
}

TEST(MapPng, HasTheRequestedSizeAndShowsTheStartAndTheMinimum) {
  TempDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"--function", "2"}, out, err), 0);
  const QSize size(640, 520);
  cli::pictures::Write(
      engine::LastRun(),
      {{.chart = cli::pictures::Chart::Map, .path = dir / "map.png", .size = size}});

  const QImage image(QString::fromStdString(dir / "map.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), size);
  EXPECT_GT(InkedPixels(image), size.width() * size.height() / 50);

  const PlotFrame frame = MapFrame(size);
  const QColor start = image.pixelColor(frame.ToPixel(-0.5, -0.5).toPoint());
  EXPECT_GT(start.green(), start.red() + 60) << "the start's green marker";
  const QColor minimum = image.pixelColor(
      frame.ToPixel(engine::Trajectory[23][0], engine::Trajectory[23][1]).toPoint());
  EXPECT_GT(minimum.blue(), minimum.red() + 60) << "the minimum's blue star";
}

TEST(ValuesPng, HasTheRequestedSizeAndABluePointAtEachValue) {
  TempDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"--function", "0"}, out, err), 0);
  const QSize size(720, 400);
  cli::pictures::Write(
      engine::LastRun(),
      {{.chart = cli::pictures::Chart::Values, .path = dir / "values.png", .size = size}});

  const QImage image(QString::fromStdString(dir / "values.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), size);
  const PlotFrame frame = ValuesFrame(size);
  for (int j = 0; j < engine::LastPoint; ++j) {
    const QColor dot = image.pixelColor(frame.ToPixel(j, engine::Trajectory[j][2]).toPoint());
    EXPECT_EQ(dot, QColor(0, 0, 255)) << "point " << j;
  }
  // Nothing is drawn for the last point.
  const QColor after = image.pixelColor(
      frame.ToPixel(engine::LastPoint, engine::Trajectory[engine::LastPoint][2]).toPoint());
  EXPECT_NE(after, QColor(0, 0, 255));
}

// ---- Failures -------------------------------------------------------------------------------

// Names that ask for no picture are bad input (status 2); files that cannot be written are
// write errors (status 3). Either way no file is left, and the table never comes.
struct FailureCase {
  const char* name = nullptr;
  std::vector<std::string> args{};  // "@" stands for the test's directory
  int status = 0;
  std::string message{};  // what stderr holds; "@" as in args
};

class PictureFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PictureFailure, EndsWithItsStatusAndLeavesNothingBehind) {
  TempDir dir;
  fs::create_directory(dir / "folder.png");
  const auto spelt = [&](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
      text.replace(at, 2, dir / "");
    }
    return text;
  };
  std::vector<std::string> args{"--function", "2"};
  for (const std::string& arg : GetParam().args) args.push_back(spelt(arg));
  const Outcome run = RunWithPictures(args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(spelt(GetParam().message)), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"folder.png"});
}

const FailureCase kFailures[] = {
    {.name = "jpeg",
     .args = {"--map", "@/map.jpg"},
     .status = 2,
     .message = "minimizer-cli: --map: '@/map.jpg' is neither a .png nor an .svg file"},
    {.name = "no_extension",
     .args = {"--map", "@/map"},
     .status = 2,
     .message = "is neither a .png nor an .svg file"},
    {.name = "extension_not_last",
     .args = {"--values", "@/values.svg.txt"},
     .status = 2,
     .message = "--values: '"},
    {.name = "second_bad_extension",
     .args = {"--map", "@/map.png", "--values", "@/values.pdf"},
     .status = 2,
     .message = ".pdf' is neither"},
    {.name = "missing_directory",
     .args = {"--map", "@/missing/map.png"},
     .status = 3,
     .message = "minimizer-cli: write error: '@/missing/map.png': No such file or directory\n"},
    {.name = "directory_in_the_way",
     .args = {"--values", "@/folder.png"},
     .status = 3,
     .message = "minimizer-cli: write error: '@/folder.png': Is a directory\n"},
    {.name = "second_unwritable",
     .args = {"--map", "@/map.svg", "--values", "@/missing/v.png"},
     .status = 3,
     .message = "write error: '@/missing/v.png': No such file or directory"},
    {.name = "first_unwritable",
     .args = {"--map", "@/folder.png", "--values", "@/v.svg"},
     .status = 3,
     .message = "write error: '@/folder.png': Is a directory"},
    {.name = "animation_not_gif",
     .args = {"--animation", "@/a.png"},
     .status = 2,
     .message = "minimizer-cli: --animation: '@/a.png' is not a .gif file"},
    {.name = "animation_unwritable_with_a_map",
     .args = {"--map", "@/m.png", "--animation", "@/missing/a.gif"},
     .status = 3,
     .message = "write error: '@/missing/a.gif': No such file or directory"},
    {.name = "fps_out_of_range",
     .args = {"--animation", "@/a.gif", "--fps", "0"},
     .status = 2,
     .message = "--fps: '0' is not from 0.5 to 50 frames a second"},
    {.name = "fps_alone",
     .args = {"--map", "@/m.png", "--fps", "4"},
     .status = 2,
     .message = "--fps goes with --animation or --frames"},
    {.name = "view_alone",
     .args = {"--view", "10,20"},
     .status = 2,
     .message = "--view goes with --surface"},
    {.name = "view_too_steep",
     .args = {"--surface", "@/s.png", "--view", "10,95"},
     .status = 2,
     .message = "the elevation from -90 to 90 degrees"},
    {.name = "view_one_number",
     .args = {"--surface", "@/s.png", "--view", "10"},
     .status = 2,
     .message = "--view: '10' is not AZIMUTH,ELEVATION"},
    {.name = "surface_jpeg",
     .args = {"--surface", "@/s.jpg"},
     .status = 2,
     .message = "--surface: '@/s.jpg' is neither a .png nor an .svg file"},
    {.name = "surface_and_map_one_file",
     .args = {"--map", "@/x.png", "--surface", "@/./x.png"},
     .status = 2,
     .message = "are the same file"},
    {.name = "surface_unwritable",
     .args = {"--surface", "@/folder.png"},
     .status = 3,
     .message = "write error: '@/folder.png': Is a directory"},
    {.name = "frames_missing_directory",
     .args = {"--frames", "@/missing"},
     .status = 2,
     .message = "--frames: '@/missing': No such file or directory"},
    {.name = "frames_unwritable_directory_with_a_gif",
     .args = {"--animation", "@/a.gif", "--frames", "@/folder.png/frame-000.png"},
     .status = 2,
     .message = "--frames: '@/folder.png/frame-000.png': No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Paths, PictureFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// --compare with --map and --values: every run in one picture, each in its own colour, and
// named in the legend by its rule's title.
TEST(ComparePictures, DrawEveryRunWithItsLegend) {
  TempDir dir;
  const Outcome run = RunWithPictures({"--function", "2", "--step", "1.5", "--compare", "all",
                                       "--map", dir / "map.svg", "--values", dir / "values.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* file : {"map.svg", "values.svg"}) {
    const Svg svg = ReadSvg(dir / file);
    for (std::size_t i = 0; i < engine::AllRules.size(); ++i) {
      EXPECT_TRUE(HasText(svg, QString::fromUtf8(engine::RuleTitle(engine::AllRules[i]))))
          << file << ": " << engine::RuleName(engine::AllRules[i]);
      const QString colour = plot::RuleColor(static_cast<int>(i)).name();
      EXPECT_TRUE(svg.strokes.count(colour)) << file << ": " << colour.toStdString();
    }
  }
}

// A single run of another rule is named in its title; the halving run's title names none.
TEST(ComparePictures, ARunOfAnotherRuleSaysWhichOne) {
  TempDir dir;
  ASSERT_EQ(RunWithPictures({"--rule", "newton", "--function", "2", "--map", dir / "n.svg"}).status,
            0);
  ASSERT_EQ(RunWithPictures({"--function", "2", "--map", dir / "h.svg"}).status, 0);
  EXPECT_TRUE(HasText(ReadSvg(dir / "n.svg"), QStringLiteral("правило: Метод Ньютона")));
  EXPECT_FALSE(HasText(ReadSvg(dir / "h.svg"), QStringLiteral("правило: Дробление шага")));
}

// The palette and the markers tell seven runs apart, in colour and in grey.
TEST(ComparePictures, SevenRunsHaveDistinctColoursShapesAndGreys) {
  std::set<QRgb> colours;
  std::set<int> shapes;
  for (int i = 0; i < 7; ++i) {
    colours.insert(plot::RuleColor(i).rgb());
    shapes.insert(plot::RuleShape(i));
  }
  EXPECT_EQ(colours.size(), 7u);
  EXPECT_EQ(shapes.size(), 7u);
  EXPECT_EQ(plot::RuleColor(0), QColor(0x00, 0x72, 0xb2)) << "Okabe–Ito blue first";
}

}  // namespace

namespace {

// The module reads the runs' C++ records only from a program of its own build.
TEST(PictureModule, RefusesARequestOfAnotherBuild) {
  void* module = ::dlopen(PICTURE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  const auto write =
      reinterpret_cast<MinimizerPicturesWrite>(::dlsym(module, MINIMIZER_PICTURES_ENTRY));
  ASSERT_NE(write, nullptr);
  TempDir dir;
  const std::string path = dir / "map.svg";
  const engine::Run run = engine::Descend(testing_problem::DefaultProblem(2));
  char message[256];
  const auto write_ = [&](const char* build, std::size_t count) {
    const MinimizerPictureRequest request{.build = build,
                                          .runs = &run,
                                          .run_count = count,
                                          .map_path = path.c_str(),
                                          .values_path = nullptr,
                                          .animation_path = nullptr,
                                          .frames_dir = nullptr,
                                          .fps = 2,
                                          .surface_path = nullptr,
                                          .view = {-35, 40}};
    return write(&request, message, sizeof message);
  };
  for (const char* build : {"", "0123", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(write_(build, 1), 2);
    EXPECT_STREQ(message, "the picture module does not match this program");
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(write_(MINIMIZER_BUILD_ID, 0), 2) << "no run";
  EXPECT_EQ(write_(MINIMIZER_BUILD_ID, 1), 0) << message;
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
