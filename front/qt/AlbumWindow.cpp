#include "front/qt/AlbumWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "front/pictures/FishCards.h"
#include "front/qt/Fonts.h"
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
constexpr int kTextLines = 3;

static_assert(AlbumWindow::kCards == FishCatalog::kSize);

QImage asImage(const Picture& picture) {
  if (picture.width == 0) return {};
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) row[x] = picture.pixel(x, y) | 0xFF000000u;
  }
  return image;
}

QStringList asLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list;
}

}  // namespace

QImage fishCard(const Picture& cardSheet, int index) {
  return asImage(fishCardPicture(cardSheet, index));
}

QImage cardSilhouette(const QImage& card) {
  if (card.isNull()) return {};
  const QImage source = card.convertToFormat(QImage::Format_RGB32);
  Picture picture{source.width(), source.height()};
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    picture.pixels.insert(picture.pixels.end(), row, row + source.width());
  }
  return asImage(cardSilhouette(static_cast<const Picture&>(picture)));
}

AlbumCard::AlbumCard(AlbumWindow& album, int index)
    : QWidget(nullptr), album_(album), index_(index) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void AlbumCard::showCard(const QImage& picture, bool caught, QStringList lines, int zoom) {
  picture_ = picture;
  caught_ = caught;
  lines_ = std::move(lines);
  zoom_ = zoom;
  setFont(japaneseFont(11 * zoom));
  setFixedSize(sizeHint());
  setAccessibleName(lines_.join(QLatin1Char(' ')));
  update();
}

QSize AlbumCard::sizeHint() const {
  return QSize(kCardWidth + 2 * kMargin, kCardHeight + 2 * kMargin + kTextLines * kLineHeight) *
         zoom_;
}

void AlbumCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int z = zoom_;
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRect cardRect(kMargin * z, kMargin * z, kCardWidth * z, kCardHeight * z);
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
  const QRect text(cardRect.left(), cardRect.bottom() + 1 + z, cardRect.width(),
                   kTextLines * kLineHeight * z);
  if (caught_) {
    for (int i = 0; i < lines_.size(); ++i) {
      painter.drawText(
          QRect(text.left(), text.top() + i * kLineHeight * z, text.width(), kLineHeight * z),
          Qt::AlignLeft | Qt::AlignVCenter, lines_[i]);
    }
  } else {
    painter.drawText(text, Qt::AlignCenter, lines_.value(0));
  }
}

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

AlbumWindow::AlbumWindow(QWidget* parent, const Picture& cardSheet, std::filesystem::path logFile)
    : QWidget(parent, Qt::Window),
      cardSheet_(cardSheet),
      logFile_(std::move(logFile)),
      tally_(kCards),
      summary_(new QLabel(this)),
      scroll_(new QScrollArea(this)) {
  setWindowTitle(QStringLiteral("Pelorin album"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QWidget;
  auto* cells = new QGridLayout(grid);
  cells->setSpacing(0);
  cells->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kCards; ++i) {
    cards_[static_cast<std::size_t>(i)] = new AlbumCard(*this, i);
    cells->addWidget(cards_[static_cast<std::size_t>(i)], i / kColumns, i % kColumns);
  }
  scroll_->setWidget(grid);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setAlignment(Qt::AlignCenter);
  auto* column = new QVBoxLayout(this);
  column->addWidget(summary_);
  column->addWidget(scroll_, 1);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  setZoom(1);
}

AlbumWindow::~AlbumWindow() = default;

void AlbumWindow::setZoom(int zoom) {
  zoom_ = zoom;
  summary_->setFont(japaneseFont(13 * zoom));
  layout()->setContentsMargins(6 * zoom, 6 * zoom, 6 * zoom, 6 * zoom);
  layout()->setSpacing(4 * zoom);
  refresh();
  fitToScreen();
}

void AlbumWindow::refresh() {
  tally_ = tallyCatchLog(logFile_, kCards);
  for (int i = 0; i < kCards; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (pictures_[at].isNull()) {
      pictures_[at] = fishCard(cardSheet_, i);
      silhouettes_[at] = cardSilhouette(pictures_[at]);
    }
    const FishTally& fish = tally_.fish[at];
    card(i).showCard(fish.count > 0 ? pictures_[at] : silhouettes_[at], fish.count > 0,
                     asLines(albumCardLines(fish)), zoom_);
  }
  summary_->setText(QString::fromStdString(albumSummary(tally_)));
  scroll_->widget()->adjustSize();
}

void AlbumWindow::fitToScreen() {
  const QSize content = scroll_->widget()->sizeHint();
  const QMargins margins = layout()->contentsMargins();
  const QSize wanted(content.width() + margins.left() + margins.right(),
                     content.height() + summary_->sizeHint().height() + layout()->spacing() +
                         margins.top() + margins.bottom());
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    resize(wanted);
    return;
  }
  // Room for the frame and a panel; what does not fit scrolls.
  const QSize room = screen->availableGeometry().size() - QSize(40, 80);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  QSize size = wanted;
  if (size.width() > room.width()) size = QSize(room.width(), size.height() + bar);
  if (size.height() > room.height()) size = QSize(size.width() + bar, room.height());
  resize(size.boundedTo(room));
}

int AlbumWindow::focusedCard() const {
  for (int i = 0; i < kCards; ++i) {
    if (cards_[static_cast<std::size_t>(i)]->hasFocus()) return i;
  }
  return -1;
}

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
  if (focusedCard() < 0) card(0).setFocus(Qt::OtherFocusReason);
}

void AlbumWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refresh();
}

}  // namespace pelorin
