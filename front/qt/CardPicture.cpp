/*
 * Enlarges a fish card, copies it to the clipboard and saves it as a PNG. A save has the chooser
 * answer a path, proposing the remembered folder and a name made from the fish's number and
 * catalogue name, then writes the picture just as it was given: neither copy nor save scales it,
 * so the enlarging by cardPicture comes before them. The folder lives in the keeper and lasts from
 * one save to the next.
 */
#include "front/qt/CardPicture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStandardPaths>

#include "front/qt/ErrorReport.h"
#include "game/FishCatalog.h"

namespace pelorin {

QImage cardPicture(const QImage& card, int zoom) {
  if (card.isNull() || zoom < 1) return card;
  // Whole blocks, never smoothed: scaled() with FastTransformation repeats
  // each pixel exactly.
  return card.convertToFormat(QImage::Format_RGB32)
      .scaled(card.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString cardFileName(int fish, const QString& name) {
  QString safe;
  for (const QChar c : name) {
    const bool refused = c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c);
    safe += refused ? QLatin1Char('-') : c;
  }
  // Blanks go from both ends here, then dots and blanks in any mix from the end: " Eel. ." becomes
  // "Eel. ." and then "Eel".
  safe = safe.trimmed();
  while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))) safe.chop(1);
  // A name of nothing but dots and blanks leaves the number alone, as "13.png".
  return safe.isEmpty() ? QStringLiteral("%1.png").arg(fish)
                        : QStringLiteral("%1 %2.png").arg(fish).arg(safe);
}

QString fishName(int fish) {
  // Filled at the first call and kept for the later ones.
  static const FishCatalog catalog = [] {
    FishCatalog filled;
    filled.fill();
    return filled;
  }();
  // A number outside the catalogue gives an empty name, which cardFileName turns into the bare
  // number.
  if (!FishCatalog::isIndex(fish)) return {};
  return QString::fromStdString(catalog.names.at(static_cast<std::size_t>(fish)).toUtf8());
}

CardKeeper::CardKeeper()
    : chooser_([](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("CardKeeper", "Save picture"), proposed,
            QCoreApplication::translate("CardKeeper", "PNG pictures (*.png)"));
      }) {}

void CardKeeper::copy(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

void CardKeeper::save(QWidget* parent, const QImage& picture, int fish) {
  if (folder_.isEmpty()) {
    folder_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir()) folder_ = QDir::homePath();
  }
  const QString file = chooser_(parent, QDir(folder_).filePath(cardFileName(fish, fishName(fish))));
  // An empty answer leaves the folder and the last saved file as they were.
  if (file.isEmpty()) return;
  // Taken before the write, so the next save proposes this folder even when this one fails.
  folder_ = QFileInfo(file).absolutePath();
  // The format is named, so the file is a PNG whatever its extension.
  QImageWriter writer(file, "png");
  if (!writer.write(picture)) {
    reportProblem(
        QCoreApplication::translate("CardKeeper", "The picture could not be saved as %1: %2")
            .arg(QDir::toNativeSeparators(file), writer.errorString())
            .toStdString(),
        parent);
    return;
  }
  lastSaved_ = file;
}

}  // namespace pelorin
