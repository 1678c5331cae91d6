/*
 * Shows the catch log as a scrolled grid of fish cards under a line of totals. A refresh tallies
 * the log afresh and hands each card its picture, its lines and the zoom to draw at; the cards
 * hold no log data of their own and call back into the album for arrow keys, copying and saving.
 * The zoom asked for and the zoom the cards show at are kept apart, so that a small screen can
 * shrink the cards without losing the request. Placement works with a guessed frame until the
 * window manager has supplied the real one, then corrects itself from the move and resize events.
 */
#include "front/qt/AlbumWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "front/pictures/FishCards.h"
#include "front/qt/CardPicture.h"
#include "front/qt/Fonts.h"
#include "front/qt/Placement.h"
#include "game/FishCatalog.h"
#include "runtime/Text.h"

namespace pelorin {

namespace {

constexpr SheetGrid kCardCells = sheet_layout::card::kCard;
constexpr int kCardWidth = kCardCells.first.width;
constexpr int kCardHeight = kCardCells.first.height;
// Around each card, in album pixels: room for the focus frame.
constexpr int kMargin = 3;
constexpr int kLineHeight = 14;
// Times caught, first landing and last landing.
constexpr int kTextLines = 3;
// The summary's letters and the space around the cards, in album pixels.
constexpr int kSummaryPixels = 13;
constexpr int kWindowMargin = 6;
constexpr int kSpacing = 4;

// One index serves for a card, its cell on the sheet and its entry in the tally, so the numbers
// must agree.
static_assert(AlbumWindow::kCards == FishCatalog::kSize);

// QString::fromStdString expects UTF-8, which the log's bytes need not be, so they are decoded
// through Text first.
QString fromLog(const std::string& bytes) {
  return QString::fromStdString(Text::fromBytes(bytes).toUtf8());
}

// A picture of no width gives a null image, which refresh() takes as a sign to try again later.
QImage asImage(const Picture& picture) {
  if (picture.width == 0) return {};
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Format_RGB32 wants the top byte at 0xFF: 0x00123456 is stored as 0xFF123456.
    for (int x = 0; x < picture.width; ++x) row[x] = picture.pixel(x, y) | 0xFF000000u;
  }
  return image;
}

}  // namespace

QImage fishCard(const Picture& cardSheet, int index) {
  return asImage(fishCardPicture(cardSheet, index));
}

// Carries the card over into a Picture, lets the overload for Picture do the work, and converts
// the result back. A null card gives a null silhouette.
QImage cardSilhouette(const QImage& card) {
  if (card.isNull()) return {};
  const QImage source = card.convertToFormat(QImage::Format_RGB32);
  Picture picture{source.width(), source.height()};
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    // Copied row by row, width pixels each, because scan lines may lie further apart in memory
    // than their pixels need.
    picture.pixels.insert(picture.pixels.end(), row, row + source.width());
  }
  return asImage(cardSilhouette(static_cast<const Picture&>(picture)));
}

// Made without a parent; the grid's layout adopts the card when it is added.
AlbumCard::AlbumCard(AlbumWindow& album, int index)
    : QWidget(nullptr), album_(album), index_(index) {
  setFocusPolicy(Qt::StrongFocus);
  // This promises Qt that every pixel gets painted, which paintEvent() keeps by filling the whole
  // rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void AlbumCard::showCard(const QImage& picture, bool caught, QStringList lines, int zoom) {
  picture_ = picture;
  caught_ = caught;
  lines_ = std::move(lines);
  zoom_ = zoom;
  setFont(japaneseFont(11 * zoom));
  // Must follow the setting of zoom_, which sizeHint() reads.
  setFixedSize(sizeHint());
  setAccessibleName(lines_.join(QLatin1Char(' ')));
  update();
}

// With a card of W by H pixels this is (W + 6) by (H + 6 + 42) times the zoom: a margin of 3 on
// either side and three lines of 14.
QSize AlbumCard::sizeAt(int zoom) {
  return QSize(kCardWidth + 2 * kMargin, kCardHeight + 2 * kMargin + kTextLines * kLineHeight) *
         zoom;
}

QSize AlbumCard::sizeHint() const { return sizeAt(zoom_); }

void AlbumCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int z = zoom_;
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRect cardRect(kMargin * z, kMargin * z, kCardWidth * z, kCardHeight * z);
  // The focus frame is two fills: the highlight over the whole margin, then the window colour
  // inside it. At zoom 2 the margin is 6 pixels, of which 4 stay as the ring and 2 as the gap to
  // the card.
  if (hasFocus()) {
    const int thick = 2 * z;
    painter.fillRect(cardRect.adjusted(-kMargin * z, -kMargin * z, kMargin * z, kMargin * z),
                     palette().color(QPalette::Highlight));
    painter.fillRect(cardRect.adjusted(-kMargin * z + thick, -kMargin * z + thick,
                                       kMargin * z - thick, kMargin * z - thick),
                     palette().color(QPalette::Window));
  }
  // Whole blocks of the card's pixels: no smoothing at any zoom or screen scale.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!picture_.isNull()) painter.drawImage(cardRect, picture_);
  painter.setPen(palette().color(QPalette::WindowText));
  // QRect::bottom() is the last row inside the rectangle, hence the 1 before the gap of one album
  // pixel.
  const QRect text(cardRect.left(), cardRect.bottom() + 1 + z, cardRect.width(),
                   kTextLines * kLineHeight * z);
  if (caught_) {
    for (int i = 0; i < lines_.size(); ++i) {
      painter.drawText(
          QRect(text.left(), text.top() + i * kLineHeight * z, text.width(), kLineHeight * z),
          Qt::AlignLeft | Qt::AlignVCenter, lines_[i]);
    }
  } else {
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    painter.drawText(text, Qt::AlignCenter, lines_.value(0));
  }
}

// Keys not handled here return before the accept() below, so they pass on to the parents; that is
// how Escape reaches the album and closes it.
void AlbumCard::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      album_.moveFocus(index_, -1, 0);
      break;
    case Qt::Key_Right:
      album_.moveFocus(index_, 1, 0);
      break;
    case Qt::Key_Up:
      album_.moveFocus(index_, 0, -1);
      break;
    case Qt::Key_Down:
      album_.moveFocus(index_, 0, 1);
      break;
    case Qt::Key_F10:
      // Only Shift+F10 falls through to the menu; F10 alone or with other modifiers is passed on.
      if (event->modifiers() != Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
      }
      [[fallthrough]];
    case Qt::Key_Menu: {
      // A key has no pointer position, so the menu is opened at the card's centre through the same
      // handler as a right click.
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                             mapToGlobal(rect().center()));
      contextMenuEvent(&menu);
      break;
    }
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void AlbumCard::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void AlbumCard::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void AlbumCard::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // Nothing to keep of a fish not caught yet: its card is a secret still.
  if (!caught_) return;
  QMenu menu(this);
  const QAction* copy = menu.addAction(tr("Cop&y picture"));
  const QAction* save = menu.addAction(tr("Sa&ve picture..."));
  // A menu dismissed without a choice gives null, which matches neither action.
  const QAction* chosen = menu.exec(event->globalPos());
  if (chosen == copy) album_.copyPicture(index_);
  if (chosen == save) album_.savePicture(index_);
}

AlbumWindow::AlbumWindow(QWidget* parent, const Picture& cardSheet, std::filesystem::path logFile,
                         CardKeeper& cards)
    : QWidget(parent, Qt::Window),
      cardSheet_(cardSheet),
      logFile_(std::move(logFile)),
      keeper_(cards),
      tally_(kCards),
      summary_(new QLabel(this)),
      scroll_(new QScrollArea(this)) {
  setWindowTitle(tr("Pelorin album"));
  // Closing only hides the album, so it can be shown again with its pictures still made.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QWidget;
  auto* cells = new QGridLayout(grid);
  cells->setSpacing(0);
  cells->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kCards; ++i) {
    cards_[static_cast<std::size_t>(i)] = new AlbumCard(*this, i);
    cells->addWidget(cards_[static_cast<std::size_t>(i)], i / kColumns, i % kColumns);
  }
  // The scroll area takes ownership of the grid, which must have its layout by now.
  scroll_->setWidget(grid);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignCenter);
  auto* column = new QVBoxLayout(this);
  column->addWidget(summary_);
  column->addWidget(scroll_, 1);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  // Last, because it reaches the layout, the summary and every card.
  setZoom(1);
}

AlbumWindow::~AlbumWindow() = default;

// Keeps the zoom asked for, and lets fit() choose what the cards show at. Without a screen there
// is nothing to fit to, and the request is shown as it is.
void AlbumWindow::setZoom(int zoom) {
  zoom_ = zoom;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    showAtZoom(zoom_);
    resize(wholeSizeAt(zoom_));
    return;
  }
  fit(screen->availableGeometry());
  if (isVisible()) keepFrameOnScreen();
}

// Leaves zoom_ alone, so that a later fit() can go back up to it. cardZoom_ is set before
// refresh(), which passes it to the cards.
void AlbumWindow::showAtZoom(int zoom) {
  cardZoom_ = zoom;
  summary_->setFont(japaneseFont(kSummaryPixels * zoom));
  layout()->setContentsMargins(kWindowMargin * zoom, kWindowMargin * zoom, kWindowMargin * zoom,
                               kWindowMargin * zoom);
  layout()->setSpacing(kSpacing * zoom);
  refresh();
}

// Counts the summary as one line. Should it wrap, the extra height comes out of the scroll area,
// the one stretching item in the column.
QSize AlbumWindow::wholeSizeAt(int zoom) const {
  const QSize cards(AlbumCard::sizeAt(zoom).width() * kColumns,
                    AlbumCard::sizeAt(zoom).height() * kCardCells.rows);
  const int summary = QFontMetrics(japaneseFont(kSummaryPixels * zoom)).height();
  return QSize(cards.width() + 2 * kWindowMargin * zoom,
               cards.height() + summary + kSpacing * zoom + 2 * kWindowMargin * zoom);
}

// Before it is framed, a window's frame and inner geometry are the same and all margins come out
// as 0; the neighbour's margins stand in until then.
QMargins AlbumWindow::frameMarginsGuess() const {
  const QMargins own(
      geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
      frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  return own.isNull() ? besideMargins_ : own;
}

void AlbumWindow::fit(const QRect& room) {
  const QMargins margins = frameMarginsGuess();
  const QSize space = room.marginsRemoved(margins).size();
  std::vector<QSize> sizes;
  // Largest first, so a place in the list is the number of steps down: with zoom_ at 3, place 1
  // means zoom 2. A zoom_ below 1 would leave the list empty.
  for (int zoom = zoom_; zoom >= 1; --zoom) sizes.push_back(wholeSizeAt(zoom));
  const int fitted = zoom_ - static_cast<int>(placement::largestFitting(sizes, space));
  showAtZoom(fitted);
  // What does not fit even at 1x scrolls, a bar's breadth added for it.
  QSize size = wholeSizeAt(fitted);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The height comes first because the bar it adds can make the width too large in turn. With a
  // bar of 16 and a space of 800 by 600, 790 by 700 becomes 806 by 600, then 800 by 616, and is
  // cut to 800 by 600 at the end.
  if (size.height() > space.height()) size = QSize(size.width() + bar, space.height());
  if (size.width() > space.width()) size = QSize(space.width(), size.height() + bar);
  resize(size.boundedTo(space));
}

void AlbumWindow::refresh() {
  tally_ = tallyCatchLog(logFile_, kCards);
  for (int i = 0; i < kCards; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Pictures are made once and kept. While the sheet gives only null images, each refresh tries
    // again, and the cards draw their text without a picture.
    if (pictures_[at].isNull()) {
      pictures_[at] = fishCard(cardSheet_, i);
      silhouettes_[at] = cardSilhouette(pictures_[at]);
    }
    const FishTally& fish = tally_.fish[at];
    // The words of albumCardLines() and albumSummary(), which the page
    // shows, through the translations.
    if (fish.count > 0) {
      const QString times =
          fish.count == 1 ? tr("caught once") : tr("caught %1 times").arg(fish.count);
      card(i).showCard(pictures_[at], true,
                       {times, tr("first  %1").arg(fromLog(fish.firstLanding)),
                        tr("last   %1").arg(fromLog(fish.lastLanding))},
                       cardZoom_);
    } else {
      card(i).showCard(silhouettes_[at], false, {QStringLiteral("？？？")}, cardZoom_);
    }
  }
  // Each arg() fills the lowest number left, so the order of the calls matters. The inner catch
  // count is already finished text when it goes in as %3.
  summary_->setText(
      tr("%1 of %2 kinds found, %3 in all")
          .arg(tally_.kindsFound())
          .arg(kCards)
          .arg(tally_.catches == 1 ? tr("1 catch") : tr("%1 catches").arg(tally_.catches)));
  // The scroll area does not resize its widget here, so the grid must take up the cards' new fixed
  // sizes itself.
  scroll_->widget()->adjustSize();
}

void AlbumWindow::placeBeside(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  // Set before fit(), which takes these margins for the album's own while it has no frame.
  besideMargins_ = QMargins(
      window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
      frame.right() - window.geometry().right(), frame.bottom() - window.geometry().bottom());
  // A window without a frame lends none: the album's own are known once it
  // has been framed, and it is brought onto the screen whole then.
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  setScreen(screen);
  fit(room);
  const QMargins margins = frameMarginsGuess();
  // move() places the frame's corner, not the contents', so the size is grown by the margins
  // before a position is sought.
  move(placement::besidePosition(frame, size().grownBy(margins), room));
}

void AlbumWindow::keepFrameOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = frameGeometry();
  if (frame.width() > room.width() || frame.height() > room.height()) fit(room);
  // The frame is read again, since fit() may just have resized the window.
  const QPoint at = placement::keptOnScreen(frameGeometry(), room);
  // Moving only on a difference keeps the move events from setting each other off.
  if (at != frameGeometry().topLeft()) move(at);
}

void AlbumWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The window manager frames the album after it is shown: then its frame,
  // guessed until now, is known and is brought whole onto the screen.
  if (isVisible() && frameGeometry().size() != knownFrame_) {
    // Noted before the correction, which can itself move or resize the window and come back here.
    // As only a changed frame size counts, a user who drags the window partly off the screen is
    // left alone.
    knownFrame_ = frameGeometry().size();
    keepFrameOnScreen();
  }
}

void AlbumWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The frame can become known through either event; whichever comes first does the work, and the
  // other then finds the size already noted.
  if (isVisible() && frameGeometry().size() != knownFrame_) {
    knownFrame_ = frameGeometry().size();
    keepFrameOnScreen();
  }
}

// Uses zoom_, not cardZoom_: cards shrunk to 1x for a small screen are still copied at the
// window's zoom. An index out of range throws from at().
void AlbumWindow::copyPicture(int index) {
  CardKeeper::copy(pelorin::cardPicture(pictures_.at(static_cast<std::size_t>(index)), zoom_));
}

void AlbumWindow::savePicture(int index) {
  keeper_.save(this, pelorin::cardPicture(pictures_.at(static_cast<std::size_t>(index)), zoom_),
               index);
}

int AlbumWindow::focusedCard() const {
  for (int i = 0; i < kCards; ++i) {
    if (cards_[static_cast<std::size_t>(i)]->hasFocus()) return i;
  }
  return -1;
}

// Steps stop at the edges and do not wrap: Left in the first column stays where it is. Were there
// four columns, Down from card 5 (column 1, row 1) would give 2 * 4 + 1, card 9.
void AlbumWindow::moveFocus(int from, int columns, int rows) {
  const int column = std::clamp(from % kColumns + columns, 0, kColumns - 1);
  const int row = std::clamp(from / kColumns + rows, 0, kCardCells.rows - 1);
  AlbumCard& next = card(row * kColumns + column);
  next.setFocus(Qt::TabFocusReason);
  scroll_->ensureWidgetVisible(&next, 0, 0);
}

void AlbumWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AlbumWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  // A card that already has the focus keeps it; otherwise the arrow keys need one to start from.
  if (focusedCard() < 0) card(0).setFocus(Qt::OtherFocusReason);
}

void AlbumWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on losing activation as well, when there is no need to read the log.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refresh();
  if (event->type() == QEvent::LanguageChange) {
    setWindowTitle(tr("Pelorin album"));
    // The cards and the summary hold finished text, so new words need a full refresh.
    refresh();
  }
}

}  // namespace pelorin
