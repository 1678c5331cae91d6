#pragma once

#include <QCoreApplication>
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
class CardKeeper;

// One card of the album with what the log says of that fish. It takes the
// keyboard focus, shows it as a frame, and moves it with the arrow keys. A
// caught fish's card offers its picture to copy or to save in its context
// menu (a right click, the Menu key, Shift+F10).
class AlbumCard final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(AlbumCard)

 public:
  AlbumCard(AlbumWindow& album, int index);
  // The size of a card at a zoom.
  static QSize sizeAt(int zoom);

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
  void contextMenuEvent(QContextMenuEvent* event) override;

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
// shown or activated and whenever a catch has been appended. It opens beside
// the window and fits its screen's free area whole: its cards at a smaller
// zoom where the window's is too large for the screen, down to 1x, and
// scrolled where even that is, its first row always whole.
class AlbumWindow final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(AlbumWindow)

 public:
  static constexpr int kColumns = sheet_layout::card::kCard.columns;
  static constexpr int kCards = sheet_layout::card::kCard.count();

  // `cards` copies and saves the caught fish's pictures.
  AlbumWindow(QWidget* parent, const Picture& cardSheet, std::filesystem::path logFile,
              CardKeeper& cards);
  ~AlbumWindow() override;

  // The window's zoom, which the cards show at where the screen has room.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  // The zoom the cards show at now.
  int cardZoom() const { return cardZoom_; }
  void refresh();
  // At the side of `window` with room for it, on its screen, fitted to it.
  void placeBeside(const QWidget& window);
  // The window's size with all of the cards at a zoom, frame left out.
  QSize wholeSizeAt(int zoom) const;
  // "Copy picture" and "Save picture..." of card `index`, at the window's zoom.
  void copyPicture(int index);
  void savePicture(int index);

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
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The card zoom and the size for the screen's free area `room`, the
  // frame's margins left out of it.
  void fit(const QRect& room);
  void showAtZoom(int zoom);
  // Once the window manager has framed it, all of the frame on the screen.
  void keepFrameOnScreen();
  QMargins frameMarginsGuess() const;

  const Picture& cardSheet_;
  std::filesystem::path logFile_;
  CardKeeper& keeper_;
  CatchTally tally_;
  int zoom_ = 1;
  int cardZoom_ = 1;
  // The window's frame margins (those of the window it opens beside until
  // its own are known), and its frame's size when last seen.
  QMargins besideMargins_;
  QSize knownFrame_;
  QLabel* summary_;
  QScrollArea* scroll_;
  std::array<AlbumCard*, kCards> cards_{};
  std::array<QImage, kCards> pictures_;
  std::array<QImage, kCards> silhouettes_;
};

}  // namespace pelorin
