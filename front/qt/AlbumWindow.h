#pragma once

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "catchlog/CatchTally.h"
#include "toolkit/Picture.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

// The card of fish `index` from the card sheet, its cell's size as drawn;
// a null image while the sheet is not decoded yet.
QImage fishCard(const Picture& cardSheet, int index);

// The card of a fish not caught yet, made from the card itself: its frame as
// it is, its background dimmed, the drawing one dark shape, and the lettering
// under the drawing (name, size, faces) gone, so nothing tells what it is.
QImage cardSilhouette(const QImage& card);

class AlbumWindow;

// One card of the album with what the log says of that fish. It takes the
// keyboard focus, shows it as a frame, and moves it with the arrow keys.
class AlbumCard final : public QWidget {
 public:
  AlbumCard(AlbumWindow& album, int index);

  void showCard(const QImage& picture, bool caught, QStringList lines, int zoom);
  bool caught() const { return caught_; }
  const QImage& picture() const { return picture_; }
  const QStringList& lines() const { return lines_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  AlbumWindow& album_;
  int index_;
  QImage picture_;
  bool caught_ = false;
  QStringList lines_;
  int zoom_ = 1;
};

// The album: a window of its own with the cards in the rows and columns of
// their sheet at the window's zoom, and above them the kinds found and the
// catches in all. It reads the catch log as the view does, whenever it is
// shown or activated and whenever a catch has been appended.
class AlbumWindow final : public QWidget {
 public:
  static constexpr int kColumns = sheet_layout::card::kCard.columns;
  static constexpr int kCards = sheet_layout::card::kCard.count();

  AlbumWindow(QWidget* parent, const Picture& cardSheet, std::filesystem::path logFile);
  ~AlbumWindow() override;

  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  void refresh();

  const CatchTally& tally() const { return tally_; }
  QString summary() const { return summary_->text(); }
  AlbumCard& card(int index) { return *cards_.at(static_cast<std::size_t>(index)); }
  QScrollArea& scrollArea() { return *scroll_; }
  // The card with the keyboard focus, -1 for none.
  int focusedCard() const;
  void moveFocus(int from, int columns, int rows);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitToScreen();

  const Picture& cardSheet_;
  std::filesystem::path logFile_;
  CatchTally tally_;
  int zoom_ = 1;
  QLabel* summary_;
  QScrollArea* scroll_;
  std::array<AlbumCard*, kCards> cards_{};
  std::array<QImage, kCards> pictures_;
  std::array<QImage, kCards> silhouettes_;
};

}  // namespace pelorin
