#include "front/qt/AlbumWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "front/qt/Fonts.h"
#include "game/FishCatalog.h"
#include "runtime/Text.h"

namespace pelorin {

namespace {

constexpr SheetGrid kCardCells = sheet_layout::card::kCard;
constexpr int kCardWidth = kCardCells.first.width;
constexpr int kCardHeight = kCardCells.first.height;
// The cards letter the name, the size and the faces from this row down
// (tools/art/cards/lettering.py); the drawing of the catch lies above it.
constexpr int kLetteringTop = 102;
// The frame: a light top row and left column, a dark two-pixel edge at the
// right and the bottom.
constexpr int kFrameLeft = 1, kFrameTop = 1, kFrameRight = 2, kFrameBottom = 2;

constexpr QRgb kShapeColour = 0xFF18161E;
// Around each card, in album pixels: room for the focus frame.
constexpr int kMargin = 3;
constexpr int kLineHeight = 14;
constexpr int kTextLines = 3;

static_assert(AlbumWindow::kCards == FishCatalog::kSize);

QString fromLog(const std::string& bytes) {
  return QString::fromStdString(Text::fromBytes(bytes).toUtf8());
}

// Dark, yet light enough beside the shape on the grey card too.
QRgb dimmed(QRgb colour) { return qRgb(qRed(colour) / 2, qGreen(colour) / 2, qBlue(colour) / 2); }

}  // namespace

QImage fishCard(const Picture& cardSheet, int index) {
  const SheetRect cell = kCardCells.cell(index);
  const int left = cell.x;
  const int top = cell.y;
  if (cardSheet.width < left + kCardWidth || cardSheet.height < top + kCardHeight) return {};
  QImage card(kCardWidth, kCardHeight, QImage::Format_RGB32);
  for (int y = 0; y < kCardHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
    for (int x = 0; x < kCardWidth; ++x) row[x] = cardSheet.pixel(left + x, top + y) | 0xFF000000u;
  }
  return card;
}

QImage cardSilhouette(const QImage& card) {
  if (card.isNull()) return {};
  const QImage source = card.convertToFormat(QImage::Format_RGB32);
  const int right = source.width() - kFrameRight;
  const int bottom = source.height() - kFrameBottom;
  // The background is the colour most of the inside of the card shows.
  std::map<QRgb, int> counts;
  for (int y = kFrameTop; y < bottom; ++y) {
    for (int x = kFrameLeft; x < right; ++x) ++counts[source.pixel(x, y)];
  }
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  QImage silhouette = source;
  for (int y = kFrameTop; y < bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(silhouette.scanLine(y));
    for (int x = kFrameLeft; x < right; ++x) {
      const bool drawing = y < kLetteringTop && row[x] != background;
      row[x] = drawing ? kShapeColour : dimmed(background);
    }
  }
  return silhouette;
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
    if (fish.count > 0) {
      const QString times = fish.count == 1 ? QStringLiteral("caught once")
                                            : QStringLiteral("caught %1 times").arg(fish.count);
      card(i).showCard(pictures_[at], true,
                       {times, QStringLiteral("first  ") + fromLog(fish.firstLanding),
                        QStringLiteral("last   ") + fromLog(fish.lastLanding)},
                       zoom_);
    } else {
      card(i).showCard(silhouettes_[at], false, {QStringLiteral("？？？")}, zoom_);
    }
  }
  summary_->setText(QStringLiteral("%1 of %2 kinds found, %3 in all")
                        .arg(tally_.kindsFound())
                        .arg(kCards)
                        .arg(tally_.catches == 1
                                 ? QStringLiteral("1 catch")
                                 : QStringLiteral("%1 catches").arg(tally_.catches)));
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
