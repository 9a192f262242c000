// SPDX-License-Identifier: MIT
// A panel: a filled rectangle with an optional single border, an outer bevel and a caption
// painted centred. Children lie on it; hiding it hides them, and they keep their own
// visibility. The bevel lies beneath the children, the single border above them, as a frame
// around a window's client area does. The caption is also the panel's accessible name.
#pragma once

#include <QString>
#include <QWidget>

class PanelBorder;

class Panel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
  Q_PROPERTY(bool singleBorder READ singleBorder WRITE setSingleBorder)

 public:
  // Space leaves the bevel's width blank; Raised is the default of a new panel.
  enum Bevel { None, Lowered, Raised, Space };
  Q_ENUM(Bevel)

  explicit Panel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  Bevel bevelOuter() const { return bevel_; }
  void setBevelOuter(Bevel bevel);
  bool singleBorder() const { return singleBorder_; }
  void setSingleBorder(bool on);

  // Inside the border and the bevel: where the caption is centred.
  QRect innerRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString caption_;
  Bevel bevel_ = Raised;
  bool singleBorder_ = false;
  PanelBorder* border_ = nullptr;  // only while the single border is on
};
