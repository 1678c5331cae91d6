#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace pelorin {

// A fish card to keep or to share: the card's pixels at the window's zoom,
// each one a zoom x zoom block, as it shows in the window.
QImage cardPicture(const QImage& card, int zoom);

// The name a saved card is proposed under: the fish's number and name, as
// "13 シーラカンス.png", with what Windows does not allow in a file name
// (\ / : * ? " < > |, control characters, a dot or blank at the end) made
// a blank or a hyphen, so the file keeps its name when copied there.
QString cardFileName(int fish, const QString& name);

// The fish's name as the catch log writes it, in UTF-8.
QString fishName(int fish);

// "Copy picture" and "Save picture...": the card onto the clipboard, or into
// a PNG file the user picks in the save dialog, proposed in the pictures
// folder (then in the last folder a card went to).
class CardKeeper {
 public:
  // Answers the file to write, or an empty string for none; by default the
  // save dialog asks the user. A test gives its own.
  using Chooser = std::function<QString(QWidget* parent, const QString& proposed)>;

  CardKeeper();
  void chooseWith(Chooser chooser) { chooser_ = std::move(chooser); }

  static void copy(const QImage& picture);
  // The picture of fish `fish` into the file the user picks. A failure is
  // said in a window over `parent`, naming the file.
  void save(QWidget* parent, const QImage& picture, int fish);
  // The file the last save wrote, for a test.
  const QString& lastSaved() const { return lastSaved_; }

 private:
  Chooser chooser_;
  QString folder_;
  QString lastSaved_;
};

}  // namespace pelorin
