// SPDX-License-Identifier: MIT
// A paint device that keeps what is drawn on it instead of pixels: every text with where its
// baseline starts, every rectangle drawn as one, and every path or polygon with its colours. Tests
// read a picture's texts and boxes from it exactly, as painted.
#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QTransform>
#include <memory>
#include <vector>

struct PaintRecording {
  struct Text {
    QString text;
    QPointF at;   // the baseline's start, in device pixels
    QRectF box;   // where its glyphs go: the advance wide, the font's ascent and descent high
    QRectF clip;  // the painter's clip then, or empty where it drew unclipped
  };
  std::vector<Text> texts;    // in the order drawn
  std::vector<QRectF> rects;  // in the order drawn
  struct Shape {
    QRectF bounds;  // in device pixels
    QColor pen;     // transparent where drawn with no pen
    QColor brush;   // transparent where drawn with no brush
  };
  std::vector<Shape> shapes;  // paths and polygons (circles, stars), in the order drawn

  // The texts whose baselines start inside `where`, in the order drawn.
  std::vector<QString> TextsIn(const QRectF& where) const {
    std::vector<QString> inside;
    for (const Text& t : texts)
      if (where.contains(t.at)) inside.push_back(t.text);
    return inside;
  }
};

class PaintRecorder : public QPaintDevice {
 public:
  explicit PaintRecorder(QSize size) : size_(size), engine_(std::make_unique<Engine>(this)) {}
  ~PaintRecorder() override = default;

  QPaintEngine* paintEngine() const override { return engine_.get(); }

  PaintRecording recording;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return size_.width() * 254 / 960;
      case PdmHeightMM:
        return size_.height() * 254 / 960;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(metric);
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(PaintRecorder* device) : QPaintEngine(AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override { Keep(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
      QPolygonF polygon;
      for (int i = 0; i < count; ++i) polygon << points[i];
      Keep(polygon.boundingRect());
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QTransform& to = painter()->transform();
      const QFontMetricsF metrics(item.font());
      const QRectF box(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                       metrics.ascent() + metrics.descent());
      const QRectF clip = painter()->hasClipping() ? painter()->clipBoundingRect() : QRectF();
      device_->recording.texts.push_back(
          {item.text(), to.map(p), to.mapRect(box), clip.isEmpty() ? QRectF() : to.mapRect(clip)});
    }
    void drawRects(const QRectF* rects, int count) override {
      for (int i = 0; i < count; ++i)
        device_->recording.rects.push_back(painter()->transform().mapRect(rects[i]));
    }

   private:
    void Keep(const QRectF& bounds) {
      const QPainter* p = painter();
      const QColor none(Qt::transparent);
      device_->recording.shapes.push_back(
          {p->transform().mapRect(bounds), p->pen().style() == Qt::NoPen ? none : p->pen().color(),
           p->brush().style() == Qt::NoBrush ? none : p->brush().color()});
    }
    PaintRecorder* device_;
  };

  QSize size_;
  std::unique_ptr<Engine> engine_;
};
